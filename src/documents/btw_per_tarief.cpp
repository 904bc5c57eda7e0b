#include "documents/btw_per_tarief.h"

#include "core/btw_regeling.h"
#include "core/document_totalen.h"

QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels) {
    return btw_per_tarief(regels, btw::BINNENLAND);
}

QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels, const QString& regeling) {
    const bool btw_vrij = !btw::btw_in_rekening(regeling);
    QList<BtwTarief> uit;
    for (const TariefTotaal& t : document_totalen(regels, regeling).tarieven) {
        QString label = t.code;
        if (btw_vrij) {
            // Within the EU goods and services of one rate may be named apart: each its own, or both.
            bool goed = false, dienst = false;
            for (const Regel& r : regels)
                if (BTW_TARIEVEN().at(btw_index(r.btw_tarief)).first == t.code)
                    (r.soort == btw::GOED ? goed : dienst) = true;
            label = regeling == btw::EU && goed && dienst ? QStringLiteral("ICL / btw verlegd")
                                                          : regeling_kort(regeling, goed && !dienst);
        }
        uit << BtwTarief{t.tarief, label, t.netto, t.btw};
    }
    return uit;
}

QString regeling_kort(const QString& regeling, bool goed) {
    if (regeling == btw::VERLEGD) return QStringLiteral("Btw verlegd");
    if (regeling == btw::EU) return goed ? QStringLiteral("ICL 0%") : QStringLiteral("Btw verlegd");
    if (regeling == btw::EXPORT) return QStringLiteral("Export 0%");
    if (regeling == btw::BUITEN_EU_DIENST) return QStringLiteral("Btw n.v.t.");
    if (regeling == btw::KOR) return QStringLiteral("KOR");
    return {};
}

QStringList btw_vermeldingen(const QString& regeling, const QList<Regel>& regels,
                             const QString& klant_btwnr) {
    QStringList uit;
    const QString nummer = klant_btwnr.trimmed();
    const QString afnemer =
        QStringLiteral("BTW-nummer afnemer: %1").arg(nummer.isEmpty() ? QStringLiteral("–") : nummer);
    if (regeling == btw::VERLEGD) {
        uit << QStringLiteral("Btw verlegd") << afnemer;
    } else if (regeling == btw::EU) {
        bool goed = false, dienst = regels.isEmpty();
        for (const Regel& r : regels)
            (r.soort == btw::GOED ? goed : dienst) = true;
        if (goed) uit << QStringLiteral("Intracommunautaire levering");
        if (dienst) uit << QStringLiteral("Btw verlegd");
        uit << afnemer;
    } else if (regeling == btw::EXPORT) {
        uit << QStringLiteral("Export buiten de EU, 0% btw");
    } else if (regeling == btw::BUITEN_EU_DIENST) {
        uit << QStringLiteral("Btw niet van toepassing (dienst buiten de EU)");
    } else if (regeling == btw::KOR) {
        uit << QStringLiteral("Vrijgesteld van btw op grond van de kleineondernemersregeling");
    }
    return uit;
}
