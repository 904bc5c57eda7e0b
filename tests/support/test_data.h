#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class Db;

// Documents a test puts into the database, and the demo administration a new database starts with.
//
// Line values, status and links are QVariants so that a test can store what no dialog would: a typed
// null (null_real(), null_text()) is stored as NULL, text where a number belongs as text. One left
// invalid (QVariant()) is not written, so the column's default applies.

inline QVariant null_real() {
    return QVariant(QMetaType(QMetaType::Double));
}
inline QVariant null_text() {
    return QVariant(QMetaType(QMetaType::QString));
}

struct TestLine {
    TestLine(QVariant aantal, QVariant prijs, QVariant btw_tarief = QStringLiteral("21%"),
             QVariant omschrijving = QStringLiteral("regel"))
        : aantal(std::move(aantal)), prijs(std::move(prijs)), btw_tarief(std::move(btw_tarief)),
          omschrijving(std::move(omschrijving)) {}
    QVariant aantal;
    QVariant prijs;
    QVariant btw_tarief;
    QVariant omschrijving;
};

// type "verkoop", "creditnota" or "inkoop" goes into facturen and factuur_regels; "offerte" into
// offertes and offerte_regels. Without a status the table's default applies ("openstaand", for a
// quote "concept"). The fields after the first four are set on the object when a test needs them.
struct TestDocument {
    TestDocument(QString type, QString datum, QList<TestLine> regels = {}, QVariant status = {})
        : type(std::move(type)), datum(std::move(datum)), regels(std::move(regels)),
          status(std::move(status)) {}
    QString type;
    QString datum;
    QList<TestLine> regels;
    QVariant status;
    QString nummer; // empty: a fresh "T-<n>", which no numbering pattern counts
    QVariant klant_id;
    QVariant leverancier;
    QVariant leverancier_id;
    QVariant geldig_tot; // quotes only
};

// Writes the document and its lines in one transaction and returns its id.
int insert_document(const TestDocument& document);
int insert_document(Db& db, const TestDocument& document);

// An expense as a test writes it; a value left invalid is not written (the column's default applies).
struct TestExpense {
    QVariant datum = {};
    QVariant categorie = QStringLiteral("Overig");
    QVariant omschrijving = {};
    QVariant leverancier = {};
    QVariant bedrag = {};
    QVariant btw_tarief = {};
    QVariant betaalwijze = {};
    QVariant aftrekbaar = {};
};
int insert_expense(const TestExpense& expense);

// What damaged or hand-edited data holds, dated May 2024: a sales invoice and a purchase invoice with a
// NULL or a text where a quantity, price, rate or status belongs, and two expenses (no rate; a text as
// amount). Statements count a missing quantity or price as 0, a missing rate as 21 %, a text as 0.
void insert_null_column_documents();

// Sets one setting in the settings file.
void set_setting(const QString& key, const QString& value);

// Empties the given tables (names the test spells out itself).
void clear_tables(const QStringList& tables);

// What an invoice needs before it may leave the program (it becomes final then): the own name,
// address, KvK and VAT number, each filled only where the settings leave it empty, and a street for
// every customer without one. Tests that send or export a demo invoice call it first.
void vul_factuureisen_aan();

// What a new database holds before the user adds anything (ids in the order they are inserted).
// Totals are the decimal figures the program shows; compare them through fmt_eur.
namespace demo {
struct Klant {
    int id;
    QString naam;
    QString stad;
    QString email;
};
inline const Klant TECH_SOLUTIONS{1, "Tech Solutions BV", "Amsterdam", "info@techsolutions.example.com"};
inline const Klant KORENBLOEM{2, "Bakkerij De Korenbloem", "Utrecht", "info@korenbloem.example.com"};
inline const Klant RIVIERZICHT{3, "Studio Rivierzicht Architecten", "Rotterdam",
                               "info@rivierzicht.example.com"};

struct Factuur {
    int id;
    QString nummer;
    QString datum;
    QString type;
    QString status;
    QString relatie; // the customer's name, or the supplier text of a purchase
    double netto;
    double btw;
    double bruto;
};
inline const Factuur F2024_001{1,      "F2024-001", "2024-01-15", "verkoop", "betaald", TECH_SOLUTIONS.naam,
                               1200.0, 252.0,       1452.0};
// The only open invoice: three months of hosting and an SEO job.
inline const Factuur F2024_002{2,     "F2024-002", "2024-02-01", "verkoop", "openstaand", KORENBLOEM.naam,
                               725.0, 152.25,      877.25};
inline const Factuur F2024_003{3,     "F2024-003", "2024-03-10", "verkoop", "betaald", RIVIERZICHT.naam,
                               760.0, 159.6,       919.6};
inline const Factuur INK_001{4,    "INK-001", "2024-01-10", "inkoop", "betaald", "Staples BV",
                             85.0, 17.85,     102.85};
inline const Factuur INK_002{5, "INK-002", "2024-02-05", "inkoop", "betaald", "KPN", 45.0, 9.45, 54.45};
inline const QList<Factuur> FACTUREN{F2024_001, F2024_002, F2024_003, INK_001, INK_002};

inline constexpr int KLANTEN = 3;
inline constexpr int PRODUCTEN = 5;
inline constexpr int FACTUUR_REGELS = 6;
inline constexpr int REKENINGEN = 19; // the chart of accounts, which comes back when emptied

// The numbers the next documents get while today is in 2024.
inline const QString VOLGENDE_VERKOOP = "F2024-004";
inline const QString VOLGENDE_INKOOP = "INK-003";
} // namespace demo
