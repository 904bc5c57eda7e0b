// Payment reminders: the open-invoice list, the letter of each level, its PDF read back, saving and
// mailing through a real local SMTP server.
#include "core/db.h"
#include "core/outside.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "documents/ui/mail_dialog.h"
#include "sales/herinnering.h"
#include "sales/herinnering_pdf.h"
#include "sales/ui/betalingsherinnering_dialog.h"
#include "sales/ui/herinneringen_page.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/plain_user_rights.h"
#include "support/smtp_server.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr double MM = 72.0 / 25.4;
constexpr double PAGINA_B = 595.28;
constexpr double PAGINA_H = 841.89;

const QString USER = QStringLiteral("kees@velmora.test");
const QString PASS = QStringLiteral("geheim");

void bedrijf(const QString& iban = QStringLiteral("NL91ABNA0417164300")) {
    set_settings({{"bedrijf_naam", "Velmora Test B.V."},
                  {"bedrijf_email", "info@velmora.test"},
                  {"bedrijf_iban", iban}});
}

int f2024_002() {
    return demo::F2024_002.id;
}

QStringList woorden(const QString& tekst) {
    return tekst.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QStringList pdf_woorden(const pdftext::Document& doc) {
    QStringList out;
    for (const pdftext::Word& w : doc.words)
        out << w.text;
    return out;
}

// Makes this run's temporary folder read-only while alive, also for a suite run as root.
class AlleenLezenTemp {
public:
    AlleenLezenTemp() : map_(platform::run_temp_dir()) {
        QFile::setPermissions(map_, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~AlleenLezenTemp() {
        QFile::setPermissions(map_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString map_;
    PlainUserRights rechten_;
};

void smtp_instellen(quint16 port) {
    set_settings({{"smtp_host", "127.0.0.1"},
                  {"smtp_port", QString::number(port)},
                  {"smtp_user", USER},
                  {"smtp_pass", PASS}});
}

} // namespace

class TestHerinneringen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }

    void page_lists_open_sales_only();
    void page_days_colour_data();
    void page_days_colour();
    void page_empty_row_spans_the_table();
    void letter_lines();
    void due_date_data();
    void due_date();
    void level_change_regenerates_date_change_does_not();
    void letter_pdf_reads_back_data();
    void letter_pdf_reads_back();
    void pdf_pages_hold_52_lines();
    void pdf_breaks_a_long_word_at_the_margin();
    void save_pdf_proposal_and_outcome();
    void mail_arrives_with_the_letter_attached();
    void mail_without_attachment_is_told();
    void deleted_invoice_keeps_text_and_mails_nothing();
};

void TestHerinneringen::page_lists_open_sales_only() {
    TestEnv env;
    // Same date as the demo's open one, so the id decides the order.
    TestDocument tweede("verkoop", demo::F2024_002.datum, {{1, 100.0}});
    tweede.nummer = "F-TWEE";
    insert_document(tweede);
    insert_document({"verkoop", "2024-01-01", {{1, 10.0}}, "vervallen"});
    insert_document({"verkoop", "2024-01-01", {{1, 10.0}}, "betaald"});
    insert_document({"inkoop", "2024-01-01", {{1, 10.0}}, "openstaand"});
    TestDocument zonder_klant("verkoop", "2024-06-10", {{1, 50.0}});
    zonder_klant.nummer = "F-LOS";
    insert_document(zonder_klant);

    HerinneringenPage page;
    page.refresh();
    RegisterTable* t = page.table;
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(t->item(0, 0)->text(), demo::F2024_002.nummer);
    QCOMPARE(t->item(1, 0)->text(), QString("F-TWEE"));
    QCOMPARE(t->item(2, 0)->text(), QString("F-LOS"));
    QCOMPARE(t->item(0, 1)->text(), QString("01-02-2024"));
    QCOMPARE(t->item(0, 2)->text(), demo::KORENBLOEM.naam);
    QCOMPARE(t->item(2, 2)->text(), QString("–"));
    QCOMPARE(t->item(0, 3)->text(), QString("135 dgn"));
    QCOMPARE(t->item(0, 4)->text(), QString("€ 877,25"));
    QCOMPARE(t->item(2, 4)->text(), QString("€ 60,50"));

    // The row's button opens the dialog for that invoice.
    page.resize(1000, 500);
    page.show();
    QString brief;
    on_dialog<BetalingsherinneringDialog>(
        env.prompts(), [&](BetalingsherinneringDialog& d) { brief = d.tekst->toPlainText(); });
    QVERIFY(click_row_button(t, 0, "herinnering"));
    QVERIFY(brief.contains("factuur F2024-002"));
    QCOMPARE(env.prompts().last().title, QString("Betalingsherinnering genereren"));
}

void TestHerinneringen::page_days_colour_data() {
    QTest::addColumn<int>("dagen");
    QTest::addColumn<QString>("kleur");
    QTest::newRow("31 days") << 31 << "#dc2626";
    QTest::newRow("30 days") << 30 << "#d97706";
    QTest::newRow("15 days") << 15 << "#d97706";
    QTest::newRow("14 days") << 14 << "#16a34a";
    QTest::newRow("future") << -3 << "#16a34a";
}

void TestHerinneringen::page_days_colour() {
    QFETCH(int, dagen);
    QFETCH(QString, kleur);
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    insert_document({"verkoop", QDate(2024, 6, 15).addDays(-dagen).toString(Qt::ISODate), {{1, 1.0}}});
    HerinneringenPage page;
    page.refresh();
    QCOMPARE(page.table->item(0, 3)->text(), QString::number(dagen) + " dgn");
    QCOMPARE(page.table->item(0, 3)->foreground().color(), QColor(kleur));
}

void TestHerinneringen::page_empty_row_spans_the_table() {
    TestEnv env;
    get_db().exec("UPDATE facturen SET status = 'betaald'");
    HerinneringenPage page;
    page.refresh();
    QCOMPARE(page.table->rowCount(), 1);
    QCOMPARE(page.table->columnSpan(0, 0), 8);
    QVERIFY(page.table->item(0, 0)->text().startsWith("Geen openstaande verkoopfacturen."));
    QCOMPARE(page.table->item(0, 0)->foreground().color(), QColor("#8a90a8"));
    QVERIFY(page.table->delegate()->buttons_of_row(0).isEmpty());

    // An invoice opened again fills the table normally.
    get_db().exec("UPDATE facturen SET status = 'openstaand' WHERE nummer = 'F2024-002'");
    page.refresh();
    QCOMPARE(page.table->columnSpan(0, 0), 1);
    QCOMPARE(page.table->delegate()->buttons_of_row(0), QStringList{"herinnering"});
}

void TestHerinneringen::letter_lines() {
    TestEnv env;
    bedrijf(QString()); // no IBAN
    BetalingsherinneringDialog d(nullptr, f2024_002());
    QCOMPARE(d.cmb_type->count(), 4);
    QCOMPARE(d.cmb_type->currentText(), QString("1e herinnering"));
    QCOMPARE(d.datum->date(), QDate(2024, 6, 15));
    QCOMPARE(d.datum->displayFormat(), QString("dd-MM-yyyy"));
    const QStringList regels = d.tekst->toPlainText().split('\n');
    // The demo customer has a KvK number: a business, which owes costs and interest once the invoice is late.
    QCOMPARE(regels.size(), 32);
    QCOMPARE(regels[0], QString("Velmora Test B.V."));
    QCOMPARE(regels[1], QString("15-06-2024"));
    QCOMPARE(regels[3], demo::KORENBLOEM.naam);
    QCOMPARE(regels[5], QString("Betreft: 1e herinnering — factuur F2024-002"));
    QCOMPARE(regels[7], "Geachte " + demo::KORENBLOEM.naam + ",");
    QCOMPARE(regels[9],
             QString("Wij willen u vriendelijk wijzen op de onderstaande openstaande factuur. Mogelijk "
                     "heeft deze betaling uw aandacht ontgaan."));
    QCOMPARE(regels.mid(11, 5),
             (QStringList{"Factuurgegevens:", "  Factuurnummer : F2024-002", "  Factuurdatum  : 01-02-2024",
                          "  Vervaldatum   : 02-03-2024", "  Openstaand    : € 877,25"}));
    // 15 % of € 877,25; 12,5 % over the 105 days from 03-03-2024 up to and including the letter's date.
    QCOMPARE(regels.mid(16, 3), (QStringList{"  Incassokosten : € 131,59", "  Rente         : € 31,54",
                                             "  Te voldoen    : € 1.040,38"}));
    QVERIFY2(regels[20].startsWith("Omdat de betaaltermijn op 02-03-2024 is verstreken, bent u "
                                   "buitengerechtelijke incassokosten verschuldigd van € 131,59"),
             qPrintable(regels[20]));
    QVERIFY(
        regels[20].endsWith("vanaf 03-03-2024; tot en met 15-06-2024 is dat € 31,54. Het totaal te voldoen "
                            "bedrag is daarmee € 1.040,38."));
    QCOMPARE(
        regels[22],
        QString(
            "Wij verzoeken u vriendelijk het te voldoen bedrag van € 1.040,38 binnen 14 dagen te voldoen."));
    // Without an IBAN the two spaces meet.
    QCOMPARE(regels[24], QString("Betaling kunt u overmaken op rekening  t.n.v. Velmora Test B.V., onder "
                                 "vermelding van factuurnummer F2024-002."));
    QCOMPARE(regels[31], QString("info@velmora.test"));
    for (int leeg : {2, 4, 6, 8, 10, 19, 21, 23, 25, 27, 29})
        QVERIFY2(regels[leeg].isEmpty(), qPrintable(QString::number(leeg)));

    // Without a customer the letter addresses the relation.
    get_db().exec("UPDATE facturen SET klant_id = NULL WHERE id = ?", {f2024_002()});
    d.cmb_type->setCurrentText("Sommatie (laatste waarschuwing)");
    const QStringList som = d.tekst->toPlainText().split('\n');
    QCOMPARE(som[3], QString("Geachte relatie"));
    QCOMPARE(som[7], QString("Geachte relatie,"));
    QCOMPARE(som[9],
             QString("Dit is onze laatste herinnering. Ondanks herhaalde verzoeken is factuur F2024-002 "
                     "nog steeds onbetaald."));
}

void TestHerinneringen::due_date_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("getoond");
    QTest::addColumn<QString>("verval");
    QTest::newRow("across a leap February") << "2024-01-31"
                                            << "31-01-2024"
                                            << "01-03-2024";
    QTest::newRow("across the year") << "2023-12-15"
                                     << "15-12-2023"
                                     << "14-01-2024";
    QTest::newRow("not a date") << "31-01-2024"
                                << "31-01-2024"
                                << "(zie factuur)";
}

void TestHerinneringen::due_date() {
    QFETCH(QString, datum);
    QFETCH(QString, getoond);
    QFETCH(QString, verval);
    QCOMPARE(herinnering_datum(datum), getoond);
    QCOMPARE(herinnering_vervaldatum(datum), verval);
}

void TestHerinneringen::level_change_regenerates_date_change_does_not() {
    TestEnv env;
    bedrijf();
    BetalingsherinneringDialog d(nullptr, f2024_002());
    d.tekst->setPlainText("Eigen tekst");
    d.cmb_type->setCurrentText("Aanmaning");
    QVERIFY(d.tekst->toPlainText().contains("vereist uw dringend aandacht."));
    QVERIFY(d.tekst->toPlainText().contains("Betreft: Aanmaning — factuur F2024-002"));
    d.cmb_type->setCurrentText("1e herinnering");
    QVERIFY(d.tekst->toPlainText().contains("Mogelijk heeft deze betaling uw aandacht ontgaan."));
    QVERIFY(!d.tekst->toPlainText().contains("Eigen tekst"));

    d.tekst->setPlainText("Aangepast");
    d.datum->setDate(QDate(2024, 7, 1));
    QCOMPARE(d.tekst->toPlainText(), QString("Aangepast"));
    // The new date comes in with the next change of level.
    d.cmb_type->setCurrentText("2e herinnering");
    QCOMPARE(d.tekst->toPlainText().split('\n').at(1), QString("01-07-2024"));
}

void TestHerinneringen::letter_pdf_reads_back_data() {
    QTest::addColumn<QString>("niveau");
    for (const QString& n : HERINNERING_NIVEAUS())
        QTest::newRow(qPrintable(n)) << n;
}

void TestHerinneringen::letter_pdf_reads_back() {
    QFETCH(QString, niveau);
    TestEnv env;
    bedrijf();
    const auto f = load_herinnering_factuur(f2024_002());
    QVERIFY(f);
    const QString tekst = herinnering_tekst(*f, niveau, QDate(2024, 6, 15), load_settings());
    const QString pad = env.path("brief.pdf");
    const auto [ok, uit] = schrijf_herinnering_pdf(tekst, pad);
    QVERIFY2(ok, qPrintable(uit));
    QCOMPARE(uit, pad);

    const pdftext::Document doc = pdftext::read_pdf(pad);
    QVERIFY2(doc.ok, qPrintable(doc.error));
    QCOMPARE(doc.page_count(), 1);
    QCOMPARE(pdf_woorden(doc), woorden(tekst)); // every word once, in order

    const double top = PAGINA_H - 20 * MM;
    QList<double> basislijnen;
    for (const pdftext::Word& l : doc.lines) {
        QCOMPARE(l.font.contains("Helvetica"), true);
        QVERIFY(qAbs(l.size - 10) < 0.01);
        QVERIFY2(qAbs(l.x - 20 * MM) < 0.5, qPrintable(l.text));
        QVERIFY2(l.right <= PAGINA_B - 20 * MM, qPrintable(l.text));
        // On the 5 mm grid from the first baseline.
        const double stappen = (top - l.baseline) / (5 * MM);
        QVERIFY2(qAbs(stappen - std::round(stappen)) < 0.01, qPrintable(l.text));
        basislijnen << l.baseline;
    }
    QVERIFY(qAbs(basislijnen.first() - top) < 0.01);
    // The letter's long lines wrap: more baselines than the text field has lines with words.
    int met_woorden = 0;
    for (const QString& r : tekst.split('\n'))
        met_woorden += r.trimmed().isEmpty() ? 0 : 1;
    QVERIFY(doc.lines.size() > met_woorden);
    // A wrapped piece takes the very next baseline.
    int at = -1;
    for (int i = 0; i < doc.lines.size() && at < 0; ++i)
        if (doc.lines[i].text.startsWith("Betaling kunt u overmaken")) at = i;
    QVERIFY(at >= 0);
    QVERIFY(qAbs(doc.lines.at(at).baseline - doc.lines.at(at + 1).baseline - 5 * MM) < 0.01);
}

void TestHerinneringen::pdf_pages_hold_52_lines() {
    TestEnv env;
    QStringList regels;
    for (int i = 1; i <= 60; ++i)
        regels << QStringLiteral("Regel %1").arg(i);
    const QString pad = env.path("zestig.pdf");
    QVERIFY(schrijf_herinnering_pdf(regels.join('\n'), pad).first);
    const pdftext::Document doc = pdftext::read_pdf(pad);
    QCOMPARE(doc.page_count(), 2);
    QList<int> per_pagina{0, 0};
    for (const pdftext::Word& l : doc.lines)
        ++per_pagina[l.page];
    QCOMPARE(per_pagina, (QList<int>{52, 8}));
    QCOMPARE(doc.find_line("Regel 53").value(0).page, 1);
    QVERIFY(qAbs(doc.find_line("Regel 53").value(0).baseline - (PAGINA_H - 20 * MM)) < 0.01);
    QVERIFY(doc.find_line("Regel 52").value(0).baseline >= 20 * MM);

    // Exactly a page full leaves no empty page behind it.
    const QString vol = env.path("vol.pdf");
    QVERIFY(schrijf_herinnering_pdf(regels.mid(0, 52).join('\n'), vol).first);
    QCOMPARE(pdftext::read_pdf(vol).page_count(), 1);
}

void TestHerinneringen::pdf_breaks_a_long_word_at_the_margin() {
    TestEnv env;
    const QString woord(300, QChar('W'));
    const QString pad = env.path("woord.pdf");
    QVERIFY(schrijf_herinnering_pdf("Kort\n" + woord + " staart", pad).first);
    const pdftext::Document doc = pdftext::read_pdf(pad);
    QString samen;
    double eerste_rechts = 0;
    for (const pdftext::Word& l : doc.lines) {
        QVERIFY2(l.right <= PAGINA_B - 20 * MM, qPrintable(l.text.left(20)));
        if (l.text.startsWith('W')) {
            if (samen.isEmpty()) eerste_rechts = l.right;
            samen += l.text.section(' ', 0, 0);
        }
    }
    QCOMPARE(samen, woord);
    // Broken where the room ends: less than one letter short of the margin.
    QVERIFY(eerste_rechts > PAGINA_B - 20 * MM - 10);
    QCOMPARE(doc.lines.first().text, QString("Kort"));
    QVERIFY(doc.lines.last().text.endsWith("staart"));
}

void TestHerinneringen::save_pdf_proposal_and_outcome() {
    TestEnv env;
    bedrijf();
    get_db().exec("UPDATE facturen SET nummer = '2024/002' WHERE id = ?", {f2024_002()});
    BetalingsherinneringDialog d(nullptr, f2024_002());
    d.tekst->setPlainText("Eigen regel\nTweede");

    // Cancelled: nothing.
    d._pdf_opslaan();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::SaveFile);
    QCOMPARE(env.prompts().last().title, QString("PDF opslaan"));
    QCOMPARE(env.prompts().last().text, QString("Herinnering_2024-002.pdf"));
    QCOMPARE(env.prompts().asked().size(), 1);

    const QString pad = env.path("brief.pdf");
    env.prompts().answer(pad);
    d._pdf_opslaan();
    QCOMPARE(env.prompts().last().title, QString("Opgeslagen"));
    QCOMPARE(env.prompts().last().text, "PDF:\n" + pad);
    QCOMPARE(pdf_woorden(pdftext::read_pdf(pad)), (QStringList{"Eigen", "regel", "Tweede"}));

    const QString mis = unwritable_target(env.work_dir(), "underfile", "brief.pdf");
    env.prompts().answer(mis);
    d._pdf_opslaan();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Warning);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(mis), qPrintable(env.prompts().last().text));
}

void TestHerinneringen::mail_arrives_with_the_letter_attached() {
    TestEnv env;
    bedrijf();
    SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
    QVERIFY2(server.ok(), qPrintable(server.error()));
    smtp_instellen(server.port());

    BetalingsherinneringDialog d(nullptr, f2024_002());
    d.cmb_type->setCurrentText("2e herinnering");
    const QString brief = d.tekst->toPlainText();
    QString aan, onderwerp, bijlage;
    on_dialog<MailDialog>(env.prompts(), [&](MailDialog& m) {
        aan = m.to_edit()->text();
        onderwerp = m.subject_edit()->text();
        bijlage = m.findChild<QLabel*>("mail_bijlage")->text();
        QCOMPARE(m.body_edit()->toPlainText(), brief);
        m.send_button()->click();
    });
    d._mailen();
    QCOMPARE(aan, demo::KORENBLOEM.email);
    QCOMPARE(onderwerp, QString("2e herinnering — factuur F2024-002 — Velmora Test B.V."));
    QCOMPARE(bijlage, QString("📎 Bijlage: herinnering_F2024-002.pdf"));
    QCOMPARE(env.prompts().last().title, QString("Verstuurd"));

    const QList<SmtpServer::Received> got = server.received();
    QCOMPARE(got.size(), 1);
    const QJsonArray parts = SmtpServer::parse(got[0].data).value("parts").toArray();
    QCOMPARE(parts.size(), 2);
    const QJsonObject att = parts[1].toObject();
    QCOMPARE(att.value("filename").toString(), QString("herinnering_F2024-002.pdf"));
    const QString ontvangen = env.path("ontvangen.pdf");
    write_file(ontvangen, QByteArray::fromBase64(att.value("payload").toString().toLatin1()));
    QCOMPARE(pdf_woorden(pdftext::read_pdf(ontvangen)), woorden(brief));
    // Nothing about the invoice changed.
    QCOMPARE(get_db().scalar("SELECT status FROM facturen WHERE id = ?", {f2024_002()}).toString(),
             QString("openstaand"));
}

void TestHerinneringen::mail_without_attachment_is_told() {
    TestEnv env;
    bedrijf();
    SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
    QVERIFY2(server.ok(), qPrintable(server.error()));
    smtp_instellen(server.port());
    // A temporary folder that takes no files: no temporary PDF can be made there.
    bool met_bijlage = true;
    {
        const AlleenLezenTemp temp;
        BetalingsherinneringDialog d(nullptr, f2024_002());
        on_dialog<MailDialog>(env.prompts(), [&](MailDialog& m) {
            met_bijlage = m.findChild<QLabel*>("mail_bijlage") != nullptr;
            m.send_button()->click();
        });
        d._mailen();
    }
    const prompts::Asked eerst = env.prompts().asked().first();
    QCOMPARE(eerst.kind, prompts::Kind::Warning);
    QCOMPARE(eerst.title, QString("Bijlage"));
    QVERIFY2(eerst.text.startsWith("De PDF kon niet worden gemaakt: "), qPrintable(eerst.text));
    QVERIFY(eerst.text.endsWith("\nDe herinnering wordt zonder bijlage gemaild."));
    QVERIFY(!met_bijlage);
    QCOMPARE(env.prompts().last().title, QString("Verstuurd"));
    const QList<SmtpServer::Received> got = server.received();
    QCOMPARE(got.size(), 1);
    QCOMPARE(SmtpServer::parse(got[0].data).value("parts").toArray().size(), 1);
}

void TestHerinneringen::deleted_invoice_keeps_text_and_mails_nothing() {
    TestEnv env;
    bedrijf();
    BetalingsherinneringDialog d(nullptr, f2024_002());
    const QString brief = d.tekst->toPlainText();
    get_db().exec("DELETE FROM facturen WHERE id = ?", {f2024_002()});
    d.cmb_type->setCurrentText("Aanmaning");
    QCOMPARE(d.tekst->toPlainText(), brief);
    d._mailen();
    QVERIFY(env.prompts().asked().isEmpty()); // no mail dialog, no message
    const QString pad = env.path("weg.pdf");
    env.prompts().answer(pad);
    d._pdf_opslaan();
    QCOMPARE(env.prompts().asked().first().text, QString("Herinnering_.pdf"));
    QCOMPARE(pdf_woorden(pdftext::read_pdf(pad)), woorden(brief));
}

QTEST_MAIN(TestHerinneringen)
#include "test_herinneringen.moc"
