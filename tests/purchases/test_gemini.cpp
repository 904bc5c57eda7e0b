// The AI reader against a local HTTPS stand-in of the service: the request as sent, the answers and
// their errors, time-out and certificate checks; and the reading of answer texts on its own.
#include "purchases/gemini_extractie.h"
#include "support/gemini_server.h"
#include "support/invoice_pdfs.h"
#include "support/test_certificates.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include "core/outside.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// The instruction as the service must receive it, written out here on its own.
const QStringList INSTRUCTIE_REGELS{
    "Dit is een inkoopfactuur. Geef ALLEEN een geldig JSON object terug, geen uitleg, geen markdown.",
    "Formaat:",
    "{",
    "  \"factuurnr\": \"...\",",
    "  \"datum\": \"DD-MM-YYYY\",",
    "  \"leverancier\": \"...\",",
    "  \"subtotaal\": 0.00,",
    "  \"btw\": 0.00,",
    "  \"totaal\": 0.00,",
    "  \"regels\": [",
    "    {\"omschrijving\": \"...\", \"aantal\": 1.0, \"prijs_excl\": 0.00, \"btw_pct\": 21}",
    "  ]",
    "}",
    "Regels: prijs_excl is altijd EXCLUSIEF BTW per eenheid. btw_pct is 0, 9 of 21.",
    "Als de factuur prijzen inclusief BTW toont, reken dan terug: prijs_excl = prijs_incl / (1 + "
    "btw_pct/100).",
    "subtotaal en totaal: subtotaal is excl. BTW, totaal is incl. BTW.",
    "Sla totaalrijen (subtotaal/BTW/totaal/te betalen) NIET op als factuurregel.",
    "Alleen JSON, geen tekst ervoor of erna.",
};

QString num(const std::optional<double>& v) {
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QStringLiteral("-");
}
QString text(const std::optional<QString>& v) {
    return v ? *v : QStringLiteral("-");
}

// subtotaal|btw|totaal|validated|factuurnr|datum|leverancier|lines, or "fout"
QString describe(const std::optional<FactuurExtractie>& r) {
    if (!r) return QStringLiteral("null");
    if (r->is_fout()) return QStringLiteral("fout");
    QStringList lines;
    for (const Regel& g : r->regels)
        lines << QStringLiteral("%1 %2x%3 %4").arg(g.omschrijving, num(g.aantal), num(g.prijs), g.btw_tarief);
    return QStringList{
        num(r->subtotaal),  num(r->btw),    num(r->totaal),       r->validated ? "true" : "false",
        text(r->factuurnr), text(r->datum), text(r->leverancier), lines.join("; ")}
        .join('|');
}

// A service answer whose first candidate's first part holds `inner`.
QByteArray answer(const QString& inner) {
    const QJsonObject part{{"text", inner}};
    const QJsonObject content{{"parts", QJsonArray{part}}};
    return QJsonDocument(QJsonObject{{"candidates", QJsonArray{QJsonObject{{"content", content}}}}}).toJson();
}

QStringList keys(const nlohmann::ordered_json& obj) {
    QStringList out;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

const QString GOED = QStringLiteral("100|21|121|true|GM-2024-7|05-03-2024|Acme Trade|"
                                    "Schroeven 4x12.5 21%; Bezorging 1x0 21%; Handboek 1x50 9%");

} // namespace

class TestGemini : public QObject {
    Q_OBJECT
    std::unique_ptr<GeminiServer> server_;
    QTemporaryDir dir_;
    QString pdf_path_;
    QByteArray pdf_;

private slots:
    void initTestCase() {
        server_ = std::make_unique<GeminiServer>();
        QVERIFY2(server_->error().isEmpty(), qPrintable(server_->error()));
        pdf_path_ = dir_.filePath("inkoop.pdf");
        invoice_pdfs::write(pdf_path_, {{60, 500, "Totaal incl. BTW 121,00"}});
        pdf_ = read_file(pdf_path_);
        QVERIFY(!pdf_.isEmpty());
    }
    void cleanupTestCase() { server_.reset(); }
    void init() {
        server_->clear();
        server_->use();
    }

    void sends_the_request() {
        const QString key = "AIza-test-sleutel-0123456789";
        QCOMPARE(describe(parse_invoice_gemini(pdf_, "  " + key + " \n")), GOED);
        const QList<QJsonObject> reqs = server_->requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0]["path"].toString(), GeminiServer::path()); // no query: the key is not in the address
        const QJsonObject headers = reqs[0]["headers"].toObject();
        QCOMPARE(headers["x-goog-api-key"].toString(), key);
        QCOMPARE(headers["content-type"].toString(), QString("application/json"));
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key() != "x-goog-api-key")
                QVERIFY2(!it.value().toString().contains(key), qPrintable(it.key()));
        const QString body = reqs[0]["body"].toString();
        QVERIFY(!body.contains(key));

        const auto doc = nlohmann::ordered_json::parse(body.toStdString());
        QCOMPARE(keys(doc), QStringList{"contents"});
        QCOMPARE(doc["contents"].size(), size_t(1));
        const auto& content = doc["contents"][0];
        QCOMPARE(keys(content), QStringList{"parts"});
        QCOMPARE(content["parts"].size(), size_t(2));
        const auto& document = content["parts"][0];
        const auto& instruction = content["parts"][1];
        QCOMPARE(keys(document), QStringList{"inline_data"});
        QCOMPARE(keys(document["inline_data"]), QStringList({"mime_type", "data"}));
        QCOMPARE(QString::fromStdString(document["inline_data"]["mime_type"]), QString("application/pdf"));
        const QByteArray data = QByteArray::fromStdString(document["inline_data"]["data"]);
        QVERIFY(!data.contains('\n') && !data.contains('-') && !data.contains('_') && data.size() % 4 == 0);
        const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        QCOMPARE(*decoded, pdf_);
        QCOMPARE(keys(instruction), QStringList{"text"});
        QCOMPARE(QString::fromStdString(instruction["text"]), INSTRUCTIE_REGELS.join('\n'));
    }

    void no_key_sends_nothing_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << " \t\n ";
    }
    void no_key_sends_nothing() {
        QFETCH(QString, key);
        QVERIFY(!parse_invoice_gemini(pdf_, key));
        QVERIFY(server_->requests().isEmpty());
    }

    void key_and_file_from_the_settings() {
        TestEnv env;
        QVERIFY(!parse_invoice_gemini(pdf_path_)); // no key set
        set_settings({{"gemini_api_key", " fenced "}});
        QVERIFY(!parse_invoice_gemini(dir_.filePath("bestaat-niet.pdf")));
        QVERIFY(server_->requests().isEmpty());
        QCOMPARE(describe(parse_invoice_gemini(pdf_path_)), GOED);
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->requests()[0]["headers"].toObject()["x-goog-api-key"].toString(),
                 QString("fenced"));
    }

    // A line break in the key would start a header of its own.
    void key_with_a_line_break_is_refused() {
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, "goed\r\nX-Extra: 1");
        QVERIFY(r && r->is_fout());
        QVERIFY(server_->requests().isEmpty());
    }

    void answers_of_the_service_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expect");
        QTest::newRow("good") << "goed" << GOED;
        QTest::newRow("fenced json") << "fenced" << GOED;
        QTest::newRow("0 % invoice validates") << "nul"
                                               << "100|-|100|true|EU-1|-|-|";
        QTest::newRow("total 0") << "leeg"
                                 << "-|-|-|false|-|-|-|";
        QTest::newRow("no candidates") << "geen_candidates"
                                       << "fout";
        QTest::newRow("text that is no JSON") << "geen_json"
                                              << "fout";
        QTest::newRow("amount with a decimal comma") << "komma"
                                                     << "fout";
    }
    void answers_of_the_service() {
        QFETCH(QString, key);
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, key);
        QTEST(describe(r), "expect");
        if (r->is_fout()) QVERIFY(!r->fout->isEmpty());
        if (key == "komma")
            QVERIFY2(r->fout->contains("totaal") && r->fout->contains("121,00"), qPrintable(*r->fout));
    }

    void http_error_gives_status_and_start_of_body() {
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, "http400");
        QVERIFY(r && r->is_fout());
        const QList<uint> body = server_->requests().value(0)["answer"].toString().toUcs4();
        QVERIFY(body.size() > 200);
        // 200 characters, not 200 UTF-16 units: the body holds characters outside the BMP.
        QCOMPARE(*r->fout,
                 "HTTP 400: " + QString::fromUcs4(reinterpret_cast<const char32_t*>(body.data()), 200));
        QVERIFY(!r->subtotaal && !r->totaal && r->regels.isEmpty());
    }

    void trickling_server_is_cut_off_at_the_deadline() {
        // The deadline covers the whole exchange, so a server that keeps sending a byte a second is
        // cut off all the same; a short deadline shows it without waiting the real 30 s.
        outside::set_deadline_for_tests("gemini", 2000);
        QElapsedTimer t;
        t.start();
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, "druppel");
        const qint64 ms = t.elapsed();
        outside::set_deadline_for_tests("gemini", 0);
        QVERIFY(r && r->is_fout());
        QVERIFY2(r->fout->contains("timed out", Qt::CaseInsensitive), qPrintable(*r->fout));
        QVERIFY2(ms >= 1900 && ms < 5000, qPrintable(QString::number(ms)));
    }

    void certificate_of_another_ca_fails() {
        server_->use(test_certificates::other_ca_file());
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, "goed");
        QVERIFY(r && r->is_fout() && !r->fout->isEmpty());
        QVERIFY(server_->requests().isEmpty());
    }

    void no_connection_fails() {
        outside::set_endpoint_for_tests("gemini", "https://127.0.0.1:1" + GeminiServer::path());
        const std::optional<FactuurExtractie> r = parse_invoice_gemini(pdf_, "goed");
        QVERIFY(r && r->is_fout() && !r->fout->isEmpty());
    }

    void reads_the_answer_text_data() {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("expect");
        QTest::newRow("numbers as texts with a decimal point")
            << R"({"subtotaal": "100.00", "btw": " 21 ", "totaal": "1.21e2"})"
            << "100|21|121|true|-|-|-|";
        QTest::newRow("ten cents off") << R"({"subtotaal": 100, "btw": 21.1, "totaal": 121})"
                                       << "100|21.1|121|false|-|-|-|";
        QTest::newRow("negative total: no invoice the editor books")
            << R"({"subtotaal": -100, "btw": -21, "totaal": -121})"
            << "fout";
        QTest::newRow("decimal comma") << R"({"subtotaal": "100,00", "totaal": 121})"
                                       << "fout";
        QTest::newRow("infinite text") << R"({"totaal": "Infinity"})"
                                       << "fout";
        QTest::newRow("overflowing number") << R"({"totaal": 1e999})"
                                            << "fout";
        QTest::newRow("true as amount") << R"({"totaal": true})"
                                        << "fout";
        QTest::newRow("numbers where texts are asked")
            << R"({"factuurnr": 2024, "datum": 20240305.0, "leverancier": 12.5, "totaal": 5})"
            << "-|-|5|false|2024|20240305|12.5|";
        QTest::newRow("blank texts are null")
            << R"({"factuurnr": "  ", "leverancier": "", "datum": null, "totaal": 5})"
            << "-|-|5|false|-|-|-|";
        QTest::newRow("lines: defaults, cut rates, failed ones skipped")
            << R"({"totaal": 5, "regels": [
                   {"omschrijving": " Hout ", "aantal": 0, "prijs_excl": "2.50", "btw_pct": 9.7},
                   {"omschrijving": "Verf"},
                   {"omschrijving": "Lijm", "btw_pct": null, "prijs_excl": 1},
                   {"omschrijving": "Tape", "btw_pct": -0.5, "aantal": 2},
                   {"omschrijving": "Kwast", "prijs_excl": "1,5"},
                   {"omschrijving": ["lijst"]},
                   "los",
                   {"omschrijving": 7, "btw_pct": 0}]})"
            << "-|-|5|false|-|-|-|Hout 1x2.5 9%; Verf 1x0 21%; Lijm 1x1 21%; Tape 2x0 0%; 7 1x0 0%";
        QTest::newRow("quantity 1e308 x price 1e308")
            << R"({"subtotaal": 1e308, "totaal": 1e308, "regels": [{"omschrijving": "X", "aantal": 1e308,
                   "prijs_excl": 1e308}]})"
            << "fout";
        QTest::newRow("quantity beyond the editor") << R"({"totaal": 5, "regels": [{"omschrijving": "X",
                   "aantal": 10000, "prijs_excl": 1}]})"
                                                    << "fout";
        QTest::newRow("negative quantity") << R"({"totaal": 5, "regels": [{"omschrijving": "X",
                   "aantal": -1, "prijs_excl": 1}]})"
                                           << "fout";
        QTest::newRow("discount line") << R"({"totaal": 5, "regels": [{"omschrijving": "Korting",
                   "prijs_excl": -1}]})"
                                       << "fout";
        QTest::newRow("price beyond the editor") << R"({"totaal": 5, "regels": [{"omschrijving": "X",
                   "prijs_excl": 1000000}]})"
                                                 << "fout";
        QTest::newRow("total beyond one line") << R"({"totaal": 1e20})"
                                               << "fout";
        QTest::newRow("lines that do not make the subtotal")
            << R"({"subtotaal": 100, "btw": 21, "totaal": 121, "regels": [{"omschrijving": "X",
                   "aantal": 2, "prijs_excl": 45}]})"
            << "fout";
        QTest::newRow("lines nine cents off the subtotal")
            << R"({"subtotaal": 100, "btw": 21, "totaal": 121, "regels": [{"omschrijving": "X",
                   "aantal": 3, "prijs_excl": 33.3033}]})"
            << "100|21|121|true|-|-|-|X 3x33.3033 21%";
        QTest::newRow("lines that are no list") << R"({"totaal": 5, "regels": {"omschrijving": "x"}})"
                                                << "-|-|5|false|-|-|-|";
        QTest::newRow("fences without a language") << "```\n{\"totaal\": 5}\n```"
                                                   << "-|-|5|false|-|-|-|";
        QTest::newRow("a list, not an object") << "[{\"totaal\": 5}]"
                                               << "fout";
        QTest::newRow("text after the object") << "{\"totaal\": 5} Succes!"
                                               << "fout";
    }
    void reads_the_answer_text() {
        QFETCH(QString, inner);
        QTEST(describe(gemini_lees_antwoord(answer(inner))), "expect");
    }

    void answer_without_text_is_an_error_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>");
        QTest::newRow("empty candidates") << QByteArray(R"({"candidates": []})");
        QTest::newRow("no parts") << QByteArray(R"({"candidates": [{"content": {"role": "model"}}]})");
        QTest::newRow("text no string")
            << QByteArray(R"({"candidates": [{"content": {"parts": [{"text": 5}]}}]})");
        QTest::newRow("deep nesting") << QByteArray(100000, '[') + QByteArray(100000, ']');
    }
    void answer_without_text_is_an_error() {
        QFETCH(QByteArray, body);
        const FactuurExtractie r = gemini_lees_antwoord(body);
        QVERIFY(r.is_fout() && !r.fout->isEmpty());
    }
};

QTEST_MAIN(TestGemini)
#include "test_gemini.moc"
