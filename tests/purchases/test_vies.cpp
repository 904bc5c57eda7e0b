#include "core/outside.h"
#include "purchases/ui/leverancier_dialog.h"
#include "purchases/vies.h"
#include "sales/klanten_store.h"
#include "sales/ui/klant_dialog.h"
#include "support/https_stub.h"
#include "support/test_certificates.h"
#include "support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString PATH = QStringLiteral("/taxation_customs/vies/services/checkVatService");
const QString VIES_NS = QStringLiteral("urn:ec.europa.eu:taxud:vies:services:checkVat:types");

} // namespace

class TestVies : public QObject {
    Q_OBJECT
    std::unique_ptr<HttpsStub> server_;

    QList<QJsonObject> requests() const { return server_->requests(); }

    // Points the check at the stub and trusts the test CA, as tests may; users never get either.
    void use_stub(bool trust = true) {
        server_->use();
        if (!trust) outside::set_test_ca_bundle({});
    }

private slots:
    void initTestCase() {
        server_ = std::make_unique<HttpsStub>("vies_stub.py", "vies", PATH);
        QVERIFY2(server_->error().isEmpty(), qPrintable(server_->error()));
    }

    void cleanupTestCase() { server_.reset(); }

    void init() { server_->clear(); }

    void normalises_input_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("dots hyphen lower case") << "nl 123.456.789-b01"
                                                << "NL123456789B01";
        QTest::newRow("surrounding spaces") << "  be 012.345.678.9 "
                                            << "BE0123456789";
        QTest::newRow("tab inside stays") << "NL\t12"
                                          << "NL\t12";
    }
    void normalises_input() {
        QFETCH(QString, input);
        QFETCH(QString, normalised);
        QCOMPARE(vies_normalise(input), normalised);
    }

    void request_is_soap_with_escaped_text() {
        const QByteArray body = vies_request_body("NL", "1<2&\"3'>");
        QVERIFY(body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QXmlStreamReader xml(body);
        QStringList path;
        QString country, number;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            path << xml.namespaceUri().toString() + "|" + xml.name().toString();
            if (xml.name() == QLatin1String("countryCode")) country = xml.readElementText();
            if (xml.name() == QLatin1String("vatNumber")) number = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QString soap = "http://schemas.xmlsoap.org/soap/envelope/";
        QCOMPARE(path, QStringList({soap + "|Envelope", soap + "|Body", VIES_NS + "|checkVat",
                                    VIES_NS + "|countryCode", VIES_NS + "|vatNumber"}));
        QCOMPARE(country, QString("NL"));
        QCOMPARE(number, QString("1<2&\"3'>"));
        QVERIFY(body.contains("xmlns:soapenv=") && body.contains("xmlns:urn="));
    }

    void reads_answers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("message");
        const QByteArray ns = VIES_NS.toUtf8();
        QTest::newRow("valid, other prefix, nested deep")
            << "<a:E xmlns:a='x'><a:B><r:checkVatResponse xmlns:r='" + ns +
                   "'><r:valid>true</r:valid><r:name>N &amp; Co</r:name></r:checkVatResponse></a:B></a:E>"
            << true << "N & Co"
            << "";
        QTest::newRow("valid with spaces is not valid")
            << "<r:checkVatResponse xmlns:r='" + ns + "'><r:valid> true</r:valid></r:checkVatResponse>"
            << false << ""
            << "BTW-nummer niet geldig of niet gevonden in VIES.";
        QTest::newRow("valid in another namespace ignored")
            << "<r:checkVatResponse xmlns:r='" + ns +
                   "'><valid xmlns='urn:x'>true</valid></r:checkVatResponse>"
            << false << ""
            << "BTW-nummer niet geldig of niet gevonden in VIES.";
        QTest::newRow("valid deeper than a child ignored")
            << "<r:checkVatResponse xmlns:r='" + ns +
                   "'><r:x><r:valid>true</r:valid></r:x></r:checkVatResponse>"
            << false << ""
            << "BTW-nummer niet geldig of niet gevonden in VIES.";
        QTest::newRow("response in wrong namespace")
            << QByteArray("<checkVatResponse xmlns='urn:x'><valid>true</valid></checkVatResponse>") << false
            << ""
            << "Onverwacht antwoord van VIES.";
        QTest::newRow("empty body") << QByteArray() << false << ""
                                    << "VIES fout: ";
    }
    void reads_answers() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, naam);
        QFETCH(QString, message);
        const ViesResult r = vies_parse_response(body);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.naam, naam);
        QVERIFY2(message.isEmpty() ? r.message.isEmpty() : r.message.startsWith(message),
                 qPrintable(r.message));
        if (message == QLatin1String("VIES fout: ")) QVERIFY(r.message.size() > message.size());
    }

    void splits_address_data() {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("straat");
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("stad");
        QTest::addColumn<bool>("second_line");
        QTest::newRow("postcode without space") << "STRAAT 1\n1234AB PLAATS"
                                                << "STRAAT 1"
                                                << "1234AB"
                                                << "PLAATS" << true;
        QTest::newRow("postcode with space") << "STRAAT 1\n1234 AB PLAATS"
                                             << "STRAAT 1"
                                             << "1234"
                                             << "AB PLAATS" << true;
        QTest::newRow("carriage returns, blank lines, third line")
            << "\r\n  STRAAT 1 \r\n\r\n 1234AB   DEN  HAAG \nNEDERLAND"
            << "STRAAT 1"
            << "1234AB"
            << "DEN HAAG" << true;
        QTest::newRow("one word on the second line") << "STRAAT 1\n1234AB"
                                                     << "STRAAT 1"
                                                     << "1234AB"
                                                     << "" << true;
        QTest::newRow("single line") << "STRAAT 1"
                                     << "STRAAT 1"
                                     << ""
                                     << "" << false;
    }
    void splits_address() {
        QFETCH(QString, adres);
        const ViesAdres a = split_vies_adres(adres);
        QTEST(a.straat, "straat");
        QTEST(a.postcode, "postcode");
        QTEST(a.stad, "stad");
        QTEST(a.has_postcode_line, "second_line");
    }

    void too_short_sends_nothing() {
        use_stub();
        const ViesResult r = vies_check(" nl-1 ");
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString("BTW-nummer te kort."));
        QVERIFY(requests().isEmpty());
        QVERIFY(!vies_check("NL12").ok);
        QCOMPARE(requests().size(), 1);
    }

    void sends_the_request() {
        use_stub();
        vies_check("  be 012.345.678.9 ");
        const QList<QJsonObject> reqs = requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0]["path"].toString(), PATH);
        QCOMPARE(reqs[0]["content_type"].toString(), QString("text/xml;charset=UTF-8"));
        QVERIFY(reqs[0]["soapaction"].isString()); // present, with an empty value
        QCOMPARE(reqs[0]["soapaction"].toString(), QString());
        const QString body = reqs[0]["body"].toString();
        QVERIFY(body.contains("countryCode>BE<"));
        QVERIFY(body.contains("vatNumber>0123456789<"));
    }

    void answers_of_the_service_data() {
        QTest::addColumn<QString>("btwnr");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid with address") << "NL111" << true << "VOORBEELD B.V."
                                            << "\nSTRAAT 1\r\n1234 AB PLAATS\n"
                                            << "";
        QTest::newRow("valid without address") << "NL222" << true << "ZONDER ADRES"
                                               << ""
                                               << "";
        QTest::newRow("invalid") << "NL333" << false << ""
                                 << ""
                                 << "BTW-nummer niet geldig of niet gevonden in VIES.";
        QTest::newRow("soap fault with status 500") << "NL500" << false << ""
                                                    << ""
                                                    << "VIES fout: HTTP 500 (INVALID_INPUT)";
        QTest::newRow("not xml") << "NL666" << false << ""
                                 << ""
                                 << "VIES fout: ";
        QTest::newRow("xml without answer") << "NL777" << false << ""
                                            << ""
                                            << "Onverwacht antwoord van VIES.";
    }
    void answers_of_the_service() {
        QFETCH(QString, btwnr);
        QFETCH(QString, message);
        use_stub();
        const ViesResult r = vies_check(btwnr);
        QTEST(r.ok, "ok");
        QTEST(r.naam, "naam");
        QTEST(r.adres, "adres");
        QVERIFY2(message.isEmpty() ? r.message.isEmpty() : r.message.startsWith(message),
                 qPrintable(r.message));
        if (!r.ok) QVERIFY(r.message.size() > 0);
        if (message == QLatin1String("VIES fout: ")) QVERIFY(r.message.size() > message.size());
    }

    void silent_server_times_out() {
        use_stub();
        outside::set_deadline_for_tests("vies", 1500); // the real 8 s need not be waited for
        QElapsedTimer t;
        t.start();
        const ViesResult r = vies_check("NLHANG");
        const qint64 ms = t.elapsed();
        outside::set_deadline_for_tests("vies", 0);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith("VIES fout: "), qPrintable(r.message));
        QVERIFY2(ms >= 1400 && ms < 4000, qPrintable(QString::number(ms)));
    }

    void untrusted_certificate_fails() {
        use_stub(false); // the system's store does not know the test CA
        const ViesResult r = vies_check("NL111");
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith("VIES fout: "), qPrintable(r.message));
        QVERIFY(requests().isEmpty());
    }

    void no_connection_fails() {
        outside::set_endpoint_for_tests("vies", "https://127.0.0.1:1" + PATH);
        const ViesResult r = vies_check("NL111");
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith("VIES fout: ") && r.message.size() > 11, qPrintable(r.message));
    }

    // Both dialogs share the take-over; each is driven once per case.
    void dialog_takes_over_data() {
        QTest::addColumn<bool>("klant");
        QTest::addColumn<QString>("btwnr");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("expect"); // naam|adres|postcode|stad after the check
        QTest::newRow("klant, address")
            << true << "nl111" << true << "VOORBEELD B.V.|STRAAT 1|1234|AB PLAATS";
        QTest::newRow("leverancier, address")
            << false << "nl111" << true << "VOORBEELD B.V.|STRAAT 1|1234|AB PLAATS";
        QTest::newRow("klant, no") << true << "NL111" << false << "Oud|Oudstraat|9999 ZZ|Oudstad";
        QTest::newRow("leverancier, without address")
            << false << "NL222" << true << "ZONDER ADRES|Oudstraat|9999 ZZ|Oudstad";
        QTest::newRow("klant, invalid") << true << "NL333" << true << "Oud|Oudstraat|9999 ZZ|Oudstad";
    }
    void dialog_takes_over() {
        QFETCH(bool, klant);
        QFETCH(QString, btwnr);
        QFETCH(bool, yes);
        QFETCH(QString, expect);
        TestEnv env;
        use_stub();
        env.prompts().answer(yes);
        std::unique_ptr<QDialog> dlg;
        QList<QLineEdit*> fields;
        QLineEdit* btw = nullptr;
        if (klant) {
            auto* k = new KlantDialog(nullptr);
            fields = {k->inp_naam, k->inp_adres, k->inp_postcode, k->inp_stad};
            btw = k->inp_btwnr;
            dlg.reset(k);
        } else {
            auto* l = new LeverancierDialog(nullptr);
            fields = {l->inp_naam, l->inp_adres, l->inp_postcode, l->inp_stad};
            btw = l->inp_btwnr;
            dlg.reset(l);
        }
        const QStringList old{"Oud", "Oudstraat", "9999 ZZ", "Oudstad"};
        for (int i = 0; i < 4; ++i)
            fields[i]->setText(old[i]);
        btw->setText(btwnr);
        if (klant)
            static_cast<KlantDialog*>(dlg.get())->_check_vies();
        else
            static_cast<LeverancierDialog*>(dlg.get())->_check_vies();
        QStringList got;
        for (QLineEdit* f : fields)
            got << f->text();
        QCOMPARE(got.join('|'), expect);
        QCOMPARE(btw->text(), btwnr); // never rewritten with the normalised form
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const prompts::Asked asked = env.prompts().last();
        if (btwnr == QLatin1String("NL333")) {
            QCOMPARE(asked.title, QString("VIES"));
            QCOMPARE(asked.text, QString("BTW-nummer niet geldig of niet gevonden in VIES."));
        } else {
            QCOMPARE(asked.title, QString("VIES — Geldig"));
            const bool with_address = btwnr.endsWith("111");
            const QString naam = with_address ? "VOORBEELD B.V." : "ZONDER ADRES";
            const QString adres = with_address ? "\nSTRAAT 1\r\n1234 AB PLAATS\n" : "";
            QCOMPARE(asked.text, "✓ Geldig BTW-nummer\n\nBedrijf: " + naam + "\nAdres: " + adres +
                                     "\n\nBedrijfsnaam overnemen?");
        }
    }

    // The answer is kept with the customer: when, what and (where given) the service's identifier; a
    // number changed after the check is no longer checked, and a failure to ask records nothing.
    void check_is_kept_with_the_customer() {
        TestEnv env;
        use_stub();
        KlantDialog dlg(nullptr);
        dlg.inp_naam->setText("Klant");
        dlg.inp_btwnr->setText("NL333");
        dlg._check_vies();
        QVERIFY(dlg.lbl_vies->text().contains("ongeldig op 15-06-2024"));
        dlg.inp_btwnr->setText("NL111");
        env.prompts().answer(false); // keep the typed name
        dlg._check_vies();
        dlg._save();
        Klant k = *load_klant(*dlg.saved_id());
        QCOMPARE(k.vies_datum, QString("2024-06-15"));
        QCOMPARE(k.vies_resultaat, QString("geldig"));

        KlantDialog edit(nullptr, k.id);
        QVERIFY(edit.lbl_vies->text().contains("geldig op 15-06-2024"));
        edit.inp_btwnr->setText("NL500"); // the service fails: the old check is for another number
        edit._check_vies();
        QVERIFY(edit.lbl_vies->text().contains("nog niet gecontroleerd"));
        edit._save();
        k = *load_klant(k.id);
        QCOMPARE(k.vies_datum, QString());
        QCOMPARE(k.vies_resultaat, QString());
    }

    void dialog_needs_a_number() {
        TestEnv env;
        use_stub();
        KlantDialog dlg(nullptr);
        dlg.inp_btwnr->setText("   ");
        dlg._check_vies();
        QCOMPARE(env.prompts().last().title, QString("VIES"));
        QCOMPARE(env.prompts().last().text, QString("Voer eerst een BTW-nummer in."));
        QVERIFY(requests().isEmpty());
    }
};

QTEST_MAIN(TestVies)
#include "test_vies.moc"
