#include "books/ui/grootboek_model.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"

#include <QColor>
#include <QFont>

namespace {
const char* const KOPPEN[] = {"Datum", "Type", "Omschrijving", "Relatie", "Ref.", "Debet", "Credit", "Saldo"};
const QColor GROEN(LOOK_GREEN_600);
const QColor ROOD(LOOK_RED_600);
const QColor STREEP(LOOK_TEXT_INACTIVE);
const QColor OPEN(LOOK_AMBER_50);

QColor soort_kleur(const QString& soort) {
    if (soort == QLatin1String("Verkoop")) return GROEN;
    if (soort == QLatin1String("Inkoop")) return ROOD;
    if (soort == QLatin1String("Kosten")) return QColor(LOOK_AMBER_600);
    return QColor(LOOK_VIOLET_600);
}

double bedrag(const JournaalPost& p, int kolom) {
    return kolom == 5 ? p.debet : p.credit;
}
} // namespace

void GrootboekModel::zet(QList<JournaalPost> posten) {
    beginResetModel();
    posten_ = std::move(posten);
    endResetModel();
}

int GrootboekModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(posten_.size());
}

int GrootboekModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(KOPPEN));
}

QVariant GrootboekModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= posten_.size()) return {};
    const JournaalPost& p = posten_[index.row()];
    const int c = index.column();
    const bool bedrag_kolom = c == 5 || c == 6;
    switch (role) {
    case Qt::DisplayRole:
        switch (c) {
        case 0:
            return toon_datum(p.datum);
        case 1:
            return p.soort;
        case 2:
            return p.omschrijving;
        case 3:
            return p.relatie;
        case 4:
            return p.referentie;
        case 7:
            return fmt_eur(p.saldo);
        default:
            return bedrag(p, c) == 0 ? QStringLiteral("–") : fmt_eur(bedrag(p, c));
        }
    case Qt::ForegroundRole:
        if (c == 1) return soort_kleur(p.soort);
        if (bedrag_kolom) return bedrag(p, c) == 0 ? STREEP : (c == 5 ? GROEN : ROOD);
        if (c == 7) return p.saldo >= 0 ? GROEN : ROOD;
        return {};
    case Qt::FontRole:
        if (c == 1) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        if (p.open) return OPEN;
        return {};
    case Qt::TextAlignmentRole:
        if (bedrag_kolom && bedrag(p, c) == 0) return int(Qt::AlignCenter);
        if (bedrag_kolom || c == 7) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GrootboekModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(KOPPEN)))
        return {};
    return QString::fromLatin1(KOPPEN[section]);
}
