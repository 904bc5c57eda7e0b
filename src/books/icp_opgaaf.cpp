#include "books/icp_opgaaf.h"

#include "books/boekhouder_export.h"
#include "books/statement_xlsx.h"
#include "core/btw_regeling.h"
#include "core/csv.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/money.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace {
const char* const MAANDEN[] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                               "Juli",    "Augustus", "September", "Oktober", "November", "December"};

// A VAT number without the blanks, dots and hyphens people type in it, in upper case.
QString normaal(const QString& btwnr) {
    QString out;
    for (QChar c : btwnr)
        if (!c.isSpace() && c != u'.' && c != u'-') out += c.toUpper();
    return out;
}

qint64 centen(double bedrag) {
    return std::llround(bedrag * 100.0);
}
} // namespace

BtwPeriode icp_maand(int jaar, int maand) {
    BtwPeriode p;
    p.jaar = jaar;
    p.kwartaal = 0;
    const QDate eerste(jaar, maand, 1);
    p.label = QStringLiteral("%1 %2").arg(QString::fromLatin1(MAANDEN[maand - 1])).arg(jaar);
    p.van = iso_datum(eerste);
    p.tot = iso_datum(QDate(jaar, maand, eerste.daysInMonth()));
    return p;
}

QList<BtwPeriode> icp_periodes(int huidig_jaar) {
    QList<BtwPeriode> out;
    for (int j = huidig_jaar; j > huidig_jaar - 4; --j)
        for (int q = 1; q <= 4; ++q)
            out.append(btw_periode(j, q));
    for (int j = huidig_jaar; j > huidig_jaar - 2; --j)
        for (int m = 1; m <= 12; ++m)
            out.append(icp_maand(j, m));
    return out;
}

bool btwnummer_vorm_geldig(const QString& btwnr) {
    // The forms of the member states' VAT numbers after their prefix.
    static const QHash<QString, QRegularExpression> vormen = [] {
        const std::pair<const char*, const char*> lijst[] = {
            {"AT", "U\\d{8}"},
            {"BE", "[01]\\d{9}"},
            {"BG", "\\d{9,10}"},
            {"CY", "\\d{8}[A-Z]"},
            {"CZ", "\\d{8,10}"},
            {"DE", "\\d{9}"},
            {"DK", "\\d{8}"},
            {"EE", "\\d{9}"},
            {"EL", "\\d{9}"},
            {"ES", "[A-Z0-9]\\d{7}[A-Z0-9]"},
            {"FI", "\\d{8}"},
            {"FR", "[A-HJ-NP-Z0-9]{2}\\d{9}"},
            {"HR", "\\d{11}"},
            {"HU", "\\d{8}"},
            {"IE", "\\d{7}[A-W][A-I]?|\\d[A-Z+*]\\d{5}[A-W]"},
            {"IT", "\\d{11}"},
            {"LT", "\\d{9}|\\d{12}"},
            {"LU", "\\d{8}"},
            {"LV", "\\d{11}"},
            {"MT", "\\d{8}"},
            {"NL", "\\d{9}B\\d{2}"},
            {"PL", "\\d{10}"},
            {"PT", "\\d{9}"},
            {"RO", "\\d{2,10}"},
            {"SE", "\\d{12}"},
            {"SI", "\\d{8}"},
            {"SK", "\\d{10}"},
            {"XI", "\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}"},
        };
        QHash<QString, QRegularExpression> h;
        for (const auto& [land, vorm] : lijst)
            h.insert(QString::fromLatin1(land),
                     QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(vorm))));
        return h;
    }();
    const QString n = normaal(btwnr);
    if (n.size() < 3) return false;
    const auto it = vormen.constFind(n.left(2));
    return it != vormen.constEnd() && it->match(n.mid(2)).hasMatch();
}

bool IcpOpgaaf::gelijk_aan_3b() const {
    return centen(totaal) == centen(rubriek_3b);
}

QString IcpOpgaaf::vergelijking() const {
    if (gelijk_aan_3b()) return QStringLiteral("Gelijk aan rubriek 3b");
    return QStringLiteral("Verschil met rubriek 3b (%1): %2")
        .arg(fmt_eur(rubriek_3b), fmt_eur(double(centen(totaal) - centen(rubriek_3b)) / 100.0));
}

IcpOpgaaf bereken_icp_opgaaf(Db& db, const BtwPeriode& periode) {
    IcpOpgaaf o;
    o.periode = periode.label;
    o.rubriek_3b = bereken_btw_aangifte(db, periode).rubriek(QStringLiteral("3b")).grondslag;

    QHash<QString, qsizetype> rij_van; // VAT number (or customer, when it has none) to row
    QSet<QString> vies_gemeld;         // rows already flagged for a missing VIES check
    const auto in_periode = [&periode](const QString& datum) {
        return datum >= periode.van && datum <= periode.tot;
    };

    struct Doc {
        int id = -1;
        double teken = 1;
        QString datum, dienst_datum;
        QVariant klant_id;
        QString naam, btwnr, land, vies_datum, vies_resultaat;
        TotalenSom alle, goederen;
    } d;
    const auto boek = [&]() {
        if (d.id < 0 || d.alle.leeg()) return;
        const double netto = d.alle.totalen().netto;
        const double goed = d.goederen.leeg() ? 0.0 : d.goederen.totalen().netto;
        const double dienst = rond_centen(netto - goed);
        const bool goed_telt = in_periode(d.datum);
        const bool dienst_telt = in_periode(d.dienst_datum);
        if (!goed_telt && !dienst_telt) return;

        const QString nummer = normaal(d.btwnr);
        const QString sleutel = nummer.isEmpty() ? QStringLiteral("klant:") + als_tekst(d.klant_id) : nummer;
        auto it = rij_van.constFind(sleutel);
        if (it == rij_van.constEnd()) {
            IcpRij r;
            r.btwnr = nummer;
            r.klant = d.naam;
            const QString land = btw::land_code(d.land);
            r.land = !land.isEmpty() ? land : nummer.isEmpty() ? QString() : btw::land_uit_btwnummer(nummer);
            if (nummer.isEmpty())
                r.meldingen << QStringLiteral("Btw-nummer ontbreekt");
            else if (!btwnummer_vorm_geldig(nummer))
                r.meldingen << QStringLiteral("Btw-nummer heeft geen geldige vorm");
            if (nummer.startsWith(QLatin1String("NL")))
                r.meldingen << QStringLiteral("Nederlands btw-nummer");
            o.rijen.append(r);
            it = rij_van.insert(sleutel, o.rijen.size() - 1);
        }
        IcpRij& r = o.rijen[*it];
        const bool gecontroleerd = !d.vies_datum.trimmed().isEmpty() &&
                                   d.vies_resultaat.trimmed().toLower() == QLatin1String("geldig");
        if (!gecontroleerd && !vies_gemeld.contains(sleutel)) {
            r.meldingen << QStringLiteral("Geen geldige VIES-controle");
            vies_gemeld.insert(sleutel);
        }
        if (goed_telt) {
            r.goederen += d.teken * goed;
            o.goederen += d.teken * goed;
            o.totaal += d.teken * goed;
        }
        if (dienst_telt) {
            r.diensten += d.teken * dienst;
            o.diensten += d.teken * dienst;
            o.totaal += d.teken * dienst;
        }
    };

    for (QSqlQuery q = db.exec(
             "SELECT f.id, f.type, f.datum, f.leverdatum, f.klant_id, k.naam, k.btwnr, k.land, k.vies_datum, "
             "k.vies_resultaat, r.aantal, r.prijs, r.btw_tarief, r.soort FROM facturen f "
             "JOIN factuur_regels r ON r.factuur_id = f.id LEFT JOIN klanten k ON k.id = f.klant_id "
             "WHERE f.type IN ('verkoop', 'creditnota') AND lower(trim(f.btw_regeling)) = 'eu' "
             "AND (f.datum BETWEEN ? AND ? OR f.leverdatum BETWEEN ? AND ?) ORDER BY f.id, r.id",
             {periode.van, periode.tot, periode.van, periode.tot});
         next_row(q);) {
        const int id = q.value(0).toInt();
        if (id != d.id) {
            boek();
            d = Doc();
            d.id = id;
            d.teken = q.value(1).toString() == QLatin1String("creditnota") ? -1.0 : 1.0;
            d.datum = als_tekst(q.value(2));
            const QDate lever = parse_iso_datum(als_tekst(q.value(3)));
            d.dienst_datum = lever.isValid() ? iso_datum(lever) : d.datum;
            d.klant_id = q.value(4);
            d.naam = als_tekst(q.value(5));
            d.btwnr = als_tekst(q.value(6));
            d.land = als_tekst(q.value(7));
            d.vies_datum = als_tekst(q.value(8));
            d.vies_resultaat = als_tekst(q.value(9));
        }
        const QString tarief = als_tekst(q.value(12));
        const int index = btw_index(tarief.isEmpty() ? QStringLiteral("21%") : tarief);
        const double netto = q.value(10).toDouble() * q.value(11).toDouble();
        d.alle.tel(index, netto);
        if (als_tekst(q.value(13)).trimmed().toLower() == btw::GOED) d.goederen.tel(index, netto);
    }
    boek();
    return o;
}

IcpOpgaaf bereken_icp_opgaaf(const BtwPeriode& periode) {
    Db db = get_db();
    return bereken_icp_opgaaf(db, periode);
}

QList<QStringList> icp_tabel(const IcpOpgaaf& o) {
    QList<QStringList> t{{"Land", "Btw-nummer", "Klant", "Goederen", "Diensten", "Totaal", "Opmerking"}};
    for (const IcpRij& r : o.rijen)
        t << QStringList{r.land,
                         r.btwnr,
                         r.klant,
                         csv_decimaal(r.goederen, 2),
                         csv_decimaal(r.diensten, 2),
                         csv_decimaal(r.totaal(), 2),
                         r.meldingen.join(QStringLiteral("; "))};
    t << QStringList{QString(),
                     QString(),
                     QStringLiteral("Totaal"),
                     csv_decimaal(o.goederen, 2),
                     csv_decimaal(o.diensten, 2),
                     csv_decimaal(o.totaal, 2),
                     QString()};
    t << QStringList{QString(),       QString(), QStringLiteral("Rubriek 3b"),
                     QString(),       QString(), csv_decimaal(o.rubriek_3b, 2),
                     o.vergelijking()};
    return t;
}

QString icp_bestandsnaam(const QString& periode, const QString& extensie) {
    return QStringLiteral("ICP_") + QString(periode).replace(QLatin1Char(' '), QLatin1Char('_')) +
           QLatin1Char('.') + extensie;
}

std::pair<bool, QString> export_icp_csv(const IcpOpgaaf& o, const QString& path) {
    QList<QStringList> t = icp_tabel(o);
    // Names typed by users must not turn into formulas in a spreadsheet.
    for (QStringList& rij : t)
        rij[2] = csv_text_cell(rij[2]);
    try {
        write_csv_file(path, t);
    } catch (const CsvError& e) {
        return {false, e.text()};
    }
    return {true, path};
}

std::pair<bool, QString> export_icp_xlsx(const IcpOpgaaf& o, const QString& bedrijf_regel,
                                         const QString& path) {
    QString error;
    lxw_workbook* wb = werkmap_nieuw(path, error);
    if (!wb) return {false, error};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Opgaaf ICP");
    worksheet_set_column(ws, 0, 0, 8, nullptr);
    worksheet_set_column(ws, 1, 1, 20, nullptr);
    worksheet_set_column(ws, 2, 2, 32, nullptr);
    worksheet_set_column(ws, 3, 5, 14, nullptr);
    worksheet_set_column(ws, 6, 6, 40, nullptr);
    const QByteArray titel = (QStringLiteral("Opgaaf ICP ") + o.periode).toUtf8();
    worksheet_merge_range(ws, 0, 0, 0, 6, titel.constData(), titel_format(wb, 12, 0x065F46));
    schrijf_tekst(ws, 1, 0, bedrijf_regel, onderschrift_format(wb));
    lxw_format* vet = workbook_add_format(wb);
    format_set_bold(vet);
    lxw_format* bedrag = workbook_add_format(wb);
    format_set_num_format(bedrag, "#,##0.00");
    lxw_format* bedrag_vet = workbook_add_format(wb);
    format_set_num_format(bedrag_vet, "#,##0.00");
    format_set_bold(bedrag_vet);

    const QStringList kop{"Land", "Btw-nummer", "Klant", "Goederen", "Diensten", "Totaal", "Opmerking"};
    for (int c = 0; c < kop.size(); ++c)
        schrijf_tekst(ws, 3, lxw_col_t(c), kop[c], vet);
    lxw_row_t row = 4;
    for (const IcpRij& r : o.rijen) {
        schrijf_tekst(ws, row, 0, r.land);
        schrijf_tekst(ws, row, 1, r.btwnr);
        schrijf_tekst(ws, row, 2, r.klant);
        worksheet_write_number(ws, row, 3, r.goederen, bedrag);
        worksheet_write_number(ws, row, 4, r.diensten, bedrag);
        worksheet_write_number(ws, row, 5, r.totaal(), bedrag);
        if (!r.meldingen.isEmpty()) schrijf_tekst(ws, row, 6, r.meldingen.join(QStringLiteral("; ")));
        ++row;
    }
    schrijf_tekst(ws, row, 2, QStringLiteral("Totaal"), vet);
    worksheet_write_number(ws, row, 3, o.goederen, bedrag_vet);
    worksheet_write_number(ws, row, 4, o.diensten, bedrag_vet);
    worksheet_write_number(ws, row, 5, o.totaal, bedrag_vet);
    ++row;
    schrijf_tekst(ws, row, 2, QStringLiteral("Rubriek 3b"));
    worksheet_write_number(ws, row, 5, o.rubriek_3b, bedrag);
    schrijf_tekst(ws, row, 6, o.vergelijking());
    return werkmap_sluiten(wb, path);
}
