#include "sales/wettelijke_rente.h"

#include "core/dates.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

extern const char* const WETTELIJKE_RENTE_JSON;

namespace {
using Json = nlohmann::json;

const std::pair<const char*, RenteSoort> SOORTEN[] = {{"handelstransacties", RenteSoort::Handel},
                                                      {"niet_handelstransacties", RenteSoort::NietHandel}};

void sorteer(QList<RenteTarief>& t) {
    std::stable_sort(t.begin(), t.end(), [](const RenteTarief& a, const RenteTarief& b) {
        if (a.soort != b.soort) return a.soort < b.soort;
        return a.vanaf < b.vanaf;
    });
}
} // namespace

std::optional<QList<RenteTarief>> lees_rente_tabel(const QByteArray& json, QString* fout) {
    auto mis = [fout](const QString& reden) -> std::optional<QList<RenteTarief>> {
        if (fout) *fout = reden;
        return std::nullopt;
    };
    Json doc;
    try {
        doc = Json::parse(json.constData(), json.constData() + json.size());
    } catch (const std::exception&) {
        return mis(QStringLiteral("geen geldige JSON"));
    }
    if (!doc.is_object()) return mis(QStringLiteral("geen JSON-object"));
    QList<RenteTarief> out;
    for (const auto& [sleutel, soort] : SOORTEN) {
        if (!doc.contains(sleutel)) continue;
        const Json& lijst = doc[sleutel];
        if (!lijst.is_array()) return mis(QStringLiteral("\"%1\" is geen lijst").arg(QLatin1String(sleutel)));
        for (const Json& r : lijst) {
            if (!r.is_object() || !r.contains("vanaf") || !r["vanaf"].is_string() || !r.contains("procent") ||
                !r["procent"].is_number())
                return mis(QStringLiteral("een tarief in \"%1\" mist \"vanaf\" of \"procent\"")
                               .arg(QLatin1String(sleutel)));
            const QString tekst = QString::fromStdString(r["vanaf"].get<std::string>());
            const QDate vanaf = parse_iso_datum(tekst);
            const double procent = r["procent"].get<double>();
            if (!vanaf.isValid()) return mis(QStringLiteral("\"%1\" is geen datum (jjjj-mm-dd)").arg(tekst));
            if (!std::isfinite(procent) || procent < 0 || procent > 100)
                return mis(QStringLiteral("het tarief vanaf %1 is geen percentage").arg(toon_datum(tekst)));
            out << RenteTarief{soort, vanaf, procent};
        }
    }
    sorteer(out);
    return out;
}

const QList<RenteTarief>& INGEBOUWDE_RENTE() {
    static const QList<RenteTarief> tabel = [] {
        QString fout;
        return lees_rente_tabel(QByteArray(WETTELIJKE_RENTE_JSON), &fout).value_or(QList<RenteTarief>());
    }();
    return tabel;
}

RenteTabel wettelijke_rente_tabel() {
    RenteTabel t;
    t.tarieven = INGEBOUWDE_RENTE();
    QFile f(QDir(data_dir()).filePath(QString::fromLatin1(WETTELIJKE_RENTE_FILE)));
    if (!f.exists()) return t;
    if (!f.open(QIODevice::ReadOnly)) {
        t.fout = QStringLiteral("%1 kon niet worden gelezen: %2")
                     .arg(QString::fromLatin1(WETTELIJKE_RENTE_FILE), f.errorString());
        return t;
    }
    QString reden;
    const auto extra = lees_rente_tabel(f.read(1 << 20), &reden);
    if (!extra) {
        t.fout =
            QStringLiteral("%1 is overgeslagen: %2").arg(QString::fromLatin1(WETTELIJKE_RENTE_FILE), reden);
        return t;
    }
    for (const RenteTarief& e : *extra) {
        t.tarieven.removeIf([&](const RenteTarief& b) { return b.soort == e.soort && b.vanaf == e.vanaf; });
        t.tarieven << e;
    }
    sorteer(t.tarieven);
    return t;
}

double rente_procent(const QList<RenteTarief>& tabel, RenteSoort soort, const QDate& dag) {
    double procent = 0;
    QDate beste;
    for (const RenteTarief& t : tabel)
        if (t.soort == soort && t.vanaf <= dag && (!beste.isValid() || t.vanaf >= beste)) {
            beste = t.vanaf;
            procent = t.procent;
        }
    return procent;
}

double bereken_wettelijke_rente(double hoofdsom, const QDate& van, const QDate& tot_en_met, RenteSoort soort,
                                const QList<RenteTarief>& tabel) {
    if (!van.isValid() || !tot_en_met.isValid() || tot_en_met < van || !std::isfinite(hoofdsom)) return 0;
    const QDate einde = tot_en_met.addDays(1); // the first day no longer counted
    // Every day a rate starts, within the period.
    QList<QDate> wissels;
    for (const RenteTarief& t : tabel)
        if (t.soort == soort && t.vanaf > van && t.vanaf < einde) wissels << t.vanaf;
    std::sort(wissels.begin(), wissels.end());

    double grondslag = hoofdsom, totaal = 0;
    for (int jaar = 0;; ++jaar) {
        const QDate jaar_van = van.addYears(jaar);
        if (jaar_van >= einde) break;
        const QDate jaar_tot = std::min(van.addYears(jaar + 1), einde);
        double jaarrente = 0;
        QDate a = jaar_van;
        while (a < jaar_tot) {
            QDate b = jaar_tot;
            for (const QDate& w : wissels)
                if (w > a && w < b) {
                    b = w;
                    break;
                }
            jaarrente += grondslag * rente_procent(tabel, soort, a) / 100 * double(a.daysTo(b)) / 365;
            a = b;
        }
        totaal += jaarrente;
        grondslag += jaarrente; // a full year's interest bears interest from then on
    }
    return totaal;
}
