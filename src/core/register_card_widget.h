#pragma once
#include <QFrame>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class RegisterTable;

// The one card of a register page: a header row (margins 16, 12, 16, 12; spacing 10) with an optional
// label at the left, a stretch, then the page's own controls and its primary button; a divider; and
// the register table with "Bewerk" and "Wis" in a fixed 140 px last column. The card fills `page`
// without margins.
class RegisterCard : public QFrame {
    Q_OBJECT
public:
    struct Look {
        int stretch_column = 0;
        int row_height = 36;
        int button_spacing = 4; // between "Bewerk" and "Wis"
    };
    RegisterCard(QWidget* page, const QStringList& headers, const Look& look);

    // The label before the stretch (#2c2f3a, 12 px), such as a count or a total.
    QLabel* add_info_label(const QString& text = {});
    // Controls after the stretch, left to right.
    void add_control(QWidget* widget);
    QPushButton* add_primary_button(const QString& text, int height);

    RegisterTable* table() const { return table_; }
    std::optional<int> id_at(int row) const;

signals:
    // "Bewerk" and "Wis" of a row that carries an id.
    void editRequested(int id, int row);
    void deleteRequested(int id, int row);

private:
    QHBoxLayout* header_;
    int left_count_ = 0;
    RegisterTable* table_;
};
