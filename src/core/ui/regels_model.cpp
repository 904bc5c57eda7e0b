#include "core/ui/regels_model.h"

#include "core/document_totalen.h"

#include <cmath>

namespace {

QList<RegelsModel::Kolom> kolommen_van(RegelsVorm vorm) {
    using K = RegelsModel::Kolom;
    if (vorm == RegelsVorm::Offerte) return {K::Omschrijving, K::Aantal, K::Prijs, K::Btw, K::Wis};
    return {K::Omschrijving, K::Aantal, K::Prijs, K::Btw, K::BtwBedrag, K::Totaal, K::Soort, K::Wis};
}

QString soort_tekst(const QString& soort) {
    return soort == QLatin1String("goed") ? QStringLiteral("Goed") : QStringLiteral("Dienst");
}

// Within 0..max and rounded to two decimals the way the spin box that edits it rounds, so a value
// given in code ends up as the same number as one typed in.
double twee_decimalen(double v, double max) {
    if (std::isnan(v)) v = 0;
    return QString::number(std::clamp(v, 0.0, max), 'f', 2).toDouble();
}

} // namespace

RegelsModel::RegelsModel(RegelsVorm vorm, QObject* parent)
    : QAbstractTableModel(parent), vorm_(vorm), kolommen_(kolommen_van(vorm)) {}

Regel RegelsModel::binnen_grenzen(Regel r) {
    r.aantal = twee_decimalen(r.aantal, MAX_AANTAL);
    r.prijs = twee_decimalen(r.prijs, MAX_PRIJS);
    if (!btw_codes().contains(r.btw_tarief)) r.btw_tarief = btw_codes().first();
    return r;
}

void RegelsModel::set_regels(const QList<Regel>& regels) {
    beginResetModel();
    regels_.clear();
    regels_.reserve(regels.size());
    for (const Regel& r : regels)
        regels_.append(binnen_grenzen(r));
    endResetModel();
    emit regelsChanged();
}

Totalen RegelsModel::regel_totalen(const Regel& r) const {
    return totalen_onder(bereken_regel(r), regeling_);
}

void RegelsModel::set_regeling(const QString& regeling) {
    if (regeling == regeling_) return;
    regeling_ = regeling;
    if (!regels_.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RegelsModel::add_regel(const Regel& regel) {
    const int row = int(regels_.size());
    beginInsertRows({}, row, row);
    regels_.append(binnen_grenzen(regel));
    endInsertRows();
    emit regelsChanged();
}

bool RegelsModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > regels_.size()) return false;
    beginRemoveRows({}, row, row + count - 1);
    regels_.remove(row, count);
    endRemoveRows();
    emit regelsChanged();
    return true;
}

int RegelsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(regels_.size());
}

int RegelsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kolommen_.size());
}

QVariant RegelsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= regels_.size()) return {};
    const Regel& r = regels_.at(index.row());
    const Kolom k = kolom(index.column());
    if (role == Qt::EditRole) {
        switch (k) {
        case Kolom::Omschrijving:
            return r.omschrijving;
        case Kolom::Aantal:
            return r.aantal;
        case Kolom::Prijs:
            return r.prijs;
        case Kolom::Btw:
            return r.btw_tarief;
        case Kolom::Soort:
            return soort_tekst(r.soort);
        default:
            return {};
        }
    }
    if (role == BtwBedragRole) return fmt_eur(regel_totalen(r).btw);
    if (role != Qt::DisplayRole) return {};
    switch (k) {
    case Kolom::Omschrijving:
        return r.omschrijving;
    case Kolom::Aantal:
        return fmt_amount(r.aantal);
    case Kolom::Prijs:
        return fmt_eur(r.prijs);
    case Kolom::Btw:
        return r.btw_tarief;
    // A line's gross is its net plus its VAT, as in the totals, the lists and the PDF.
    case Kolom::BtwBedrag:
        return fmt_eur(regel_totalen(r).btw);
    case Kolom::Totaal:
        return fmt_eur(regel_totalen(r).bruto);
    case Kolom::Wis:
        return vorm_ == RegelsVorm::Offerte ? QStringLiteral("Wis") : QStringLiteral("✕");
    case Kolom::Soort:
        return soort_tekst(r.soort);
    }
    return {};
}

QVariant RegelsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kolommen_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool offerte = vorm_ == RegelsVorm::Offerte;
    switch (kolom(section)) {
    case Kolom::Omschrijving:
        return QStringLiteral("Omschrijving");
    case Kolom::Aantal:
        return QStringLiteral("Aantal");
    case Kolom::Prijs:
        return offerte ? QStringLiteral("Prijs") : QStringLiteral("Prijs excl.");
    case Kolom::Btw:
        return offerte ? QStringLiteral("BTW") : QStringLiteral("BTW %");
    case Kolom::BtwBedrag:
        return QStringLiteral("BTW bedrag");
    case Kolom::Totaal:
        return QStringLiteral("Totaal incl.");
    case Kolom::Wis:
        return QString();
    case Kolom::Soort:
        return QStringLiteral("Soort");
    }
    return {};
}

Qt::ItemFlags RegelsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    switch (kolom(index.column())) {
    case Kolom::Omschrijving:
    case Kolom::Aantal:
    case Kolom::Prijs:
    case Kolom::Btw:
    case Kolom::Soort:
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    default:
        return Qt::ItemIsEnabled; // the remove button takes clicks, nothing else
    }
}

bool RegelsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= regels_.size()) return false;
    Regel r = regels_.at(index.row());
    switch (kolom(index.column())) {
    case Kolom::Omschrijving:
        r.omschrijving = value.toString();
        break;
    case Kolom::Aantal:
        r.aantal = value.toDouble();
        break;
    case Kolom::Prijs:
        r.prijs = value.toDouble();
        break;
    case Kolom::Btw:
        if (!btw_codes().contains(value.toString())) return false;
        r.btw_tarief = value.toString();
        break;
    case Kolom::Soort:
        if (value.toString() != soort_tekst(QStringLiteral("goed")) && value.toString() != soort_tekst({}))
            return false;
        // A service stays empty, as lines stored before goods were told apart.
        r.soort =
            value.toString() == soort_tekst(QStringLiteral("goed")) ? QStringLiteral("goed") : QString();
        break;
    default:
        return false;
    }
    r = binnen_grenzen(r);
    Regel& oud = regels_[index.row()];
    if (r.omschrijving == oud.omschrijving && r.aantal == oud.aantal && r.prijs == oud.prijs &&
        r.btw_tarief == oud.btw_tarief && r.soort == oud.soort)
        return true;
    oud = r;
    // The whole row: the amounts beside the typed cell follow it.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit regelsChanged();
    return true;
}
