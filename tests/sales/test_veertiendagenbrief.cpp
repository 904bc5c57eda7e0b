// Reminder letters with costs: a consumer's 14-day letter and the letter after its term, a business's
// letter with costs at once, each read back from its PDF with its payment QR code, the record of letters
// sent, and the reminder page's costs and interest.
#include "core/clock.h"
#include "core/db.h"
#include "core/money.h"
#include "core/outside.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "documents/epc_qr.h"
#include "documents/ui/mail_dialog.h"
#include "sales/herinnering.h"
#include "sales/herinnering_pdf.h"
#include "sales/herinnering_store.h"
#include "sales/ui/betalingsherinnering_dialog.h"
#include "sales/ui/herinneringen_page.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/qr_scan.h"
#include "support/smtp_server.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString IBAN = QStringLiteral("NL91ABNA0417164300");
const QString NAAM = QStringLiteral("Velmora Café B.V."); // not ASCII: the code is UTF-8

QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

void bedrijf() {
    set_settings({{"bedrijf_naam", NAAM}, {"bedrijf_email", "info@velmora.test"}, {"bedrijf_iban", IBAN}});
}

// A consumer (no KvK, no VAT number) with one invoice of € 1.000 + 21 %, dated 01-05-2024: due 31-05-2024.
int consument_factuur() {
    const qint64 klant =
        get_db().insert("INSERT INTO klanten (naam, email) VALUES ('Jan Jansen', 'jan@example.com')");
    TestDocument doc("verkoop", "2024-05-01", {{1, 1000.0}});
    doc.nummer = "F2024-050";
    doc.klant_id = int(klant);
    return insert_document(doc);
}

// The letter saved as PDF through the dialog, its text read back as one line of words per page.
QString opgeslagen_tekst(TestEnv& env, BetalingsherinneringDialog& dlg, const QString& naam) {
    const QString pad = env.path(naam);
    env.prompts().answer(pad);
    dlg._pdf_opslaan();
    return pdftext::read_pdf(pad).page_text(0);
}

QByteArray qr_van(const QString& pad) {
    QString fout;
    const auto q = scan_qr(pad, 0, &fout);
    if (!q) qWarning("%s", qPrintable(fout));
    return q.value_or(QByteArray());
}

QByteArray verwachte_qr(double bedrag, const QString& nummer) {
    return epc_payload(EpcOverboeking{QString(), NAAM, IBAN, bedrag, nummer});
}
} // namespace

class TestVeertiendagenbrief : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }

    void consumer_letter_before_and_after_its_term();
    void mailed_letter_starts_its_term_the_next_day();
    void business_letter_charges_at_once_data();
    void business_letter_charges_at_once();
    void letter_before_the_due_date_charges_nothing();
    void page_shows_costs_and_interest_to_date();
    void code_goes_to_a_new_page_when_the_last_is_full();
};

void TestVeertiendagenbrief::consumer_letter_before_and_after_its_term() {
    TestEnv env; // today: Saturday 15-06-2024
    bedrijf();
    const int id = consument_factuur();
    {
        BetalingsherinneringDialog dlg(nullptr, id);
        const QString brief = dlg.tekst->toPlainText();
        QVERIFY(brief.contains(
            "binnen 14 dagen te betalen. Deze termijn gaat in op de dag na ontvangst van deze brief."));
        QVERIFY(dlg.lbl_incasso->text().startsWith("Particuliere klant: dit is de veertiendagenbrief."));
        const HerinneringFactuur f = *load_herinnering_factuur(id);
        const IncassoStand stand = herinnering_incasso(f, d("2024-06-15"), load_settings());
        QCOMPARE(stand.fase, IncassoFase::Veertiendagenbrief);
        const QString pdf = opgeslagen_tekst(env, dlg, "veertien.pdf");
        // The amount owed and the costs the functions give, as the letter prints them.
        QVERIFY2(pdf.contains("Openstaand : " + fmt_eur(f.bruto)), qPrintable(pdf));
        QVERIFY(pdf.contains("openstaande bedrag van " + fmt_eur(f.bruto) + " binnen 14 dagen te betalen."));
        QVERIFY(pdf.contains("incassokosten verschuldigd van " + fmt_eur(stand.kosten.totaal()) +
                             " (artikel 6:96 BW)"));
        QCOMPARE(fmt_eur(stand.kosten.totaal()), QString("€ 181,50"));
        QVERIFY(!pdf.contains("Incassokosten :")); // nothing charged yet
        // The code asks for the invoice only.
        QCOMPARE(qr_van(env.path("veertien.pdf")), verwachte_qr(1210, "F2024-050"));
    }
    // Saved as PDF on a Saturday: as a letter on paper, the term starts two working days later.
    const QList<VerstuurdeHerinnering> log = load_verstuurde_herinneringen(id);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].verzendwijze, QString("pdf"));
    QCOMPARE(log[0].niveau, QString("1e herinnering"));
    QVERIFY(log[0].veertiendagenbrief);
    QCOMPARE(log[0].verzonden_op, d("2024-06-15"));
    QCOMPARE(log[0].termijn_vanaf, d("2024-06-18"));
    QCOMPARE(log[0].termijn_tot_en_met, d("2024-07-01"));
    QCOMPARE(log[0].kosten, 181.5);
    QCOMPARE(log[0].rente, 0.0);

    // On the term's last day the next level may not charge the costs yet: it is a 14-day letter again.
    set_today_for_tests(d("2024-07-01"));
    {
        BetalingsherinneringDialog dlg(nullptr, id);
        dlg.cmb_type->setCurrentText("2e herinnering");
        QVERIFY(dlg.tekst->toPlainText().contains("binnen 14 dagen te betalen"));
        QVERIFY(!dlg.tekst->toPlainText().contains("Incassokosten :"));
    }
    // After the term: costs and interest at the non-commercial rate from the day after it.
    set_today_for_tests(d("2024-07-10"));
    BetalingsherinneringDialog dlg(nullptr, id);
    dlg.cmb_type->setCurrentText("2e herinnering");
    const HerinneringFactuur f = *load_herinnering_factuur(id);
    const IncassoStand stand = herinnering_incasso(f, d("2024-07-10"), load_settings());
    QCOMPARE(stand.fase, IncassoFase::KostenVerschuldigd);
    QCOMPARE(stand.rente, 2.09);
    const QString pdf = opgeslagen_tekst(env, dlg, "daarna.pdf");
    QVERIFY2(pdf.contains("Incassokosten : € 181,50"), qPrintable(pdf));
    QVERIFY(pdf.contains("Rente : " + fmt_eur(stand.rente)));
    QVERIFY(pdf.contains("Te voldoen : " + fmt_eur(stand.te_voldoen)));
    QCOMPARE(fmt_eur(stand.te_voldoen), QString("€ 1.393,59"));
    QVERIFY(pdf.contains("De termijn van 14 dagen uit onze eerdere brief is op 01-07-2024 verstreken"));
    QVERIFY(
        pdf.contains("de wettelijke rente (artikel 6:119 BW) over het openstaande bedrag vanaf 02-07-2024"));
    QVERIFY(
        pdf.contains("Wij verzoeken u het te voldoen bedrag van € 1.393,59 binnen 7 dagen over te maken."));
    QCOMPARE(qr_van(env.path("daarna.pdf")), verwachte_qr(1393.59, "F2024-050"));

    // Printed too: recorded as such, not as a 14-day letter.
    QList<std::pair<QString, QString>> hand;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { hand.append({a, p}); });
    dlg._afdrukken();
    QCOMPARE(hand.size(), 1);
    QCOMPARE(hand[0].first, QString("print"));
    QCOMPARE(qr_van(hand[0].second), verwachte_qr(1393.59, "F2024-050"));
    const QList<VerstuurdeHerinnering> alle = load_verstuurde_herinneringen(id);
    QCOMPARE(alle.size(), 3);
    QCOMPARE(alle[2].verzendwijze, QString("print"));
    QVERIFY(!alle[2].veertiendagenbrief);
    QVERIFY(!alle[2].termijn_vanaf.isValid());
    QCOMPARE(alle[2].te_voldoen, stand.te_voldoen);
}

void TestVeertiendagenbrief::mailed_letter_starts_its_term_the_next_day() {
    TestEnv env;
    bedrijf();
    const QString user = QStringLiteral("kees@velmora.test"), pass = QStringLiteral("geheim");
    SmtpServer server(SmtpServer::Mode::StartTls, user, pass);
    QVERIFY2(server.ok(), qPrintable(server.error()));
    set_settings({{"smtp_host", "127.0.0.1"},
                  {"smtp_port", QString::number(server.port())},
                  {"smtp_user", user},
                  {"smtp_pass", pass}});
    const int id = consument_factuur();
    BetalingsherinneringDialog dlg(nullptr, id);
    // Closed without sending: nothing went out, nothing is recorded.
    on_dialog<MailDialog>(env.prompts(), [](MailDialog&) {});
    dlg._mailen();
    QVERIFY(load_verstuurde_herinneringen(id).isEmpty());

    on_dialog<MailDialog>(env.prompts(), [](MailDialog& m) { m.send_button()->click(); });
    dlg._mailen();
    QCOMPARE(server.received().size(), 1);
    const QList<VerstuurdeHerinnering> log = load_verstuurde_herinneringen(id);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].verzendwijze, QString("mail"));
    QCOMPARE(log[0].termijn_vanaf, d("2024-06-16"));
    QCOMPARE(log[0].termijn_tot_en_met, d("2024-06-29"));
    QCOMPARE(load_herinnering_factuur(id)->termijn_eind, d("2024-06-29"));
}

void TestVeertiendagenbrief::business_letter_charges_at_once_data() {
    QTest::addColumn<QString>("niveau");
    for (const QString& n : HERINNERING_NIVEAUS())
        QTest::newRow(qPrintable(n)) << n;
}

void TestVeertiendagenbrief::business_letter_charges_at_once() {
    QFETCH(QString, niveau);
    TestEnv env;
    bedrijf();
    // The demo's open invoice: its customer has a KvK number, the due date 02-03-2024 has passed.
    const int id = demo::F2024_002.id;
    BetalingsherinneringDialog dlg(nullptr, id);
    dlg.cmb_type->setCurrentText(niveau);
    const HerinneringFactuur f = *load_herinnering_factuur(id);
    QVERIFY(f.zakelijk);
    const IncassoStand stand = herinnering_incasso(f, d("2024-06-15"), load_settings());
    QCOMPARE(stand.fase, IncassoFase::KostenVerschuldigd);
    QCOMPARE(stand.soort, RenteSoort::Handel);
    const QString pdf = opgeslagen_tekst(env, dlg, "zakelijk.pdf");
    QVERIFY2(pdf.contains("Openstaand : € 877,25"), qPrintable(pdf));
    QVERIFY(pdf.contains("Incassokosten : " + fmt_eur(stand.kosten.kosten)));
    QVERIFY(pdf.contains("Rente : " + fmt_eur(stand.rente)));
    QVERIFY(pdf.contains("Te voldoen : " + fmt_eur(stand.te_voldoen)));
    QCOMPARE(fmt_eur(stand.te_voldoen), QString("€ 1.040,38"));
    QVERIFY(pdf.contains("de wettelijke handelsrente (artikel 6:119a BW) over het openstaande bedrag vanaf "
                         "03-03-2024; tot en met 15-06-2024 is dat € 31,54."));
    QVERIFY(!pdf.contains("binnen 14 dagen te betalen")); // no 14-day letter for a business
    QCOMPARE(qr_van(env.path("zakelijk.pdf")), verwachte_qr(1040.38, "F2024-002"));
    const QList<VerstuurdeHerinnering> log = load_verstuurde_herinneringen(id);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].niveau, niveau);
    QVERIFY(!log[0].veertiendagenbrief);
    QCOMPARE(log[0].kosten, 131.59);
    QCOMPARE(log[0].rente, 31.54);
}

void TestVeertiendagenbrief::letter_before_the_due_date_charges_nothing() {
    TestEnv env(true, QDate(2024, 5, 20));
    bedrijf();
    const int id = consument_factuur();
    BetalingsherinneringDialog dlg(nullptr, id);
    const QString brief = dlg.tekst->toPlainText();
    QVERIFY(!brief.contains("incassokosten"));
    QVERIFY(brief.contains("Wij verzoeken u vriendelijk het openstaande bedrag binnen 14 dagen te voldoen."));
    const QString pdf = opgeslagen_tekst(env, dlg, "vroeg.pdf");
    QVERIFY(!pdf.isEmpty());
    QVERIFY(load_verstuurde_herinneringen(id).isEmpty()); // it states no costs: not recorded
    QCOMPARE(qr_van(env.path("vroeg.pdf")), verwachte_qr(1210, "F2024-050"));
    // Without an IBAN there is no code.
    set_settings({{"bedrijf_iban", ""}});
    opgeslagen_tekst(env, dlg, "zonder.pdf");
    QString fout;
    QVERIFY(!scan_qr(env.path("zonder.pdf"), 0, &fout));
}

void TestVeertiendagenbrief::page_shows_costs_and_interest_to_date() {
    TestEnv env;
    const int id = consument_factuur();
    HerinneringenPage page;
    page.refresh();
    RegisterTable* t = page.table;
    QCOMPARE(t->columnCount(), 8);
    QCOMPARE(t->horizontalHeaderItem(5)->text(), QString("Kosten"));
    QCOMPARE(t->horizontalHeaderItem(6)->text(), QString("Rente"));
    const auto rij = [&](const QString& nummer) {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == nummer) return r;
        return -1;
    };
    const int zakelijk = rij(demo::F2024_002.nummer), consument = rij("F2024-050");
    QVERIFY(zakelijk >= 0 && consument >= 0);
    QCOMPARE(t->item(zakelijk, 5)->text(), QString("€ 131,59"));
    QCOMPARE(t->item(zakelijk, 6)->text(), QString("€ 31,54"));
    QCOMPARE(t->item(consument, 5)->text(), QString("na 14-dagenbrief"));
    QCOMPARE(t->item(consument, 6)->text(), QString("–"));

    VerstuurdeHerinnering b;
    b.factuur_id = id;
    b.niveau = "1e herinnering";
    b.briefdatum = b.verzonden_op = d("2024-06-15");
    b.verzendwijze = "print";
    b.veertiendagenbrief = true;
    b.termijn_vanaf = d("2024-06-18");
    b.termijn_tot_en_met = d("2024-07-01");
    log_herinnering(b);
    page.refresh();
    QCOMPARE(t->item(consument, 5)->text(), QString("vanaf 02-07-2024"));
    set_today_for_tests(d("2024-07-10"));
    page.refresh();
    QCOMPARE(t->item(consument, 5)->text(), QString("€ 181,50"));
    QCOMPARE(t->item(consument, 6)->text(), QString("€ 2,09"));
    QVERIFY(!page.rente_melding->isVisible());
}

void TestVeertiendagenbrief::code_goes_to_a_new_page_when_the_last_is_full() {
    TestEnv env;
    QStringList regels;
    for (int i = 1; i <= 40; ++i)
        regels << QStringLiteral("Regel %1").arg(i);
    const QByteArray code = verwachte_qr(12.5, "F-1");
    // 40 lines leave room for the 35 mm code below them; 52 fill the page.
    const QString past = env.path("past.pdf"), vol = env.path("vol.pdf");
    QVERIFY(schrijf_herinnering_pdf(regels.join('\n'), past, code).first);
    QCOMPARE(pdftext::read_pdf(past).page_count(), 1);
    QCOMPARE(qr_van(past), code);
    for (int i = 41; i <= 52; ++i)
        regels << QStringLiteral("Regel %1").arg(i);
    QVERIFY(schrijf_herinnering_pdf(regels.join('\n'), vol, code).first);
    QCOMPARE(pdftext::read_pdf(vol).page_count(), 2);
    QString fout;
    QVERIFY(!scan_qr(vol, 0, &fout));
    QCOMPARE(scan_qr(vol, 1, &fout).value_or(QByteArray()), code);
}

QTEST_MAIN(TestVeertiendagenbrief)
#include "test_veertiendagenbrief.moc"
