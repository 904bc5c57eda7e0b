#pragma once
#include <QString>
#include <QWidget>

class DateField;
class QCheckBox;
class Settings;

// The small-business scheme on the settings page: whether it applies, from which date, and the date it
// ended (open while unticked). Stored as kor_vanaf / kor_tot, ISO dates, empty when not set.
class KorVelden : public QWidget {
    Q_OBJECT
public:
    explicit KorVelden(QWidget* parent = nullptr);
    void vul(const Settings& settings);
    QString vanaf() const; // empty when the scheme is not ticked
    QString tot() const;   // empty when it has no end

    QCheckBox* kor = nullptr;
    DateField* datum_vanaf = nullptr;
    QCheckBox* met_einde = nullptr;
    DateField* datum_tot = nullptr;

private:
    void _enable();
};
