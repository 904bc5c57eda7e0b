#include "books/accountant_export.h"

#include "books/btw_aangifte.h"
#include "books/jaar_rapporten.h"
#include "books/statement_xlsx.h"
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/zip_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {
QString eerste_van(const QVariant& a, const QVariant& b) {
    const QString t = als_tekst(a);
    return t.isEmpty() ? als_tekst(b) : t;
}

QString type_label(const QString& type) {
    if (type == QLatin1String("verkoop")) return QStringLiteral("Verkoop");
    if (type == QLatin1String("inkoop")) return QStringLiteral("Inkoop");
    if (type == QLatin1String("creditnota")) return QStringLiteral("Creditnota");
    if (type == QLatin1String("inkoop_creditnota")) return QStringLiteral("Creditnota inkoop");
    return type;
}

// The year's invoices of one type in date order: number, date, party, status, net, VAT, gross.
AccountantBlad facturen_blad(const QString& naam, const QString& partij, const QString& type, int jaar) {
    AccountantBlad b{naam, {"Nummer", "Datum", partij, "Status", "Netto", "BTW", "Bruto"}, {}, false};
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    // The purchases with the suppliers' credit notes, which count negatively.
    const QString credit = type == QLatin1String("inkoop") ? QStringLiteral("inkoop_creditnota") : type;
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {type, credit}, van, tot);
    for (QSqlQuery q = db.exec("SELECT f.id, f.nummer, f.datum, "
                               "CASE WHEN f.type = 'verkoop' THEN k.naam "
                               "ELSE COALESCE(NULLIF(l.naam, ''), f.leverancier) END, f.status, f.type "
                               "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                               "LEFT JOIN leveranciers l ON l.id = f.leverancier_id "
                               "WHERE f.type IN (?, ?) AND f.datum BETWEEN ? AND ? ORDER BY f.datum, f.id",
                               {type, credit, van, tot});
         next_row(q);) {
        Totalen t = totalen.value(q.value(0).toInt());
        if (q.value(5).toString() == QLatin1String("inkoop_creditnota")) t = {-t.netto, -t.btw, -t.bruto};
        b.rijen << QVariantList{als_tekst(q.value(1)),
                                als_tekst(q.value(2)),
                                als_tekst(q.value(3)),
                                als_tekst(q.value(4)),
                                t.netto,
                                t.btw,
                                t.bruto};
    }
    return b;
}
} // namespace

AccountantBlad journaal_blad(int jaar) {
    AccountantBlad b{QStringLiteral("Journaalposten"),
                     {"Datum", "Type", "Referentie", "Omschrijving", "Relatie", "Debet", "Credit"},
                     {},
                     true};
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {}, van, tot);
    for (QSqlQuery q = db.exec("SELECT f.id, f.datum, f.type, f.nummer, f.notities, k.naam, f.leverancier "
                               "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                               "WHERE f.datum BETWEEN ? AND ? ORDER BY f.datum, f.id",
                               {van, tot});
         next_row(q);) {
        const double bruto = totalen.value(q.value(0).toInt()).bruto;
        // Money in: a sale, or a supplier's credit note.
        const bool verkoop = q.value(2).toString() == QLatin1String("verkoop") ||
                             q.value(2).toString() == QLatin1String("inkoop_creditnota");
        b.rijen << QVariantList{als_tekst(q.value(1)),
                                type_label(als_tekst(q.value(2))),
                                als_tekst(q.value(3)),
                                als_tekst(q.value(4)),
                                eerste_van(q.value(5), q.value(6)),
                                verkoop ? QVariant(bruto) : QVariant(),
                                verkoop ? QVariant() : QVariant(bruto)};
    }
    // Expenses follow the invoices; the two are not merged into one date order.
    for (QSqlQuery q = db.exec("SELECT datum, categorie, omschrijving, leverancier, bedrag FROM kosten "
                               "WHERE datum BETWEEN ? AND ? ORDER BY datum, id",
                               {van, tot});
         next_row(q);)
        b.rijen << QVariantList{
            als_tekst(q.value(0)), QStringLiteral("Kosten"),
            QStringLiteral("–"),   als_tekst(q.value(1)) + QStringLiteral(": ") + als_tekst(q.value(2)),
            als_tekst(q.value(3)), QVariant(),
            q.value(4).toDouble()};
    return b;
}

AccountantBlad verkoop_blad(int jaar) {
    return facturen_blad(QStringLiteral("Verkoop"), QStringLiteral("Klant"), QStringLiteral("verkoop"), jaar);
}

AccountantBlad inkoop_blad(int jaar) {
    return facturen_blad(QStringLiteral("Inkoop"), QStringLiteral("Leverancier"), QStringLiteral("inkoop"),
                         jaar);
}

AccountantBlad kosten_blad(int jaar) {
    AccountantBlad b{
        QStringLiteral("Kosten"),
        {"Datum", "Categorie", "Omschrijving", "Leverancier", "Bedrag incl.", "BTW tarief", "Netto"},
        {},
        false};
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    for (QSqlQuery q =
             db.exec("SELECT datum, categorie, omschrijving, leverancier, bedrag, btw_tarief FROM kosten "
                     "WHERE datum BETWEEN ? AND ? ORDER BY datum, id",
                     {van, tot});
         next_row(q);) {
        const double bedrag = q.value(4).toDouble();
        const QString tarief = als_tekst(q.value(5));
        b.rijen << QVariantList{als_tekst(q.value(0)),
                                als_tekst(q.value(1)),
                                als_tekst(q.value(2)),
                                als_tekst(q.value(3)),
                                bedrag,
                                tarief,
                                bedrag / (1 + btw_rate(tarief))};
    }
    return b;
}

AccountantBlad btw_blad(int jaar) {
    Db db = get_db();
    return btw_blad_van(db, jaar);
}

AccountantBlad btw_blad_van(Db& db, int jaar) {
    AccountantBlad b{QStringLiteral("BTW aangifte"),
                     {"Kwartaal", "Rubriek", "Omschrijving", "Grondslag", "BTW"},
                     {},
                     false};
    // The quarter's return itself, so the accountant sees the figures that were filed.
    for (int k = 1; k <= 4; ++k) {
        const BtwAangifte a = bereken_btw_aangifte(db, btw_periode(jaar, k));
        const QString q = QStringLiteral("Q%1").arg(k);
        const auto vak = [&](const char* code, const char* tekst, bool grondslag, bool btw) {
            const BtwRubriek r = a.rubriek(QString::fromLatin1(code));
            b.rijen << QVariantList{q, QString::fromLatin1(code), QString::fromUtf8(tekst),
                                    grondslag ? QVariant(r.grondslag) : QVariant(),
                                    btw ? QVariant(r.btw) : QVariant()};
        };
        // Every box in its order; the texts of 1a, 1b and 5b as the accountant has always had them.
        vak("1a", "Leveringen 21%", true, true);
        vak("1b", "Leveringen 9%", true, true);
        vak("1c", "Leveringen overige tarieven", true, true);
        vak("1d", "Privégebruik", true, true);
        vak("1e", "Leveringen 0% of niet bij u belast", true, false);
        vak("2a", "Verlegd naar u (binnenland)", true, true);
        vak("3a", "Uitvoer buiten de EU", true, false);
        vak("3b", "Leveringen/diensten naar EU-landen", true, false);
        vak("3c", "Installatie/afstandsverkopen binnen de EU", true, false);
        vak("4a", "Leveringen/diensten uit landen buiten de EU", true, true);
        vak("4b", "Leveringen/diensten uit EU-landen", true, true);
        vak("5a", "Verschuldigde omzetbelasting", false, true);
        b.rijen << QVariantList{q, QStringLiteral("5b"), QStringLiteral("Voorbelasting"), a.vb_g,
                                0.0 - a.vb_b};
        vak("5c", "Subtotaal", false, true);
        vak("5d", "Vermindering volgens de KOR", false, false);
        vak("5e", "Schatting vorige aangifte(n)", false, false);
        vak("5f", "Schatting deze aangifte", false, false);
        b.rijen << QVariantList{q, QVariant(), QStringLiteral("Te betalen"), QVariant(), a.te_betalen};
    }
    return b;
}

std::pair<bool, QString> schrijf_accountant_werkmap(const QString& path,
                                                    const QList<AccountantBlad>& bladen) {
    QString fout;
    lxw_workbook* wb = werkmap_nieuw(path, fout);
    if (!wb) return {false, fout};
    lxw_format* vet = workbook_add_format(wb);
    format_set_bold(vet);
    for (const AccountantBlad& blad : bladen) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, blad.naam.toUtf8().constData());
        if (!ws) {
            // Nothing is put in place: the half-made workbook beside the target goes.
            workbook_close(wb);
            QFile::remove(path + QStringLiteral(".part"));
            return {false, QStringLiteral("Tabblad %1 kan niet worden gemaakt").arg(blad.naam)};
        }
        for (int c = 0; c < blad.kop.size(); ++c)
            schrijf_tekst(ws, 0, lxw_col_t(c), blad.kop[c], c == 0 && blad.a1_vet ? vet : nullptr);
        for (qsizetype r = 0; r < blad.rijen.size(); ++r) {
            const QVariantList& rij = blad.rijen[r];
            for (qsizetype c = 0; c < rij.size(); ++c) {
                const QVariant& v = rij[c];
                const auto row = lxw_row_t(r + 1);
                const auto col = lxw_col_t(c);
                if (v.typeId() == QMetaType::Double)
                    worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                else if (v.isValid() && !v.toString().isEmpty())
                    schrijf_tekst(ws, row, col, v.toString());
            }
        }
    }
    return werkmap_sluiten(wb, path);
}

std::pair<bool, QString> schrijf_bijlagen_zip(const QString& path, int jaar) {
    QList<PeriodeBijlage> lijst;
    {
        Db db = get_db();
        lijst = bijlagen_in_periode(db, QStringLiteral("%1-01-01").arg(jaar),
                                    QStringLiteral("%1-12-31").arg(jaar));
    }
    QList<ZipMember> members;
    QSet<QString> namen;
    QString readme = QStringLiteral("Bijlagen bij de administratie van %1, zoals bewaard.\r\n").arg(jaar);
    for (const PeriodeBijlage& b : lijst) {
        const QString bron = bijlage_bestand(b.bijlage.sha256);
        if (!QFileInfo(bron).isFile()) {
            readme += QStringLiteral("Ontbreekt: %1 %2\r\n").arg(b.document_nummer, b.bijlage.naam);
            continue;
        }
        const QString basis = platform::safe_file_name(
            QStringLiteral("%1_%2_%3").arg(b.document_datum, b.document_nummer, b.bijlage.naam));
        QString naam = basis;
        for (int n = 2; namen.contains(naam); ++n)
            naam = QStringLiteral("%1 (%2)").arg(basis).arg(n);
        namen.insert(naam);
        members.append({naam, bron, -1});
    }
    const QString readme_pad =
        platform::unique_temp_path(QStringLiteral("bijlagen_readme_"), QStringLiteral(".txt"));
    QFile f(readme_pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(readme.toUtf8()) < 0) return {false, f.errorString()};
    f.close();
    members.prepend({QStringLiteral("README.txt"), readme_pad, 0});
    auto uitkomst = write_zip(path, members);
    QFile::remove(readme_pad);
    if (uitkomst.first) uitkomst.second = path;
    return uitkomst;
}
