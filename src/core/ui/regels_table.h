#pragma once
#include <QList>
#include <QTableView>

#include "core/money.h"
#include "core/ui/regels_model.h"

class RegelsDelegate;

// The line table of every document editor. Cells are painted; only the cell being edited gets an
// editor, so a document of a thousand lines opens as fast as one of ten.
//
// Invoice form: "Omschrijving", "Aantal", "Prijs excl.", "BTW %", "BTW bedrag", "Totaal incl." and a
// "✕" per line; rows 38 px; Tab on a line's VAT choice adds a line and keeps the focus there.
// Quote form: "Omschrijving", "Aantal", "Prijs", "BTW" (the choice with the line's VAT amount beside
// it) and a "Wis" per line; rows 34 px.
class RegelsTable : public QTableView {
    Q_OBJECT
public:
    explicit RegelsTable(RegelsVorm vorm, QWidget* parent = nullptr);

    void set_regels(const QList<Regel>& regels);
    QList<Regel> regels() const;
    // Appends a line; out-of-range amounts are clamped and an unknown VAT code becomes "21%".
    void add_regel(const Regel& regel = {});
    void remove_regel(int row);
    int rowCount() const;

    RegelsModel* regels_model() const { return model_; }
    RegelsDelegate* regels_delegate() const { return delegate_; }
    int column(RegelsModel::Kolom kolom) const { return model_->column(kolom); }
    // Where a line's remove button is drawn, in viewport coordinates.
    QRect wis_rect(int row) const;

signals:
    void regelsChanged();

protected:
    // Tab and Backtab go from field to field, past the amounts and the button.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    RegelsModel* model_;
    RegelsDelegate* delegate_;
};
