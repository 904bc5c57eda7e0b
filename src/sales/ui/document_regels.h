#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "core/money.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class RegelsTable;

// The lines of a quote or credit note in its dialog: the heading "Regels", the line table in its quote
// form, "+ Regel toevoegen" and the total label, added to the dialog's layout. The total follows
// every change of the lines.
class DocumentRegels : public QObject {
    Q_OBJECT
public:
    // `kleur` colours the total; `begin_tekst` is what it reads until the first line exists.
    DocumentRegels(QWidget* dialog, QBoxLayout* into, const QString& kleur, const QString& begin_tekst);

    void add_regel(const Regel& regel);
    // Stored lines as the dialog shows them: a quantity of 0 (or none) reads as 1; an unknown VAT code
    // as "21%".
    void laad_regels(QList<Regel> regels);
    QList<Regel> regels() const;
    void update_totaal();

    RegelsTable* tabel = nullptr;
    QPushButton* btn_regel = nullptr;
    QLabel* lbl_totaal = nullptr;

private:
    bool ooit_regel_ = false;
};
