#include "books/xaf_export.h"

#include "books/grootboek_rollen.h"
#include "books/journaal_projectie.h"
#include "books/winst_verlies_report.h"
#include "core/btw_regeling.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/money.h"
#include "core/rekeningen_store.h"
#include "core/settings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>
#include <cstdlib>

namespace {

const QString SOFTWARE = QStringLiteral("Velmora Pro");
const QString SOFTWARE_VERSIE = QStringLiteral("0.1");

// Cents as the file's decimal: a point, two decimals, no sign (the sign is in the D/C type).
QString bedrag(qint64 c) {
    const qint64 a = std::llabs(c);
    return QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}
QString dc(qint64 c) {
    return c < 0 ? QStringLiteral("C") : QStringLiteral("D");
}

// The schema's text types have a maximum length; longer texts are cut.
// Control characters (from bank descriptions, pasted text) are no XML at all; they are dropped.
QString kort(const QString& t, int max) {
    QString schoon = t.simplified();
    schoon.removeIf(
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF; });
    return schoon.left(max);
}

int periode(const QString& datum) {
    const int m = datum.mid(5, 2).toInt();
    return m >= 1 && m <= 12 ? m : 12;
}

class Schrijver {
public:
    explicit Schrijver(QXmlStreamWriter& w) : w_(w) {}
    void el(const QString& naam, const QString& tekst) { w_.writeTextElement(naam, tekst); }
    // An optional element: left out when empty.
    void opt(const QString& naam, const QString& tekst) {
        if (!tekst.trimmed().isEmpty()) w_.writeTextElement(naam, tekst);
    }
    void open(const QString& naam) { w_.writeStartElement(naam); }
    void sluit() { w_.writeEndElement(); }

private:
    QXmlStreamWriter& w_;
};

void adres(Schrijver& s, const QString& straat, const QString& stad, const QString& postcode,
           const QString& land) {
    if (straat.trimmed().isEmpty() && stad.trimmed().isEmpty() && postcode.trimmed().isEmpty()) return;
    s.open(QStringLiteral("streetAddress"));
    s.opt(QStringLiteral("streetname"), kort(straat, 100));
    s.opt(QStringLiteral("city"), kort(stad, 50));
    s.opt(QStringLiteral("postalCode"), kort(postcode, 10));
    s.opt(QStringLiteral("country"), land);
    s.sluit();
}

struct Grootboek {
    QHash<int, QString> acc_id; // account id -> accID, unique within the file
    QList<QSqlRecord> rekeningen;
};

Grootboek lees_grootboek(Db& db) {
    Grootboek g;
    g.rekeningen =
        db.rows("SELECT id, code, naam, type, soort, rgs_code FROM grootboek_rekeningen ORDER BY code, id");
    QSet<QString> gezien;
    for (const QSqlRecord& r : g.rekeningen) {
        QString id = kort(r.value(1).toString(), 35);
        // Codes need not be unique here; in the file they are the key.
        if (id.isEmpty() || gezien.contains(id))
            id = kort(id, 24) + QStringLiteral("-") + r.value(0).toString();
        gezien.insert(id);
        g.acc_id.insert(r.value(0).toInt(), id);
    }
    return g;
}

QSet<QString> relaties(Schrijver& s, Db& db) {
    QSet<QString> ids;
    s.open(QStringLiteral("customersSuppliers"));
    for (const auto& [tabel, prefix, soort] :
         {std::tuple{"klanten", "K", "C"}, std::tuple{"leveranciers", "L", "S"}}) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT id, naam, telefoon, email, kvk, btwnr, adres, stad, postcode, "
                                   "land FROM %1 ORDER BY id")
                        .arg(QString::fromLatin1(tabel)));
        while (next_row(q)) {
            s.open(QStringLiteral("customerSupplier"));
            const QString id = QString::fromLatin1(prefix) + q.value(0).toString();
            ids.insert(id);
            s.el(QStringLiteral("custSupID"), id);
            s.opt(QStringLiteral("custSupName"), kort(q.value(1).toString(), 50));
            s.opt(QStringLiteral("telephone"), kort(q.value(2).toString(), 30));
            s.opt(QStringLiteral("eMail"), kort(q.value(3).toString(), 255));
            s.opt(QStringLiteral("commerceNr"), kort(q.value(4).toString(), 30));
            const QString btwnr = kort(q.value(5).toString(), 30);
            const QString land = btw::land_code(q.value(9).toString());
            if (!btwnr.isEmpty()) {
                s.opt(QStringLiteral("taxRegistrationCountry"),
                      land.size() == 2 ? land : btw::land_uit_btwnummer(btwnr));
                s.el(QStringLiteral("taxRegIdent"), btwnr);
            }
            s.el(QStringLiteral("custSupTp"), QString::fromLatin1(soort));
            adres(s, q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                  land.size() == 2 ? land : QString());
            s.sluit();
        }
    }
    s.sluit();
    return ids;
}

struct Tellingen {
    int boekingen = 0, regels = 0;
    qint64 debet = 0, credit = 0;
};

} // namespace

void schrijf_proefbalans_csv(int jaar, const QString& pad) {
    const Proefbalans p = bereken_proefbalans(jaar);
    auto euro = [](qint64 c) { return fmt_decimaal(double(c) / 100, 2).replace(u'.', u','); };
    QList<QStringList> rijen{{QStringLiteral("Proefbalans ") + QString::number(jaar)},
                             {"Code", "Rekening", "Soort", "Beginsaldo", "Debet", "Credit", "Eindsaldo"}};
    for (const ProefbalansRij& r : p.rijen)
        rijen.append({csv_text_cell(r.code), csv_text_cell(r.naam),
                      r.balans ? QStringLiteral("Balans") : QStringLiteral("Winst en verlies"), euro(r.begin),
                      euro(r.debet), euro(r.credit), euro(r.eind)});
    rijen.append({"", "Totaal", "", "", euro(p.totaal_debet), euro(p.totaal_credit), ""});
    rijen.append({"", "Resultaat", "", "", "", "", euro(p.resultaat)});
    write_csv_file(pad, rijen);
}

XafResultaat schrijf_xaf(int jaar, const QString& pad, const std::function<bool(int, int)>& voortgang) {
    XafResultaat res;
    try {
        // First walk: every transaction checked and counted; the totals come before the lines.
        Tellingen t;
        {
            JaarProjectie telling(jaar);
            telling.doorloop([&](const Boeking& b) {
                ++t.boekingen;
                for (const BoekingRegel& r : b.regels) {
                    ++t.regels;
                    (r.bedrag > 0 ? t.debet : t.credit) += std::llabs(r.bedrag);
                }
            });
        }

        JaarProjectie proj(jaar);
        Db db = get_db();
        const Grootboek gb = lees_grootboek(db);
        const QHash<QString, int>& rollen = proj.rollen();
        const Settings s = load_settings();

        QSaveFile file(pad);
        if (!file.open(QIODevice::WriteOnly)) {
            res.fout = QStringLiteral("Kan het bestand niet schrijven: ") + file.errorString();
            return res;
        }
        QXmlStreamWriter w(&file);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        Schrijver x(w);
        w.writeStartDocument();
        w.writeDefaultNamespace(XAF_NAMESPACE);
        x.open(QStringLiteral("auditfile"));

        x.open(QStringLiteral("header"));
        x.el(QStringLiteral("fiscalYear"), QString::number(jaar));
        x.el(QStringLiteral("startDate"), QString::number(jaar) + QStringLiteral("-01-01"));
        x.el(QStringLiteral("endDate"), QString::number(jaar) + QStringLiteral("-12-31"));
        x.el(QStringLiteral("curCode"), QStringLiteral("EUR"));
        x.el(QStringLiteral("dateCreated"), iso_datum(today()));
        x.el(QStringLiteral("softwareDesc"), SOFTWARE);
        x.el(QStringLiteral("softwareVersion"), SOFTWARE_VERSIE);
        x.sluit();

        x.open(QStringLiteral("company"));
        x.opt(QStringLiteral("companyIdent"), kort(s.value("bedrijf_kvk"), 35));
        const QString naam = kort(s.value("bedrijf_naam"), 255);
        x.el(QStringLiteral("companyName"), naam.isEmpty() ? QStringLiteral("–") : naam);
        const QString btwnr = kort(s.value("bedrijf_btwnr"), 30);
        x.el(QStringLiteral("taxRegistrationCountry"), QStringLiteral("NL"));
        x.el(QStringLiteral("taxRegIdent"), btwnr);
        adres(x, s.value("bedrijf_adres"), s.value("bedrijf_stad"), s.value("bedrijf_postcode"),
              QStringLiteral("NL"));

        const QSet<QString> relatie_ids = relaties(x, db);

        x.open(QStringLiteral("generalLedger"));
        for (const QSqlRecord& r : gb.rekeningen) {
            const QString soort =
                r.value(4).isNull() ? rekening_soort(r.value(3).toString()) : r.value(4).toString();
            x.open(QStringLiteral("ledgerAccount"));
            x.el(QStringLiteral("accID"), gb.acc_id.value(r.value(0).toInt()));
            const QString desc = kort(r.value(2).toString(), 255);
            x.el(QStringLiteral("accDesc"), desc.isEmpty() ? QStringLiteral("–") : desc);
            x.el(QStringLiteral("accTp"),
                 soort == QLatin1String("balans") ? QStringLiteral("B") : QStringLiteral("P"));
            x.opt(QStringLiteral("leadReference"), kort(r.value(5).toString(), 999));
            x.sluit();
        }
        x.sluit();

        x.open(QStringLiteral("vatCodes"));
        const QList<std::tuple<QString, QString, QString, QString>> codes{
            {"H", "Btw hoog tarief 21%", rol::btw_te_betalen("21%"), rol::VOORBELASTING},
            {"L", "Btw laag tarief 9%", rol::btw_te_betalen("9%"), rol::VOORBELASTING},
            {"N", "Btw nultarief of vrijgesteld", QString(), QString()},
            {"V", "Btw verlegd of buiten Nederland", rol::VERLEGD_VERSCHULDIGD, rol::VERLEGD_AFTREKBAAR}};
        for (const auto& [id, desc, betalen, vorderen] : codes) {
            x.open(QStringLiteral("vatCode"));
            x.el(QStringLiteral("vatID"), id);
            x.el(QStringLiteral("vatDesc"), desc);
            if (!betalen.isEmpty())
                x.el(QStringLiteral("vatToPayAccID"), gb.acc_id.value(rollen.value(betalen)));
            if (!vorderen.isEmpty())
                x.el(QStringLiteral("vatToClaimAccID"), gb.acc_id.value(rollen.value(vorderen)));
            x.sluit();
        }
        x.sluit();

        x.open(QStringLiteral("periods"));
        for (int m = 1; m <= 12; ++m) {
            const auto [van, tot] = periode_grenzen(jaar, m);
            x.open(QStringLiteral("period"));
            x.el(QStringLiteral("periodNumber"), QString::number(m));
            x.el(QStringLiteral("periodDesc"), MAAND_NAMEN().at(m - 1));
            x.el(QStringLiteral("startDatePeriod"), van);
            x.el(QStringLiteral("endDatePeriod"), tot);
            x.sluit();
        }
        x.sluit();

        {
            qint64 d = 0, c = 0;
            for (const BeginbalansRegel& r : proj.beginbalans())
                (r.bedrag > 0 ? d : c) += std::llabs(r.bedrag);
            x.open(QStringLiteral("openingBalance"));
            x.el(QStringLiteral("opBalDate"), QString::number(jaar) + QStringLiteral("-01-01"));
            x.el(QStringLiteral("opBalDesc"),
                 QStringLiteral("Beginbalans: eindbalans ") + QString::number(jaar - 1));
            x.el(QStringLiteral("linesCount"), QString::number(proj.beginbalans().size()));
            x.el(QStringLiteral("totalDebit"), bedrag(d));
            x.el(QStringLiteral("totalCredit"), bedrag(c));
            int nr = 0;
            for (const BeginbalansRegel& r : proj.beginbalans()) {
                x.open(QStringLiteral("obLine"));
                x.el(QStringLiteral("nr"), QString::number(++nr));
                x.el(QStringLiteral("accID"), gb.acc_id.value(r.rekening));
                x.el(QStringLiteral("amnt"), bedrag(r.bedrag));
                x.el(QStringLiteral("amntTp"), dc(r.bedrag));
                x.sluit();
            }
            x.sluit();
        }

        x.open(QStringLiteral("transactions"));
        x.el(QStringLiteral("linesCount"), QString::number(t.regels));
        x.el(QStringLiteral("totalDebit"), bedrag(t.debet));
        x.el(QStringLiteral("totalCredit"), bedrag(t.credit));
        bool journaal_open = false, gestopt = false;
        int gedaan = 0;
        struct Gestopt {};
        try {
            proj.doorloop(
                [&](const Boeking& b) {
                    qint64 debet = 0;
                    for (const BoekingRegel& r : b.regels)
                        if (r.bedrag > 0) debet += r.bedrag;
                    x.open(QStringLiteral("transaction"));
                    x.el(QStringLiteral("nr"), kort(b.nummer, 35));
                    x.opt(QStringLiteral("desc"), kort(b.omschrijving, 999));
                    x.el(QStringLiteral("periodNumber"), QString::number(periode(b.datum)));
                    x.el(QStringLiteral("trDt"), b.datum);
                    x.el(QStringLiteral("amnt"), bedrag(debet));
                    x.el(QStringLiteral("amntTp"), QStringLiteral("D"));
                    int nr = 0;
                    for (const BoekingRegel& r : b.regels) {
                        x.open(QStringLiteral("trLine"));
                        x.el(QStringLiteral("nr"), QString::number(++nr));
                        x.el(QStringLiteral("accID"), gb.acc_id.value(r.rekening));
                        x.el(QStringLiteral("docRef"), kort(b.nummer, 999));
                        x.el(QStringLiteral("effDate"), b.datum);
                        x.opt(QStringLiteral("desc"), kort(r.omschrijving, 999));
                        x.el(QStringLiteral("amnt"), bedrag(r.bedrag));
                        x.el(QStringLiteral("amntTp"), dc(r.bedrag));
                        // A relation deleted since is no key of the file.
                        if (relatie_ids.contains(r.relatie)) x.el(QStringLiteral("custSupID"), r.relatie);
                        if (!r.btw_code.isEmpty()) {
                            x.open(QStringLiteral("vat"));
                            x.el(QStringLiteral("vatID"), r.btw_code);
                            x.el(QStringLiteral("vatAmnt"), bedrag(r.btw_bedrag));
                            x.el(QStringLiteral("vatAmntTp"),
                                 dc(r.bedrag > 0 ? r.btw_bedrag : -r.btw_bedrag));
                            x.sluit();
                        }
                        x.sluit();
                    }
                    x.sluit();
                    ++gedaan;
                    if (voortgang && (gedaan % 64 == 0 || gedaan == t.boekingen) &&
                        !voortgang(gedaan, t.boekingen))
                        throw Gestopt{};
                },
                [&](QChar dagboek) {
                    if (journaal_open) x.sluit();
                    journaal_open = true;
                    QString desc;
                    for (const auto& [code, naam] : DAGBOEKEN())
                        if (code == dagboek) desc = naam;
                    x.open(QStringLiteral("journal"));
                    x.el(QStringLiteral("jrnID"), QString(dagboek));
                    x.el(QStringLiteral("desc"), desc);
                    x.el(QStringLiteral("jrnTp"), QString(dagboek));
                });
        } catch (const Gestopt&) {
            gestopt = true;
        }
        if (gestopt) {
            file.cancelWriting();
            res.fout = QStringLiteral("Export geannuleerd.");
            return res;
        }
        if (journaal_open) x.sluit();
        x.sluit(); // transactions
        x.sluit(); // company
        x.sluit(); // auditfile
        w.writeEndDocument();
        if (w.hasError() || !file.commit()) {
            res.fout = QStringLiteral("Kan het bestand niet schrijven: ") + file.errorString();
            return res;
        }
        res.boekingen = t.boekingen;
        res.regels = t.regels;
        res.totaal_debet = t.debet;
        res.totaal_credit = t.credit;

        const QFileInfo info(pad);
        res.proefbalans_pad =
            info.dir().filePath(info.completeBaseName() + QStringLiteral("_proefbalans.csv"));
        schrijf_proefbalans_csv(jaar, res.proefbalans_pad);
        res.ok = true;
    } catch (const ProjectieFout& e) {
        res.fout = e.tekst();
    } catch (const CsvError& e) {
        res.fout = e.text();
    } catch (const DbError& e) {
        res.fout = db_foutmelding(e);
    }
    return res;
}
