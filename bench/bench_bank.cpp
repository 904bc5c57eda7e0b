// The bank pages at the size of a busy year: a 5,000-line statement imported through the page, and the
// automatic run over 5,000 unprocessed lines against 500 open invoices.
#include "bank/ui/bank_reconciliate_page.h"
#include "bank/ui/bankimport_page.h"
#include "core/db.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// The bank's newer export: semicolons, quoted, the reference in Mededelingen.
QByteArray ing_bestand(int regels) {
    QByteArray out =
        "\"Datum\";\"Naam / Omschrijving\";\"Rekening\";\"Tegenrekening\";\"Code\";\"Af Bij\";\"Bedrag "
        "(EUR)\";\"Mutatiesoort\";\"Mededelingen\";\"Saldo na mutatie\";\"Tag\"\r\n";
    for (int i = 0; i < regels; ++i) {
        const QDate d = QDate(2024, 1, 1).addDays(i % 366);
        out += QStringLiteral(
                   "\"%1\";\"Tegenpartij %2\";\"NL20INGB0001234567\";\"NL69INGB0123456789\";\"OV\";\"%3\";"
                   "\"%4,%5\";\"Overschrijving\";\"Omschrijving: F2024-%2 IBAN: NL69INGB0123456789\";"
                   "\"1000,00\";\"\"\r\n")
                   .arg(d.toString("yyyyMMdd"))
                   .arg(i)
                   .arg(i % 3 ? "Bij" : "Af")
                   .arg(5 + i % 2000)
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    return out;
}

void BM_ImportIngFile5000(benchmark::State& state) {
    TestEnv env;
    const QString pad = env.path("ing.csv");
    write_file(pad, ing_bestand(5000));
    BankimportPage page;
    page.resize(1060, 720);
    page.show();
    for (auto _ : state) {
        env.prompts().answer(pad);
        page._import_csv();
        QApplication::processEvents();
    }
    if (!page.lbl_status->text().startsWith(QStringLiteral("✓ 5000 regels")))
        state.SkipWithError("import failed");
}
BENCHMARK(BM_ImportIngFile5000)->Unit(benchmark::kMillisecond);

// 500 open invoices (half sales, half purchases) and 5,000 unprocessed lines: a tenth names an invoice,
// a tenth pays an invoice's amount, the rest matches nothing.
void vul_reconciliatie(Db& db) {
    Transaction tx(db);
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
    QList<double> bruto;
    for (int i = 0; i < 500; ++i) {
        const bool verkoop = i % 2 == 0;
        const qint64 id = db.insert(
            "INSERT INTO facturen (nummer, datum, type, status) VALUES (?, '2024-10-01', ?, 'openstaand')",
            {QStringLiteral("%1-%2").arg(verkoop ? "F2024" : "INK").arg(i, 4, 10, QLatin1Char('0')),
             verkoop ? "verkoop" : "inkoop"});
        const double prijs = 50 + i * 3.25;
        for (int l = 0; l < 1 + i % 3; ++l)
            db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
                    "VALUES (?, 'Werk', 1, ?, '21%')",
                    {id, prijs});
        bruto << (1 + i % 3) * prijs * 1.21;
    }
    for (int i = 0; i < 5000; ++i) {
        // Every invoice is named by one line and paid by the amount of another.
        const int f = (i / 10 + (i % 10 == 1 ? 1 : 0)) % 500;
        const double teken = f % 2 == 0 ? 1 : -1;
        QString tekst = QStringLiteral("Betaling %1 omschrijving van de tegenpartij").arg(i);
        double bedrag = teken * (7 + i * 0.37);
        if (i % 10 == 0)
            tekst = QStringLiteral("Factuur %1-%2 dank u")
                        .arg(f % 2 == 0 ? "F2024" : "INK")
                        .arg(f, 4, 10, QLatin1Char('0'));
        else if (i % 10 == 1)
            bedrag = teken * bruto[f];
        db.exec("INSERT INTO bankimport (datum, omschrijving, bedrag, type, verwerkt) VALUES (?,?,?,?,0)",
                {QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate), tekst, bedrag,
                 bedrag > 0 ? "inkomst" : "uitgave"});
    }
    tx.commit();
}

void BM_AutoMatch5000Against500(benchmark::State& state) {
    TestEnv env;
    {
        Db db = get_db();
        vul_reconciliatie(db);
    }
    BankReconciliatePage page;
    page.resize(1060, 720);
    page.show();
    page.refresh();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Db db = get_db();
            db.exec("UPDATE bankimport SET verwerkt = 0, gekoppeld_id = NULL, gekoppeld_type = NULL");
            db.exec("UPDATE facturen SET status = 'openstaand'");
        }
        env.prompts().clear();
        state.ResumeTiming();
        page._auto_match();
        QApplication::processEvents();
    }
    if (!env.prompts().last().text.endsWith(QStringLiteral("koppeling(en) gemaakt.")))
        state.SkipWithError("run failed");
    state.counters["koppelingen"] = env.prompts().last().text.section(' ', 0, 0).toDouble();
}
BENCHMARK(BM_AutoMatch5000Against500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
