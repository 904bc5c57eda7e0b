// The invoice pages with their real windows: the editor, the supplier dialog and the mail dialog
// opened from the row buttons, the drawn PDFs read back, and a mail that reaches a local server.
#include "core/db.h"
#include "core/outside.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "core/ui/register_table.h"
#include "documents/ui/mail_dialog.h"
#include "purchases/ui/leverancier_dialog.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/regel_cells.h"
#include "support/smtp_server.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

const QString USER = QStringLiteral("kees@velmora.test");
const QString PASS = QStringLiteral("geheim");

QPushButton* knop(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QStringList nummers(RegisterTable* t) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

void toon(FacturenPage& page) {
    page.resize(1400, 800);
    page.show();
    page.refresh();
}

} // namespace

class TestFactuurFlows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }

    void sales_invoice_written_edited_and_drawn();
    void purchase_with_new_supplier_and_attachment();
    void mail_arrives_with_the_drawn_invoice();
    void editor_buttons_draw_the_stored_invoice();
};

void TestFactuurFlows::sales_invoice_written_edited_and_drawn() {
    TestEnv env;
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    FacturenPage page("verkoop");
    toon(page);

    // New: the real editor, one line, the legal check answered Yes.
    env.prompts().answer(true);
    on_dialog<FactuurDialog>(env.prompts(), [](FactuurDialog& d) {
        d._add_regel("Ontwerp logo", 2, 150, "21%");
        d.btn_opslaan->click();
    });
    knop(&page, "+ Nieuwe factuur")->click();
    QCOMPARE(env.prompts().titles(), (QStringList{"Nieuwe factuur", "Wettelijke check"}));
    QCOMPARE(env.prompts().asked().first().answer.toInt(), int(QDialog::Accepted));
    QCOMPARE(page.tbl_open->rowCount(), 2);
    const int nieuw = page.tbl_open->row_id(0).toInt();
    const QString nummer = page.tbl_open->item(0, 0)->text();
    QCOMPARE(page.tbl_open->item(0, 5)->text(), QString("€ 363,00"));

    // Edit: change the quantity; the list follows.
    env.prompts().answer(true);
    on_dialog<FactuurDialog>(env.prompts(), [](FactuurDialog& d) {
        type_in_regel_cell(d.tabel, 0, 1, "3");
        d.btn_opslaan->click();
    });
    QVERIFY(click_row_button(page.tbl_open, 0, "bewerk"));
    QCOMPARE(env.prompts().last().title, QString("Wettelijke check"));
    QCOMPARE(page.tbl_open->item(0, 5)->text(), QString("€ 544,50"));

    // PDF: a real document with the number and the totals.
    vul_factuureisen_aan(); // leaving the program makes it final
    const QString doel = env.path("verkoop.pdf");
    env.prompts().answer(doel);
    QVERIFY(click_row_button(page.tbl_open, 0, "pdf"));
    QCOMPARE(env.prompts().last().title, QString("PDF opgeslagen"));
    const pdftext::Document pdf = pdftext::read_pdf(doel);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find(nummer).isEmpty());
    QVERIFY(!pdf.find_line("Ontwerp logo").isEmpty());
    QVERIFY(!pdf.find_line("€ 544,50").isEmpty());

    // Print: the drawn file is handed to the desktop.
    QVERIFY(click_row_button(page.tbl_open, 0, "print"));
    QCOMPARE(handed.size(), 1);
    QVERIFY(handed[0].startsWith("print:"));
    QVERIFY(!pdftext::read_pdf(handed[0].mid(6)).find(nummer).isEmpty());
    QFile::remove(handed[0].mid(6));

    // Printed, so final: no longer deleted, but credited.
    QVERIFY(!page.tbl_open->delegate()->buttons_of_row(0).contains("wis"));
    QVERIFY(page.tbl_open->delegate()->buttons_of_row(0).contains("crediteer"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {nieuw}).toInt(), 1);
    platform::set_hand_over_for_tests({});
}

void TestFactuurFlows::purchase_with_new_supplier_and_attachment() {
    TestEnv env;
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    const QString bijlage = env.path("factuur bol.pdf");
    QFile f(bijlage);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    FacturenPage page("inkoop");
    toon(page);

    // "+ Nieuw" in the editor opens the real supplier dialog; its save fills the list again.
    QStringList keuzes; // the supplier shown before and after "+ Nieuw"
    env.prompts().answer(bijlage);
    on_dialog<FactuurDialog>(env.prompts(), [&](FactuurDialog& d) {
        keuzes << d.leverancier_combo->currentText();
        d.btn_nieuwe_leverancier->click();
        keuzes << d.leverancier_combo->currentText();
        d.btn_uploaden->click();
        d._add_regel("Monitor", 1, 199, "21%");
        d.btn_opslaan->click();
    });
    on_dialog<LeverancierDialog>(env.prompts(), [](LeverancierDialog& l) {
        l.inp_naam->setText("Bol.com");
        l._save();
    });
    knop(&page, "+ Nieuwe inkoop")->click();
    QCOMPARE(env.prompts().titles().mid(0, 2), (QStringList{"Nieuwe factuur", "Nieuwe leverancier"}));
    QCOMPARE(keuzes, (QStringList{"— Voeg eerst een leverancier toe —", "Bol.com"}));
    QCOMPARE(nummers(page.tbl_open), QStringList{"INK-003"});
    QCOMPARE(page.tbl_open->item(0, 2)->text(), QString("Bol.com"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM leveranciers WHERE naam = 'Bol.com'").toInt(), 1);

    // What opens is the administration's own copy, under the file's name.
    QVERIFY(click_row_button(page.tbl_open, 0, "bijlage"));
    QCOMPARE(handed.size(), 1);
    const QString geopend = handed.first().mid(5);
    QVERIFY2(handed.first().startsWith("open:" + platform::run_temp_dir() + "/factuur bol_"),
             qPrintable(geopend));
    QCOMPARE(read_all(geopend), read_all(bijlage));

    const QString doel = env.path("inkoop.pdf");
    env.prompts().answer(doel);
    QVERIFY(click_row_button(page.tbl_open, 0, "pdf"));
    const pdftext::Document pdf = pdftext::read_pdf(doel);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find("INK-003").isEmpty());
    QVERIFY(!pdf.find_line("Bol.com").isEmpty()); // the supplier text stands in the address block
    platform::set_hand_over_for_tests({});
}

void TestFactuurFlows::mail_arrives_with_the_drawn_invoice() {
    TestEnv env;
    SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
    QVERIFY2(server.ok(), qPrintable(server.error()));
    Settings s = load_settings();
    s.set("smtp_host", "127.0.0.1");
    s.set("smtp_port", QString::number(server.port()));
    s.set("smtp_user", USER);
    s.set("smtp_pass", PASS);
    save_settings(s);
    vul_factuureisen_aan(); // leaving the program makes it final
    FacturenPage page("verkoop");
    toon(page);

    QString aan;
    on_dialog<MailDialog>(env.prompts(), [&](MailDialog& d) {
        aan = d.to_edit()->text();
        d.send_button()->click();
    });
    QVERIFY(click_row_button(page.tbl_open, 0, "mail"));
    QCOMPARE(env.prompts().asked().first().answer.toInt(), int(QDialog::Accepted));
    QCOMPARE(aan, QString("info@korenbloem.example.com"));
    QCOMPARE(env.prompts().last().title, QString("Verstuurd"));

    const QList<SmtpServer::Received> got = server.received();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].rcpt, QStringList{"info@korenbloem.example.com"});
    QVERIFY(got[0].authenticated);
    const QJsonObject m = SmtpServer::parse(got[0].data);
    QString onderwerp;
    for (const QJsonValue& h : m.value("headers").toArray())
        if (h.toArray().at(0).toString() == "Subject") onderwerp = h.toArray().at(1).toString();
    QCOMPARE(onderwerp, QString("Factuur F2024-002 — Mijn Bedrijf"));
    const QJsonArray parts = m.value("parts").toArray();
    QCOMPARE(parts.size(), 2);
    const QJsonObject att = parts[1].toObject();
    QCOMPARE(att.value("filename").toString(), QString("F2024-002.pdf"));
    QCOMPARE(att.value("disposition").toString(), QString("attachment"));

    // The attachment is the invoice itself.
    const QString uit = env.path("ontvangen.pdf");
    QFile f(uit);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromBase64(att.value("payload").toString().toLatin1()));
    f.close();
    const pdftext::Document pdf = pdftext::read_pdf(uit);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find("F2024-002").isEmpty());
    QVERIFY(!pdf.find_line("€ 877,25").isEmpty());
}

void TestFactuurFlows::editor_buttons_draw_the_stored_invoice() {
    TestEnv env;
    vul_factuureisen_aan(); // leaving the program makes it final
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    const int id = get_db().scalar("SELECT id FROM facturen WHERE nummer = 'F2024-002'").toInt();
    FactuurDialog dlg(nullptr, "verkoop", id);
    dlg._add_regel("Niet opgeslagen", 1, 1000); // unsaved changes do not reach the document

    const QString doel = env.path("editor.pdf");
    env.prompts().answer(doel);
    dlg.btn_pdf->click();
    const pdftext::Document pdf = pdftext::read_pdf(doel);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(!pdf.find("F2024-002").isEmpty());
    QVERIFY(!pdf.find_line("€ 877,25").isEmpty());
    QVERIFY(pdf.find_line("Niet opgeslagen").isEmpty());

    dlg.btn_print->click();
    QCOMPARE(handed.size(), 1);
    const pdftext::Document geprint = pdftext::read_pdf(handed[0].mid(6));
    QVERIFY2(geprint.ok, qPrintable(geprint.error));
    QCOMPARE(geprint.page_text(0), pdf.page_text(0));
    QFile::remove(handed[0].mid(6));
    platform::set_hand_over_for_tests({});
}

QTEST_MAIN(TestFactuurFlows)
#include "test_factuur_flows.moc"
