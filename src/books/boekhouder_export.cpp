#include "books/boekhouder_export.h"

#include "books/accountant_export.h"
#include "books/jaar_rapporten.h"
#include "core/csv.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QSqlQuery>

namespace {
// A CSV file as written: byte-order mark, ";" between fields, CRLF after every record.
class CsvBestand {
public:
    explicit CsvBestand(const QStringList& kop) { add(kop); }
    void add(const QStringList& velden) { tekst_ += csv_record(velden); }
    QByteArray bytes() const { return QByteArrayLiteral("\xEF\xBB\xBF") + tekst_.toUtf8(); }

private:
    QString tekst_;
};

struct Totaal {
    double netto = 0, btw = 0;
    int aantal = 0;
};

// The year's invoices of one type in storage order, with the party the column names.
Totaal facturen_csv(Db& db, const QString& type, const QString& van, const QString& tot, CsvBestand& csv) {
    // The purchases with the suppliers' credit notes, which count negatively.
    const QString credit = type == QLatin1String("inkoop") ? QStringLiteral("inkoop_creditnota") : type;
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {type, credit}, van, tot);
    Totaal s;
    for (QSqlQuery q =
             db.exec("SELECT f.id, f.nummer, f.datum, "
                     "CASE WHEN f.type = 'verkoop' THEN k.naam ELSE f.leverancier END, f.status, f.type "
                     "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                     "WHERE f.type IN (?, ?) AND f.datum BETWEEN ? AND ? ORDER BY f.id",
                     {type, credit, van, tot});
         next_row(q);) {
        Totalen t = totalen.value(q.value(0).toInt());
        if (q.value(5).toString() == QLatin1String("inkoop_creditnota")) t = {-t.netto, -t.btw, -t.bruto};
        s.netto += t.netto;
        s.btw += t.btw;
        ++s.aantal;
        csv.add({als_tekst(q.value(1)), als_tekst(q.value(2)), als_tekst(q.value(3)),
                 csv_decimaal(t.netto, 2), csv_decimaal(t.btw, 2), csv_decimaal(t.bruto, 2),
                 als_tekst(q.value(4))});
    }
    return s;
}

QString figuur(const QString& label, const QString& waarde) {
    return label.leftJustified(28) + waarde + QLatin1Char('\n');
}

QString readme(const QString& y) {
    const std::pair<const char*, const char*> regels[] = {
        {"README.txt", "Dit bestand"},
        {"samenvatting.txt", "Financiële samenvatting"},
        {"verkoopfacturen.csv", "Alle verkoopfacturen"},
        {"inkoopfacturen.csv", "Alle inkoopboekingen"},
        {"kosten.csv", "Overige kosten"},
        {"kilometers.csv", "Kilometerregistratie"},
        {"klanten.csv", "Klantenbestand"},
        {"btw_aangifte.csv", "BTW-aangifte per kwartaal, alle rubrieken"},
    };
    QString t = QStringLiteral("INHOUD VAN DEZE EXPORT (Boekjaar %1)\n").arg(y) +
                QString(40, QLatin1Char('=')) + '\n';
    for (const auto& [naam, omschrijving] : regels)
        t += QString::fromUtf8(naam).leftJustified(25) + QStringLiteral("- ") +
             QString::fromUtf8(omschrijving) + '\n';
    t += QStringLiteral("\nAlle CSV-bestanden gebruiken puntkomma (;) als scheidingsteken\n"
                        "en zijn UTF-8 gecodeerd (geschikt voor Excel via Gegevens > Uit tekst/CSV).\n");
    return t;
}
} // namespace

QString csv_decimaal(double waarde, int decimalen) {
    return fmt_decimaal(waarde, decimalen).replace(QLatin1Char('.'), QLatin1Char(','));
}

QList<ZipEntry> boekhouder_bestanden(Db& db, int jaar, const QDateTime& gegenereerd) {
    const QString y = QString::number(jaar);
    const auto [van, tot] = jaar_grenzen(jaar);

    CsvBestand verkoop({"Nummer", "Datum", "Klant", "Excl BTW", "BTW", "Incl BTW", "Status"});
    const Totaal v = facturen_csv(db, QStringLiteral("verkoop"), van, tot, verkoop);
    CsvBestand inkoop({"Nummer", "Datum", "Leverancier", "Excl BTW", "BTW", "Incl BTW", "Status"});
    const Totaal i = facturen_csv(db, QStringLiteral("inkoop"), van, tot, inkoop);

    CsvBestand kosten({"Datum", "Categorie", "Omschrijving", "Leverancier", "Bedrag", "BTW tarief",
                       "Betaalwijze", "Aftrekbaar"});
    double kosten_som = 0;
    int kosten_aantal = 0;
    for (QSqlQuery q =
             db.exec("SELECT datum, categorie, omschrijving, leverancier, bedrag, btw_tarief, betaalwijze, "
                     "aftrekbaar FROM kosten WHERE datum BETWEEN ? AND ? ORDER BY id",
                     {van, tot});
         next_row(q);) {
        const double bedrag = q.value(4).toDouble();
        kosten_som += bedrag;
        ++kosten_aantal;
        kosten.add({als_tekst(q.value(0)), als_tekst(q.value(1)), als_tekst(q.value(2)),
                    als_tekst(q.value(3)), csv_decimaal(bedrag, 2), als_tekst(q.value(5)),
                    als_tekst(q.value(6)),
                    q.value(7).toInt() != 0 ? QStringLiteral("Ja") : QStringLiteral("Nee")});
    }

    CsvBestand km({"Datum", "Van", "Naar", "Km", "Tarief", "Doel", "Kenteken", "Vergoeding"});
    double km_som = 0;
    for (QSqlQuery q =
             db.exec("SELECT datum, van, naar, km, tarief, doel, kenteken, vergoeding FROM kilometers "
                     "WHERE datum BETWEEN ? AND ? ORDER BY id",
                     {van, tot});
         next_row(q);) {
        const double afstand = q.value(3).toDouble();
        km_som += afstand;
        km.add({als_tekst(q.value(0)), als_tekst(q.value(1)), als_tekst(q.value(2)), csv_decimaal(afstand, 1),
                csv_decimaal(q.value(4).toDouble(), 2), als_tekst(q.value(5)), als_tekst(q.value(6)),
                csv_decimaal(q.value(7).toDouble(), 2)});
    }

    CsvBestand klanten({"Naam", "Email", "Telefoon", "KvK", "BTW-nummer", "Adres", "Stad", "Postcode"});
    for (QSqlQuery q = db.exec("SELECT naam, email, telefoon, kvk, btwnr, adres, stad, postcode FROM klanten "
                               "ORDER BY naam, id");
         next_row(q);) {
        QStringList velden;
        for (int c = 0; c < 8; ++c)
            velden << als_tekst(q.value(c));
        klanten.add(velden);
    }

    // The quarters' returns with every box, as the accountant workbook has them.
    const AccountantBlad btw = btw_blad_van(db, jaar);
    CsvBestand aangifte(btw.kop);
    for (const QVariantList& rij : btw.rijen) {
        QStringList velden;
        for (const QVariant& v : rij)
            velden << (v.typeId() == QMetaType::Double ? csv_decimaal(v.toDouble(), 2) : als_tekst(v));
        aangifte.add(velden);
    }

    // Expenses count here with their VAT, as the label says.
    QString sam = QStringLiteral("BOEKHOUDER EXPORT — BOEKJAAR %1\n").arg(y) +
                  QStringLiteral("Gegenereerd: ") + gegenereerd.toString(QStringLiteral("dd-MM-yyyy HH:mm")) +
                  '\n' + QString(50, QLatin1Char('=')) + QStringLiteral("\n\n");
    sam += figuur(QStringLiteral("OMZET (excl. BTW):"), fmt_eur(v.netto));
    sam += figuur(QStringLiteral("INKOOP (excl. BTW):"), fmt_eur(i.netto));
    sam += figuur(QStringLiteral("OVERIGE KOSTEN (incl. BTW):"), fmt_eur(kosten_som));
    sam += figuur(QStringLiteral("NETTO WINST:"), fmt_eur(v.netto - i.netto - kosten_som));
    sam += '\n';
    sam += figuur(QStringLiteral("BTW ONTVANGEN:"), fmt_eur(v.btw));
    sam += figuur(QStringLiteral("BTW BETAALD (inkoop):"), fmt_eur(i.btw));
    sam += figuur(QStringLiteral("BTW SALDO TE BETALEN:"), fmt_eur(v.btw - i.btw));
    sam += '\n';
    sam += figuur(QStringLiteral("AANTAL VERKOOPFACTUREN:"), QString::number(v.aantal));
    sam += figuur(QStringLiteral("AANTAL INKOOPFACTUREN:"), QString::number(i.aantal));
    sam += figuur(QStringLiteral("AANTAL KOSTENPOSTEN:"), QString::number(kosten_aantal));
    sam += figuur(QStringLiteral("TOTAAL KILOMETERS:"), fmt_decimaal(km_som, 1) + QStringLiteral(" km"));

    return {
        {QStringLiteral("README.txt"), readme(y).toUtf8()},
        {QStringLiteral("samenvatting.txt"), sam.toUtf8()},
        {QStringLiteral("verkoopfacturen_%1.csv").arg(y), verkoop.bytes()},
        {QStringLiteral("inkoopfacturen_%1.csv").arg(y), inkoop.bytes()},
        {QStringLiteral("kosten_%1.csv").arg(y), kosten.bytes()},
        {QStringLiteral("kilometers_%1.csv").arg(y), km.bytes()},
        {QStringLiteral("klanten.csv"), klanten.bytes()},
        {QStringLiteral("btw_aangifte_%1.csv").arg(y), aangifte.bytes()},
    };
}

std::pair<bool, QString> schrijf_boekhouder_zip(const QString& path, int jaar, const QDateTime& gegenereerd) {
    QList<ZipEntry> bestanden;
    {
        Db db = get_db();
        bestanden = boekhouder_bestanden(db, jaar, gegenereerd);
    }
    QString reden;
    if (!write_zip(path, bestanden, &reden)) return {false, reden};
    return {true, path};
}
