#include "core/ui/regels_table.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/regels_delegate.h"

#include <QHeaderView>

namespace {

QString stijl(RegelsVorm vorm) {
    // The editors are styled here once, by type: a style sheet per editor would be parsed anew each time.
    const QString invoer =
        QStringLiteral("background:" LOOK_WHITE "; color:" LOOK_INK "; border:1px solid " LOOK_BORDER "; "
                       "border-radius:4px; padding:%1; %2 min-height:0;");
    QString s = QStringLiteral(
        "RegelsTable { background:" LOOK_WHITE "; border:none; gridline-color:" LOOK_GRID "; "
        "color:" LOOK_INK "; } "
        // Lines filled from a text recognition, as the application's [ocr] fields.
        "RegelsTable[ocr=\"true\"] { background:" LOOK_AMBER_50 "; border:1px solid " LOOK_AMBER_400 "; } "
        "QHeaderView::section { padding: 8px 4px; } ");
    if (vorm == RegelsVorm::Factuur)
        return s + QStringLiteral("QLineEdit { %1 } QDoubleSpinBox, QComboBox { %2 }")
                       .arg(invoer.arg(QStringLiteral("4px 8px"), lettergrootte_stijl(13)),
                            invoer.arg(QStringLiteral("2px 6px"), lettergrootte_stijl(13)));
    return s + QStringLiteral("QLineEdit, QDoubleSpinBox { %1 } QComboBox { %2 }")
                   .arg(invoer.arg(QStringLiteral("2px 6px"), lettergrootte_stijl(12)),
                        invoer.arg(QStringLiteral("2px 6px"), lettergrootte_stijl(11)));
}

} // namespace

RegelsTable::RegelsTable(RegelsVorm vorm, QWidget* parent)
    : QTableView(parent), model_(new RegelsModel(vorm, this)), delegate_(new RegelsDelegate(vorm, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    connect(model_, &RegelsModel::regelsChanged, this, &RegelsTable::regelsChanged);
    connect(delegate_, &RegelsDelegate::tabOpBtw, this, [this] { add_regel(); });

    const bool offerte = vorm == RegelsVorm::Offerte;
    QHeaderView* h = horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    const QList<int> breedtes =
        offerte ? QList<int>{0, 75, 110, 155, 50} : QList<int>{0, 70, 110, 70, 100, 110, 76, 36};
    for (int c = 1; c < breedtes.size(); ++c)
        setColumnWidth(c, breedtes[c]);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(offerte ? 34 : 38);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setStyleSheet(stijl(vorm));
}

void RegelsTable::set_regels(const QList<Regel>& regels) {
    model_->set_regels(regels);
}

QList<Regel> RegelsTable::regels() const {
    return model_->regels();
}

void RegelsTable::add_regel(const Regel& regel) {
    model_->add_regel(regel);
    scrollTo(model_->index(model_->rowCount() - 1, 0));
}

void RegelsTable::remove_regel(int row) {
    model_->removeRows(row, 1);
}

int RegelsTable::rowCount() const {
    return model_->rowCount();
}

QRect RegelsTable::wis_rect(int row) const {
    const QModelIndex i = model_->index(row, column(RegelsModel::Kolom::Wis));
    return delegate_->knop_rect(visualRect(i), i.data().toString());
}

QModelIndex RegelsTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action != MoveNext && action != MovePrevious) return QTableView::moveCursor(action, modifiers);
    const int kolommen = model_->columnCount();
    const QModelIndex nu = currentIndex();
    int at = nu.isValid() ? nu.row() * kolommen + nu.column() : -1;
    const int stap = action == MoveNext ? 1 : -1;
    for (at += stap; at >= 0 && at < model_->rowCount() * kolommen; at += stap) {
        const QModelIndex i = model_->index(at / kolommen, at % kolommen);
        if (i.flags() & Qt::ItemIsEditable) return i;
    }
    return {};
}
