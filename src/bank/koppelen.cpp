#include "bank/koppelen.h"

#include "bank/bank_regel.h"

#include <cmath>

double verschil_bedrag(double bank_bedrag, double bruto) {
    return std::abs(std::abs(bank_bedrag) - bruto);
}

qint64 verschil_centen(double bank_bedrag, double bruto) {
    return centen(verschil_bedrag(bank_bedrag, bruto));
}

Verschil verschil_soort(qint64 c) {
    if (c < 2) return Verschil::Gelijk;
    if (c < 500) return Verschil::Dichtbij;
    return Verschil::Ver;
}

bool noemt_nummer(const QString& tekst, const QString& nummer) {
    if (nummer.isEmpty()) return false;
    for (qsizetype at = tekst.indexOf(nummer); at >= 0; at = tekst.indexOf(nummer, at + 1)) {
        const qsizetype na = at + nummer.size();
        const bool los_voor = at == 0 || !tekst[at - 1].isLetterOrNumber();
        const bool los_na = na == tekst.size() || !tekst[na].isLetterOrNumber();
        if (los_voor && los_na) return true;
    }
    return false;
}

QList<Koppeling> auto_koppelingen(const QList<OpenBankregel>& regels, const QList<Kandidaat>& kandidaten) {
    struct Open {
        const Kandidaat* factuur;
        QString nummer; // trimmed, upper case
        bool genomen = false;
    };
    QList<Open> verkoop, inkoop;
    for (const Kandidaat& k : kandidaten) {
        if (k.type == QLatin1String("verkoop"))
            verkoop.append({&k, k.nummer.trimmed().toUpper()});
        else if (k.type == QLatin1String("inkoop"))
            inkoop.append({&k, k.nummer.trimmed().toUpper()});
    }
    // First every line that names an open invoice, so that a line without a reference cannot take by
    // its amount the invoice that a later line names; then the rest by amount. Both in line order.
    QList<const Open*> gekozen(regels.size(), nullptr);
    const auto kies = [&](bool op_nummer) {
        for (qsizetype i = 0; i < regels.size(); ++i) {
            const OpenBankregel& r = regels[i];
            if (gekozen[i] || (!(r.bedrag > 0) && !(r.bedrag < 0))) continue;
            QList<Open>& open = r.bedrag > 0 ? verkoop : inkoop;
            const QString tekst = op_nummer ? r.omschrijving.toUpper() : QString();
            for (Open& o : open) {
                if (o.genomen) continue;
                const bool past = op_nummer ? noemt_nummer(tekst, o.nummer)
                                            : verschil_soort(verschil_centen(r.bedrag, o.factuur->bruto)) ==
                                                  Verschil::Gelijk;
                if (!past) continue;
                o.genomen = true;
                gekozen[i] = &o;
                break;
            }
        }
    };
    kies(true);
    kies(false);
    QList<Koppeling> out;
    for (qsizetype i = 0; i < regels.size(); ++i)
        if (gekozen[i]) out.append({regels[i].id, gekozen[i]->factuur->id});
    return out;
}
