#pragma once
#include "core/ui/page.h"
#include "documents/pdf_flow.h"

#include <QList>
#include <utility>

class QComboBox;
class QPushButton;

// Five PDF reports and the accountant's ZIP bundle of one year, each made when its button is pressed.
// The page shows no figures of its own.
class RapportagesPage : public Page {
    Q_OBJECT
public:
    explicit RapportagesPage(QWidget* parent = nullptr);

    int jaar() const;
    std::pair<bool, QString> _write_pdf(const QString& path, const QString& title,
                                        const QList<pdf::FlowItem>& items);
    void _export_boekhouder();

    QComboBox* jaar_combo = nullptr; // this year and the four before it
    QList<QPushButton*> knoppen;     // the six cards' buttons, top to bottom

private:
    void _build();
    // Asks for the target ("<basisnaam>_<year>.pdf"), then computes and writes the report.
    template <class Maak> void _pdf(const QString& basisnaam, Maak maak);
};
