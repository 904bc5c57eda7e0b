#include "sales/incasso.h"

#include <cmath>

namespace {
double op_centen(double bedrag) {
    return std::round(bedrag * 100) / 100;
}
} // namespace

IncassoStand bereken_incasso(const IncassoInvoer& in, const QList<RenteTarief>& tarieven) {
    IncassoStand s;
    s.soort = in.zakelijk ? RenteSoort::Handel : RenteSoort::NietHandel;
    s.kosten = bereken_incassokosten(in.hoofdsom, in.btw_over_kosten);
    s.te_voldoen = in.hoofdsom;
    if (!in.vervaldatum.isValid() || !in.peildatum.isValid() || in.peildatum <= in.vervaldatum ||
        in.hoofdsom <= 0)
        return s;
    if (in.zakelijk) {
        s.fase = IncassoFase::KostenVerschuldigd;
        s.rente_vanaf = in.vervaldatum.addDays(1);
    } else if (in.termijn_eind.isValid() && in.peildatum > in.termijn_eind) {
        s.fase = IncassoFase::KostenVerschuldigd;
        s.rente_vanaf = in.termijn_eind.addDays(1);
    } else {
        s.fase = IncassoFase::Veertiendagenbrief;
        if (in.termijn_eind.isValid()) s.kosten_vanaf = in.termijn_eind.addDays(1);
        return s;
    }
    s.rente =
        op_centen(bereken_wettelijke_rente(in.hoofdsom, s.rente_vanaf, in.peildatum, s.soort, tarieven));
    s.te_voldoen = in.hoofdsom + s.kosten.totaal() + s.rente;
    return s;
}

QDate werkdagen_na(const QDate& dag, int werkdagen) {
    QDate d = dag;
    while (werkdagen > 0) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5) --werkdagen;
    }
    return d;
}

Termijn veertiendagen_termijn(const QString& verzendwijze, const QDate& briefdatum,
                              const QDate& verzonden_op) {
    const QDate eerste =
        verzendwijze == QLatin1String(VERZONDEN_MAIL) ? verzonden_op.addDays(1) : werkdagen_na(briefdatum, 2);
    return Termijn{eerste, eerste.addDays(13)};
}
