// Every reader of outside files on a 10 MB file of its worst shape: each must finish within 2 seconds
// and use at most 5 times the file's size plus 50 MB beyond what the process held before it started.
// Each run is a child process of its own; its peak is its high-water mark, reset as it starts
// (/proc/self/clear_refs). A run that is not done after 20 seconds is stopped and reported.
#include "bank/bank_import.h"
#include "core/json_lezen.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/factuur_layout.h"
#include "purchases/pdf_herkenning.h"
#include "purchases/ubl_import.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <csignal>
#include <functional>
#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;
constexpr qsizetype GROOTTE = 10 * MB;

// Resident and peak resident memory of this process in MB.
double status_mb(const char* veld) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& regel : f.readAll().split('\n'))
        if (regel.startsWith(veld))
            return regel.mid(int(qstrlen(veld))).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

void reset_piek() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Repeats `stuk` until the text is `GROOTTE` long, between a head and a tail.
QByteArray herhaal(const QByteArray& kop, const QByteArray& stuk, const QByteArray& staart) {
    QByteArray out = kop;
    out.reserve(GROOTTE + stuk.size() + staart.size());
    while (out.size() + stuk.size() + staart.size() <= GROOTTE)
        out += stuk;
    return out + staart;
}

// Gives up on a reader after this long, so a reader that is still quadratic cannot hold up bench/run.
constexpr int OPGEVEN_SECONDEN = 20;

struct Meting {
    double seconden = 0, piek_mb = 0;
    bool gelezen = true; // the reader gave what the shape should give
};

// Runs the reader in a child process of its own, so its peak memory is its own, and stops it when it
// takes far too long. Nothing when it did not finish.
std::optional<Meting> in_kind(const std::function<bool()>& lees) {
    int buis[2];
    if (pipe(buis) != 0) return std::nullopt;
    const pid_t kind = fork();
    if (kind == 0) {
        close(buis[0]);
        malloc_trim(0); // memory freed earlier but still resident would hide what the reader takes
        reset_piek();
        const double voor = status_mb("VmRSS:");
        QElapsedTimer t;
        t.start();
        const bool gelezen = lees();
        const Meting m{t.nsecsElapsed() / 1e9, status_mb("VmHWM:") - voor, gelezen};
        const ssize_t geschreven = write(buis[1], &m, sizeof m);
        _exit(geschreven == sizeof m ? 0 : 1);
    }
    close(buis[1]);
    std::optional<Meting> uit;
    pollfd p{buis[0], POLLIN, 0};
    Meting m;
    if (kind > 0 && poll(&p, 1, OPGEVEN_SECONDEN * 1000) == 1 && read(buis[0], &m, sizeof m) == sizeof m)
        uit = m;
    if (kind > 0) {
        if (!uit) kill(kind, SIGKILL);
        waitpid(kind, nullptr, 0);
    }
    close(buis[0]);
    return uit;
}

// Runs the reader on the file and reports its time and the memory it took past what the process held
// before.
void meet(benchmark::State& state, const QByteArray& inhoud, const QString& naam,
          const std::function<bool(const QString&)>& lees) {
    TestEnv env(false);
    const QString pad = env.path(naam);
    write_file(pad, inhoud);
    const double bestand = double(inhoud.size()) / MB, grens = 5 * bestand + 50;
    Meting slechtste;
    bool afgebroken = false, gelezen = true;
    for (auto _ : state) {
        const std::optional<Meting> m = in_kind([&] { return lees(pad); });
        if (!m) {
            afgebroken = true;
            state.SetIterationTime(OPGEVEN_SECONDEN);
            continue;
        }
        state.SetIterationTime(m->seconden);
        gelezen = gelezen && m->gelezen;
        slechtste.seconden = std::max(slechtste.seconden, m->seconden);
        slechtste.piek_mb = std::max(slechtste.piek_mb, m->piek_mb);
    }
    state.counters["bestand_MB"] = bestand;
    state.counters["piek_MB"] = slechtste.piek_mb;
    state.counters["grens_MB"] = grens;
    const QByteArray cijfers =
        QStringLiteral(" (%1 s, %2 MB)").arg(slechtste.seconden).arg(slechtste.piek_mb).toUtf8();
    static QByteArray fout; // Google Benchmark keeps the pointer
    if (afgebroken)
        fout = QByteArray("afgebroken na ") + QByteArray::number(OPGEVEN_SECONDEN) + " seconden";
    else if (!gelezen)
        fout = "de lezer gaf niet wat het bestand hoort te geven";
    else if (slechtste.piek_mb > grens)
        fout = "meer geheugen dan 5 x het bestand + 50 MB" + cijfers;
    else if (slechtste.seconden > 2)
        fout = "langer dan 2 seconden" + cijfers;
    else
        return;
    state.SkipWithError(fout.constData());
}

void BM_BankCsvLegeRegels(benchmark::State& state) {
    const QByteArray kop =
        "\"Datum\";\"Naam / Omschrijving\";\"Rekening\";\"Tegenrekening\";\"Code\";\"Af Bij\";"
        "\"Bedrag (EUR)\";\"Mutatiesoort\";\"Mededelingen\"\r\n";
    meet(state, herhaal(kop, QByteArray(state.range(0), ';') + "\r\n", ""), "ing.csv", [](const QString& p) {
        benchmark::DoNotOptimize(lees_bankbestand(p, QStringLiteral("ING")));
        return true;
    });
}
BENCHMARK(BM_BankCsvLegeRegels)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Camt053Diep(benchmark::State& state) {
    const QByteArray kop =
        "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
        "<BkToCstmrStmt><Stmt>";
    const QByteArray staart = "</Stmt></BkToCstmrStmt></Document>";
    QByteArray open, dicht;
    while (open.size() + dicht.size() + kop.size() + staart.size() + 7 <= GROOTTE) {
        open += "<a>";
        dicht += "</a>";
    }
    meet(state, kop + open + dicht + staart, "camt.xml", [](const QString& p) {
        benchmark::DoNotOptimize(lees_bankbestand(p, CAMT053));
        return true;
    });
}
BENCHMARK(BM_Camt053Diep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Mt940VeleRegels(benchmark::State& state) {
    const QByteArray kop = ":20:STARTUMS\r\n:25:NL20INGB0001234567\r\n:28C:1\r\n:60F:C240101EUR0,00\r\n";
    const QByteArray stuk = ":61:2401020102C1,00NTRFNONREF\r\n:86:/EREF/F1/IREF/X/REMI/Factuur F1\r\n";
    meet(state, herhaal(kop, stuk, ":62F:C240102EUR0,00\r\n-\r\n"), "afschrift.sta", [](const QString& p) {
        benchmark::DoNotOptimize(lees_bankbestand(p, MT940));
        return true;
    });
}
BENCHMARK(BM_Mt940VeleRegels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const QByteArray UBL_KOP =
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
    "<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>L</cbc:Name>"
    "</cac:PartyName></cac:Party></cac:AccountingSupplierParty>";

// Lines of every VAT percentage there is: a rate table searched per line grows with the file.
void BM_UblVeleTarieven(benchmark::State& state) {
    QByteArray xml = UBL_KOP;
    for (int i = 0; xml.size() < GROOTTE - 300; ++i)
        xml +=
            "<cac:InvoiceLine><cbc:InvoicedQuantity>1</cbc:InvoicedQuantity><cac:Item><cbc:Name>R</cbc:Name>"
            "<cac:ClassifiedTaxCategory><cbc:Percent>" +
            QByteArray::number(i * 0.0001, 'f', 4) +
            "</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount>1.00"
            "</cbc:PriceAmount></cac:Price></cac:InvoiceLine>";
    meet(state, xml + "</Invoice>", "ubl.xml", [](const QString& p) {
        const UblLeesResultaat r = lees_ubl_bestand(p);
        if (r.factuur) benchmark::DoNotOptimize(ubl_boeking(*r.factuur));
        return r.factuur.has_value();
    });
}
BENCHMARK(BM_UblVeleTarieven)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Nesting just within the limit, over and over: the element path at its longest for every element.
void BM_UblDiep(benchmark::State& state) {
    QByteArray open, dicht;
    for (int i = 0; i < 99; ++i) {
        open += "<cac:AdditionalDocumentReference>";
        dicht += "</cac:AdditionalDocumentReference>";
    }
    meet(state, herhaal(UBL_KOP, open + dicht, "</Invoice>"), "diep.xml",
         [](const QString& p) { return lees_ubl_bestand(p).factuur.has_value(); });
}
BENCHMARK(BM_UblDiep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A hand-made PDF of one page: `content` in Helvetica as /F1.
QByteArray pdf_met(const QByteArray& content) {
    const QList<QByteArray> objects{
        "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>",
        "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"};
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    return out + "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
}

// One-point blocks that are all labels, as many as the character limit lets through, each with its
// own position; the rest of the 10 MB is white space between the operators.
void BM_PdfLabels(benchmark::State& state) {
    const char* labels[] = {"Totaal", "btw bedrag", "Factuurnummer:", "Factuurdatum"};
    const PdfGrenzen grenzen;
    QList<QByteArray> ops;
    qint64 tekens = 0;
    for (int i = 0; tekens + 14 < grenzen.tekens; ++i) {
        ops << "BT /F1 1 Tf " + QByteArray::number(40 + (i % 500)) + " " +
                   QByteArray::number(800 - (i % 600)) + " Td (" + labels[i % 4] + ") Tj ET";
        tekens += qstrlen(labels[i % 4]);
    }
    const QByteArray tussen(GROOTTE / ops.size() - 40, ' ');
    QByteArray content;
    for (const QByteArray& op : ops)
        content += op + tussen + "\n";
    meet(state, pdf_met(content), "labels.pdf", [](const QString& p) {
        QFile f(p);
        const std::optional<PdfTekst> t =
            f.open(QIODevice::ReadOnly) ? lees_pdf_tekst(f.readAll()) : std::nullopt;
        if (!t || t->blokken.size() < 10000) return false; // the labels must reach the rules
        benchmark::DoNotOptimize(parse_invoice_pdf(*t));
        return true;
    });
}
BENCHMARK(BM_PdfLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Ten thousand settings, the most a file may hold, with long accented values.
void BM_InstellingenVol(benchmark::State& state) {
    const QByteArray waarde = QByteArray(500, 'x') + QByteArray("\\u00e9").repeated(80);
    QByteArray json = "{";
    for (int i = 0; i < JSON_MAX_SLEUTELS - 1 && json.size() < GROOTTE - 2000; ++i)
        json += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":\"" + waarde + "\"";
    const QByteArray rest(std::max<qsizetype>(0, GROOTTE - json.size() - 20), 'y');
    json += ",\"lang\":\"" + rest + "\"}";
    meet(state, json, "velmora_settings.json", [](const QString& p) {
        QFile::remove(settings_file());
        QFile::copy(p, settings_file());
        return load_settings().contains(QStringLiteral("lang"));
    });
}
BENCHMARK(BM_InstellingenVol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// As many blocks of six keys as the key limit lets through, with long texts.
void BM_OpmaakVol(benchmark::State& state) {
    const int blokken = JSON_MAX_SLEUTELS / 6;
    const QByteArray tekst(GROOTTE / blokken - 80, 't');
    QByteArray json = "[";
    for (int i = 0; i < blokken; ++i)
        json += (i ? ",{\"id\":\"b" : "{\"id\":\"b") + QByteArray::number(i) +
                "\",\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"tekst\":\"" + tekst + "\"}";
    json += "]";
    meet(state, json, "factuur_layout.json", [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) && lees_layout(f.readAll()).has_value();
    });
}
BENCHMARK(BM_OpmaakVol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
