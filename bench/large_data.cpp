#include "large_data.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <random>

namespace {

class Dice {
public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double money(double lo, double hi) {
        return std::round(std::uniform_real_distribution<double>(lo, hi)(rng_) * 100) / 100;
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <typename T, size_t N> const T& pick(const T (&items)[N]) {
        return items[between(0, int(N) - 1)];
    }

private:
    std::mt19937 rng_;
};

const char* const RATES[] = {"21%", "21%", "21%", "9%", "0%"};
const char* const WORDS[] = {"Advies",  "Ontwerp", "Onderhoud", "Licentie",    "Installatie", "Training",
                             "Hosting", "Support", "Materiaal", "Consultancy", "Levering",    "Reparatie"};
const char* const COST_CATS[] = {"Brandstof",    "Telefoon/Internet", "Kantoorartikelen", "Representatie",
                                 "Abonnementen", "Reiskosten",        "Verzekering",      "Huur",
                                 "Onderhoud",    "Marketing",         "Opleiding",        "Overig"};
const char* const PAY[] = {"pin", "contant", "creditcard", "overboeking", "automatisch incasso"};
const char* const QUOTE_STATUS[] = {"concept", "verzonden", "geaccepteerd", "afgewezen", "verlopen"};
const char* const MOVEMENTS[] = {"inkoop", "verkoop", "correctie", "retour"};
const char* const ASSET_CATS[] = {"ICT / Hardware", "Software",    "Machines", "Voertuigen",
                                  "Meubilair",      "Gereedschap", "Overig"};
const char* const LOAN_TYPES[] = {"hypotheek", "lening", "kredietlijn", "leasecontract", "overig"};
const char* const CITIES[] = {"Amsterdam", "Utrecht",   "Rotterdam", "Den Haag",
                              "Eindhoven", "Groningen", "Zwolle"};

QString iso(const QDate& d) {
    return iso_datum(d);
}

struct Period {
    QDate first;
    int days;
    QDate at(Dice& dice) const { return first.addDays(dice.between(0, days - 1)); }
};

void insert_lines(Db& db, const char* table, const char* key, qint64 id, Dice& dice, int count) {
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, omschrijving, aantal, prijs, btw_tarief) VALUES (?,?,?,?,?)")
            .arg(QLatin1String(table), QLatin1String(key));
    for (int l = 0; l < count; ++l)
        db.exec(sql, {id, QString::fromLatin1(dice.pick(WORDS)), double(dice.between(1, 10)),
                      dice.money(5, 1500), QString::fromLatin1(dice.pick(RATES))});
}

} // namespace

void generate_large_data(const LargeDataSize& n, unsigned seed) {
    init_db();
    Dice dice(seed);
    const Period span{QDate(n.last_year - n.years + 1, 1, 1),
                      int(QDate(n.last_year - n.years + 1, 1, 1).daysTo(QDate(n.last_year, 12, 31))) + 1};
    Db db = get_db();
    Transaction tx(db);
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
    db.exec("DELETE FROM klanten");
    db.exec("DELETE FROM producten");
    // Numbering from 1 again, so the customer ids the documents pick exist.
    db.exec(
        "DELETE FROM sqlite_sequence WHERE name IN ('factuur_regels', 'facturen', 'klanten', 'producten')");

    for (int i = 1; i <= n.customers; ++i)
        db.exec("INSERT INTO klanten (naam, email, telefoon, kvk, btwnr, adres, stad, postcode) VALUES "
                "(?,?,?,?,?,?,?,?)",
                {QStringLiteral("Klant %1 BV").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("klant%1@example.com").arg(i), "020-1234567", QString::number(10000000 + i),
                 QStringLiteral("NL%1B01").arg(100000000 + i), QStringLiteral("Straat %1").arg(i),
                 QString::fromLatin1(dice.pick(CITIES)), "1234 AB"});
    for (int i = 1; i <= n.suppliers; ++i)
        db.exec("INSERT INTO leveranciers (naam, email, stad, iban) VALUES (?,?,?,?)",
                {QStringLiteral("Leverancier %1").arg(i), QStringLiteral("lev%1@example.com").arg(i),
                 QString::fromLatin1(dice.pick(CITIES)), QStringLiteral("NL00BANK%1").arg(1000000000 + i)});
    for (int i = 1; i <= n.products; ++i)
        db.exec("INSERT INTO producten (naam, categorie, prijs, btw_tarief, eenheid, voorraad_aantal, "
                "min_voorraad) "
                "VALUES (?,?,?,?,?,?,?)",
                {QStringLiteral("Product %1").arg(i), "Diensten", dice.money(5, 900),
                 QString::fromLatin1(dice.pick(RATES)), "stuk", double(dice.between(0, 200)), 5.0});

    // Sales invoices: numbered per year in date order, older ones mostly paid.
    QList<QDate> sales_dates;
    for (int i = 0; i < n.sales_invoices; ++i)
        sales_dates << span.at(dice);
    std::sort(sales_dates.begin(), sales_dates.end());
    QHash<int, int> per_year;
    const QDate last_day(n.last_year, 12, 31);
    for (const QDate& d : sales_dates) {
        const int nr = ++per_year[d.year()];
        const qint64 days_old = d.daysTo(last_day);
        QString status = "betaald";
        if (days_old < 90 && dice.chance(0.6))
            status = "openstaand";
        else if (dice.chance(0.03))
            status = "openstaand"; // overdue
        else if (dice.chance(0.02))
            status = "vervallen";
        const qint64 id = db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status, notities, "
                                    "betaaldatum) VALUES (?,?,?,?,?,?,?)",
                                    {QStringLiteral("F%1-%2").arg(d.year()).arg(nr, 3, 10, QLatin1Char('0')),
                                     iso(d), dice.between(1, n.customers), "verkoop", status, QString(),
                                     status == "betaald" ? QVariant(iso(d.addDays(14))) : QVariant()});
        insert_lines(db, "factuur_regels", "factuur_id", id, dice, dice.between(1, 6));
    }
    for (int i = 1; i <= n.purchase_invoices; ++i) {
        const QDate d = span.at(dice);
        const int lev = dice.between(1, n.suppliers);
        const qint64 id = db.insert("INSERT INTO facturen (nummer, datum, type, leverancier, leverancier_id, "
                                    "status) VALUES (?,?,?,?,?,?)",
                                    {QStringLiteral("INK-%1").arg(i, 3, 10, QLatin1Char('0')), iso(d),
                                     "inkoop", QStringLiteral("Leverancier %1").arg(lev), lev,
                                     dice.chance(0.9) ? "betaald" : "openstaand"});
        insert_lines(db, "factuur_regels", "factuur_id", id, dice, dice.between(1, 3));
    }
    QHash<int, int> cn_per_year;
    for (int i = 0; i < n.credit_notes; ++i) {
        const QDate d = span.at(dice);
        const qint64 id =
            db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status) VALUES (?,?,?,?,?)",
                      {QStringLiteral("CN-%1-%2")
                           .arg(d.year())
                           .arg(++cn_per_year[d.year()] + 500, 3, 10, QLatin1Char('0')),
                       iso(d), dice.between(1, n.customers), "creditnota", "betaald"});
        insert_lines(db, "factuur_regels", "factuur_id", id, dice, dice.between(1, 2));
    }
    for (int i = 0; i < n.expenses; ++i)
        db.exec("INSERT INTO kosten (datum, categorie, omschrijving, leverancier, bedrag, btw_tarief, "
                "betaalwijze, "
                "aftrekbaar) VALUES (?,?,?,?,?,?,?,?)",
                {iso(span.at(dice)), QString::fromLatin1(dice.pick(COST_CATS)),
                 QString::fromLatin1(dice.pick(WORDS)), "Winkel", dice.money(2, 800),
                 QString::fromLatin1(dice.pick(RATES)), QString::fromLatin1(dice.pick(PAY)),
                 dice.chance(0.9) ? 1 : 0});
    for (int i = 0; i < n.trips; ++i) {
        const double km = dice.between(5, 400);
        db.exec("INSERT INTO kilometers (datum, van, naar, km, tarief, doel, kenteken, vergoeding) VALUES "
                "(?,?,?,?,?,?,?,?)",
                {iso(span.at(dice)), QString::fromLatin1(dice.pick(CITIES)),
                 QString::fromLatin1(dice.pick(CITIES)), km, 0.23, "Klantbezoek", "AB-123-C", km * 0.23});
    }
    for (int i = 0; i < n.hours; ++i)
        db.exec("INSERT INTO uren (datum, klant_id, project, omschrijving, uren, tarief, btw_tarief, "
                "factureerbaar, "
                "gefactureerd) VALUES (?,?,?,?,?,?,?,?,?)",
                {iso(span.at(dice)), dice.between(1, n.customers), "Project",
                 QString::fromLatin1(dice.pick(WORDS)), dice.between(1, 16) / 2.0, 95.0, "21%", 1,
                 dice.chance(0.8) ? 1 : 0});
    QHash<int, int> q_per_year;
    for (int i = 0; i < n.quotes; ++i) {
        const QDate d = span.at(dice);
        const qint64 id = db.insert(
            "INSERT INTO offertes (nummer, datum, geldig_tot, klant_id, status) VALUES (?,?,?,?,?)",
            {QStringLiteral("OFF-%1-%2").arg(d.year()).arg(++q_per_year[d.year()], 3, 10, QLatin1Char('0')),
             iso(d), iso(d.addDays(30)), dice.between(1, n.customers),
             QString::fromLatin1(dice.pick(QUOTE_STATUS))});
        insert_lines(db, "offerte_regels", "offerte_id", id, dice, dice.between(1, 4));
    }
    // Bank lines: processed ones pay a paid invoice of their own direction, each invoice once, its gross
    // amount in cents, on its payment date (sales) or within a month of the invoice (purchases).
    struct Betaald {
        qint64 id;
        QString nummer;
        QDate betaald_op;
        double bedrag;
    };
    QList<Betaald> verkoop_betaald, inkoop_betaald;
    {
        QList<int> ids;
        QList<QSqlRecord> rows =
            db.rows("SELECT id, nummer, type, datum, betaaldatum FROM facturen "
                    "WHERE status = 'betaald' AND type IN ('verkoop', 'inkoop') ORDER BY id");
        for (const QSqlRecord& r : rows)
            ids << r.value("id").toInt();
        const QHash<int, Totalen> totalen = get_factuur_totalen(db, ids);
        for (const QSqlRecord& r : rows) {
            const bool verkoop = r.value("type").toString() == "verkoop";
            const QDate datum = QDate::fromString(r.value("datum").toString(), Qt::ISODate);
            const QDate op = verkoop ? QDate::fromString(r.value("betaaldatum").toString(), Qt::ISODate)
                                     : datum.addDays(dice.between(0, 30));
            if (!op.isValid() || op > last_day) continue;
            (verkoop ? verkoop_betaald : inkoop_betaald)
                .append({r.value("id").toLongLong(), r.value("nummer").toString(), op,
                         std::round(totalen.value(r.value("id").toInt()).bruto * 100) / 100});
        }
    }
    for (int i = 0; i < n.bank_lines; ++i) {
        const bool in = dice.chance(0.6);
        const bool verwerkt = dice.chance(0.5);
        QList<Betaald>& pool = in ? verkoop_betaald : inkoop_betaald;
        QVariant gekoppeld(QMetaType(QMetaType::LongLong)), soort(QMetaType(QMetaType::QString));
        QString datum = iso(span.at(dice)), omschrijving = QStringLiteral("Betaling %1").arg(i);
        double bedrag = dice.money(5, 3000);
        if (verwerkt && !pool.isEmpty()) {
            const int at = dice.between(0, int(pool.size()) - 1);
            const Betaald b = pool.at(at);
            pool.swapItemsAt(at, pool.size() - 1);
            pool.removeLast();
            gekoppeld = b.id;
            soort = QStringLiteral("factuur");
            datum = iso(b.betaald_op);
            omschrijving = QStringLiteral("Betaling %1").arg(b.nummer);
            bedrag = b.bedrag;
        }
        db.exec("INSERT INTO bankimport (datum, omschrijving, bedrag, rekening, type, gekoppeld_id, "
                "gekoppeld_type, verwerkt) VALUES (?,?,?,?,?,?,?,?)",
                {datum, omschrijving, (in ? 1 : -1) * bedrag, "NL00BANK0123456789",
                 in ? "inkomst" : "uitgave", gekoppeld, soort, verwerkt ? 1 : 0});
    }
    // Recurring templates: a few due on the last day, one of them paused, the rest later.
    for (int i = 0; i < n.recurring; ++i) {
        const char* const intervals[] = {"Maandelijks", "Kwartaal", "Jaarlijks"};
        const QDate volgende = last_day.addDays(i < 3 ? -10 * (i + 1) : 7 * i);
        db.exec(
            "INSERT INTO periodieke_facturen (naam, klant_id, interval, volgende_datum, omschrijving, prijs, "
            "btw_tarief, actief) VALUES (?,?,?,?,?,?,?,?)",
            {QStringLiteral("Abonnement %1").arg(i + 1), 1 + i % n.customers, intervals[i % 3], iso(volgende),
             QString::fromLatin1(WORDS[i % 12]), 25.0 * (i + 1), "21%", i == 2 ? 0 : 1});
    }
    // Stock movements add up to each product's level, as the stock page writes them.
    for (int i = 0; i < n.stock_movements; ++i) {
        const int product = dice.between(1, n.products);
        const double aantal = dice.between(1, 40) * (dice.chance(0.4) ? -1 : 1);
        db.exec("INSERT INTO voorraad (product_id, datum, type, aantal, prijs_per_stuk, omschrijving) "
                "VALUES (?,?,?,?,?,?)",
                {product, iso(span.at(dice)), QString::fromLatin1(dice.pick(MOVEMENTS)), aantal,
                 dice.money(1, 300), QString::fromLatin1(dice.pick(WORDS))});
        db.exec("UPDATE producten SET voorraad_aantal = voorraad_aantal + ? WHERE id = ?", {aantal, product});
    }
    for (int i = 1; i <= n.fixed_assets; ++i) {
        const double waarde = dice.money(200, 40000);
        db.exec("INSERT INTO inventaris (naam, categorie, aanschafdatum, aanschafwaarde, afschrijving_jaren, "
                "restwaarde, serienummer, locatie, omschrijving, actief) VALUES (?,?,?,?,?,?,?,?,?,?)",
                {QStringLiteral("Actief %1").arg(i, 4, 10, QLatin1Char('0')),
                 QString::fromLatin1(dice.pick(ASSET_CATS)), iso(span.at(dice)), waarde, dice.between(1, 10),
                 std::round(waarde * dice.between(0, 20)) / 100, QStringLiteral("SN-%1").arg(i),
                 QString::fromLatin1(dice.pick(CITIES)), QString::fromLatin1(dice.pick(WORDS)),
                 dice.chance(0.85) ? 1 : 0});
    }
    for (int i = 1; i <= n.loans; ++i) {
        const QDate start = span.at(dice);
        const double hoofdsom = dice.money(5000, 500000);
        db.exec("INSERT INTO leningen (naam, type, verstrekker, startdatum, einddatum, hoofdsom, rente_pct, "
                "maandlast, saldo_huidig, omschrijving, actief) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {QStringLiteral("Lening %1").arg(i, 3, 10, QLatin1Char('0')),
                 QString::fromLatin1(dice.pick(LOAN_TYPES)),
                 QStringLiteral("Bank %1").arg(dice.between(1, 5)), iso(start),
                 iso(start.addYears(dice.between(1, 30))), hoofdsom, dice.between(0, 6000) / 1000.0,
                 dice.money(50, 3000), std::round(hoofdsom * dice.between(0, 100)) / 100,
                 QString::fromLatin1(dice.pick(WORDS)), dice.chance(0.8) ? 1 : 0});
    }
    tx.commit();
}

void use_large_data() {
    const QString cache = QDir(QCoreApplication::applicationDirPath()).filePath("../bench-data");
    const QString work = QDir(QCoreApplication::applicationDirPath()).filePath("../bench-work");
    // Bump when the generator or what it writes changes (the bank lines carry invoice totals), so an
    // older set in the build directory is made again.
    const QByteArray version = "6";
    QFile stamp(QDir(cache).filePath("large_data_version"));
    const bool current = stamp.open(QIODevice::ReadOnly) && stamp.readAll() == version;
    stamp.close();
    if (!current || !QFile::exists(QDir(cache).filePath("velmora.db"))) {
        QDir(cache).removeRecursively();
        QDir().mkpath(cache);
        set_data_dir_for_tests(cache);
        generate_large_data();
        if (stamp.open(QIODevice::WriteOnly)) stamp.write(version);
    }
    // Benchmarks may write; they work on a copy so the generated set stays as it was.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QFile::copy(QDir(cache).filePath("velmora.db"), QDir(work).filePath("velmora.db"));
    set_data_dir_for_tests(work);
    init_db();              // as at start-up: brings a set made by an older program up to the current schema
    QDir::setCurrent(work); // the invoice layout file and other working-directory files land here
    set_today_for_tests(QDate(LargeDataSize{}.last_year, 12, 31));
}
