#include "bank/ui/bankregels_model.h"

#include "core/look.h"
#include "core/money.h"

#include <QColor>

namespace {
const char* const KOPPEN[] = {"Datum", "Omschrijving", "Bedrag", "Status"};
}

void BankregelsModel::zet(QList<BankregelRij> regels) {
    beginResetModel();
    regels_ = std::move(regels);
    endResetModel();
}

int BankregelsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(regels_.size());
}

int BankregelsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(KOPPEN));
}

QVariant BankregelsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= regels_.size()) return {};
    const BankregelRij& r = regels_[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (c == 0) return bank_datum_label(r.datum);
        if (c == 1) return r.omschrijving;
        if (c == 2) return fmt_eur(r.bedrag);
        return r.verwerkt ? QStringLiteral("✓ Gekoppeld") : QStringLiteral("– Open");
    case Qt::ForegroundRole:
        if (c == 2) return QColor(r.bedrag > 0 ? LOOK_GREEN_600 : LOOK_RED_600);
        if (c == 3) return QColor(r.verwerkt ? LOOK_GREEN_600 : LOOK_AMBER_600);
        return {};
    case Qt::BackgroundRole:
        if (r.verwerkt) return QColor(LOOK_GREEN_50);
        return {};
    case Qt::TextAlignmentRole:
        if (c == 2) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        if (c == 0) return r.id;
        return {};
    default:
        return {};
    }
}

QVariant BankregelsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(KOPPEN)))
        return {};
    return QString::fromUtf8(KOPPEN[section]);
}
