#pragma once
#include <QStyledItemDelegate>

#include "core/ui/regels_model.h"

class QDoubleSpinBox;

// Paints the cells of a line table as the fields and buttons they stand for, and gives the cell
// being edited its one editor: a line edit, a spin box or the VAT choice. Every change in an
// editor reaches the model at once, so totals follow the typing.
class RegelsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RegelsDelegate(RegelsVorm vorm, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Where, inside a cell, the field of a column is drawn and its editor placed; for the quote
    // form's VAT cell that is the choice, with the VAT amount field beside it.
    QRect veld_rect(const QRect& cell, RegelsModel::Kolom kolom) const;
    QRect btw_bedrag_rect(const QRect& cell) const; // quote form only
    QRect knop_rect(const QRect& cell, const QString& text) const;

signals:
    // Tab on the invoice form's VAT choice: the editor keeps the focus and a line is wanted.
    void tabOpBtw();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    // The editor of amounts; one place, so another amount field can take its place.
    QDoubleSpinBox* bedrag_editor(QWidget* parent) const;
    QDoubleSpinBox* getal_editor(QWidget* parent, double max) const;

    const RegelsVorm vorm_;
};
