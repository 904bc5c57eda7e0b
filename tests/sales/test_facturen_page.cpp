// The invoice lists on the demo database and small fixtures: split, totals, badges and late
// marker, the month filter, and every row button through a real click.
#include "app/page_registry.h"
#include "core/db.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "core/wijzigingslog.h"
#include "documents/ui/mail_dialog.h"
#include "sales/definitief.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QStringList kolom(RegisterTable* t, int col) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, col) ? t->item(r, col)->text() : QString());
    return out;
}

int factuur_id(const QString& nummer) {
    return get_db().scalar("SELECT id FROM facturen WHERE nummer = ?", {nummer}).toInt();
}

int voeg_factuur_toe(const QString& nummer, const QString& datum, const QString& status, double prijs,
                     const QString& type = "verkoop") {
    Db db = get_db();
    const int id =
        int(db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status) VALUES (?,?,1,?,?)",
                      {nummer, datum, type, status}));
    db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES "
            "(?,'x',1,?,'21%')",
            {id, prijs});
    return id;
}

// Shown, so that the tables are laid out and clicks land where the buttons are painted.
void toon(FacturenPage& page) {
    page.resize(1200, 800);
    page.show();
}

int rij_van(RegisterTable* t, const QString& nummer) {
    return int(kolom(t, 0).indexOf(nummer));
}

QList<int> ids(RegisterTable* t) {
    QList<int> out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->row_id(r).toInt();
    return out;
}

// Points the system's temporary folder at a folder of its own while alive, so that the files a
// test makes there can be found.
// The PDFs in this run's temporary folder that were not there before.
QStringList nieuwe_pdfs(const QStringList& voor) {
    QStringList out;
    for (const QString& f : QDir(platform::run_temp_dir()).entryList({"*.pdf"}, QDir::Files))
        if (!voor.contains(f)) out << f;
    return out;
}

} // namespace

class TestFacturenPage : public QObject {
    Q_OBJECT
private slots:
    void demo_sales_lists();
    void purchase_page_and_registry();
    void split_badges_and_late_marker();
    void month_filter_across_years();
    void new_edit_and_double_click_open_the_editor();
    void delete_removes_invoice_with_its_lines();
    void pdf_and_print_buttons();
    void pdf_print_and_mail_failures();
    void mail_prepares_message_data();
    void mail_prepares_message();
    void attachment_button_of_purchase();
};

void TestFacturenPage::demo_sales_lists() {
    TestEnv env;
    FacturenPage page("verkoop");
    page.refresh();
    QCOMPARE(kolom(page.tbl_open, 0), QStringList{"F2024-002"});
    QCOMPARE(page.lbl_open_totaal->text(), QString("— 1 facturen  € 877,25"));
    QCOMPARE(kolom(page.tbl_bet, 0), (QStringList{"F2024-003", "F2024-001"}));
    QCOMPARE(page.lbl_bet_totaal->text(), QString("— 2 facturen  € 2.371,60"));
    QCOMPARE(ids(page.tbl_bet), (QList<int>{factuur_id("F2024-003"), factuur_id("F2024-001")}));
    QCOMPARE(page.tbl_open->horizontalHeaderItem(2)->text(), QString("Klant"));
    QCOMPARE(kolom(page.tbl_open, 1), QStringList{"01-02-2024"});
    QCOMPARE(kolom(page.tbl_open, 2), QStringList{"Bakkerij De Korenbloem"});
    QCOMPARE(kolom(page.tbl_open, 3), QStringList{"€ 725,00"});
    QCOMPARE(kolom(page.tbl_open, 4), QStringList{"€ 152,25"});
    QCOMPARE(kolom(page.tbl_open, 5), QStringList{"€ 877,25"});
    // A draft can be made final and deleted; a final one is credited instead.
    QCOMPARE(page.tbl_open->delegate()->buttons_of_row(0),
             (QStringList{"bewerk", "pdf", "print", "ubl", "mail", "definitief", "wis"}));
    QVERIFY(page.maand_combo);
    QCOMPARE(page.maand_combo->currentText(), QString("Alle maanden"));
    QCOMPARE(page.maand_combo->count(), 13);

    // A date that is no ISO date is listed as stored; a missing customer shows "–".
    get_db().exec("UPDATE facturen SET datum = 'ergens 2024', klant_id = 99 WHERE nummer = 'F2024-002'");
    page.refresh();
    QCOMPARE(kolom(page.tbl_open, 1), QStringList{"ergens 2024"});
    QCOMPARE(kolom(page.tbl_open, 2), QStringList{"–"});
    get_db().exec("UPDATE facturen SET datum = '2024-06-15T10:00' WHERE nummer = 'F2024-002'");
    page.refresh();
    QCOMPARE(kolom(page.tbl_open, 1), QStringList{"2024-06-15T10:00"}); // as the invoice PDF prints it
}

void TestFacturenPage::purchase_page_and_registry() {
    TestEnv env;
    FacturenPage page("inkoop");
    page.refresh();
    QVERIFY(!page.maand_combo);
    QCOMPARE(page.tbl_bet->horizontalHeaderItem(2)->text(), QString("Leverancier"));
    QCOMPARE(kolom(page.tbl_bet, 0), (QStringList{"INK-002", "INK-001"}));
    QCOMPARE(kolom(page.tbl_bet, 2), (QStringList{"KPN", "Staples BV"}));
    QCOMPARE(page.lbl_bet_totaal->text(),
             QString("— 2 facturen  ") + fmt_eur(45.0 + 45.0 * 0.21 + 85.0 + 85.0 * 0.21));
    QCOMPARE(page.lbl_open_totaal->text(), QString("— 0 facturen  € 0,00"));
    QCOMPARE(page.tbl_bet->delegate()->buttons_of_row(0),
             (QStringList{"bewerk", "pdf", "print", "bijlage", "wis"}));

    for (const QString key : {"verkoop", "inkoop"}) {
        const auto it = std::find_if(page_registry().begin(), page_registry().end(),
                                     [&](const PageEntry& e) { return e.key == key; });
        QVERIFY(it != page_registry().end());
        std::unique_ptr<Page> made(it->make());
        auto* fp = qobject_cast<FacturenPage*>(made.get());
        QVERIFY(fp);
        QCOMPARE(fp->ftype, key);
    }
}

void TestFacturenPage::split_badges_and_late_marker() {
    TestEnv env;                                                  // today is 2024-06-15
    voeg_factuur_toe("F-LAAT", "2024-05-01", "openstaand", 100);  // 45 days
    voeg_factuur_toe("F-GRENS", "2024-05-16", "openstaand", 100); // 30 days: not late yet
    voeg_factuur_toe("F-VERV", "2024-04-01", "vervallen", 100);
    voeg_factuur_toe("F-VERL", "2023-04-01", "verlopen", 100);
    voeg_factuur_toe("F-ANDERS", "2024-06-01", "concept", 100);
    FacturenPage page("verkoop");
    page.refresh();
    QCOMPARE(kolom(page.tbl_open, 0), (QStringList{"F-ANDERS", "F-GRENS", "F-LAAT", "F-VERV", "F2024-002"}));
    QCOMPARE(kolom(page.tbl_bet, 0), (QStringList{"F2024-003", "F2024-001", "F-VERL"}));

    auto badge = [&](RegisterTable* t, const QString& nr) { return t->item(rij_van(t, nr), 6); };
    QCOMPARE(badge(page.tbl_open, "F-LAAT")->data(RegisterDelegate::BadgeRole).toString(),
             QString("openstaand"));
    QCOMPARE(badge(page.tbl_open, "F-LAAT")->data(RegisterDelegate::LateDaysRole).toInt(), 45);
    QVERIFY(!badge(page.tbl_open, "F-GRENS")->data(RegisterDelegate::LateDaysRole).isValid());
    QCOMPARE(badge(page.tbl_open, "F-VERV")->data(RegisterDelegate::BadgeRole).toString(),
             QString("vervallen"));
    QVERIFY(!badge(page.tbl_open, "F-VERV")->data(RegisterDelegate::LateDaysRole).isValid());
    QCOMPARE(badge(page.tbl_bet, "F-VERL")->data(RegisterDelegate::BadgeRole).toString(),
             QString("verlopen"));
    QVERIFY(!badge(page.tbl_bet, "F-VERL")->data(RegisterDelegate::LateDaysRole).isValid());
}

void TestFacturenPage::month_filter_across_years() {
    TestEnv env;
    voeg_factuur_toe("F2023-010", "2023-02-20", "openstaand", 100);
    voeg_factuur_toe("F2023-011", "2023-03-20", "openstaand", 1000);
    voeg_factuur_toe("ZONDER", "", "openstaand", 5);
    FacturenPage page("verkoop");
    page.refresh();
    QCOMPARE(page.tbl_open->rowCount(), 4);
    page.maand_combo->setCurrentText("Februari"); // refreshes by itself
    QCOMPARE(kolom(page.tbl_open, 0), (QStringList{"F2024-002", "F2023-010"}));
    QCOMPARE(page.lbl_open_totaal->text(), QString("— 2 facturen  ") + fmt_eur(877.25 + (100 + 100 * 0.21)));
    QCOMPARE(page.tbl_bet->rowCount(), 0);
    QCOMPARE(page.lbl_bet_totaal->text(), QString("— 0 facturen  € 0,00"));
    page.maand_combo->setCurrentText("Maart");
    QCOMPARE(kolom(page.tbl_open, 0), QStringList{"F2023-011"});
    QCOMPARE(kolom(page.tbl_bet, 0), QStringList{"F2024-003"});
    page.maand_combo->setCurrentText("Alle maanden");
    QVERIFY(kolom(page.tbl_open, 0).contains("ZONDER"));
}

void TestFacturenPage::new_edit_and_double_click_open_the_editor() {
    TestEnv env;
    FacturenPage page("verkoop");
    toon(page);
    page.refresh();
    QList<std::optional<int>> geopend;
    // The editor is left without saving: cancelled.
    auto bekijk = [&](FactuurDialog& d) { geopend << d.factuur_id; };
    on_dialog<FactuurDialog>(env.prompts(), bekijk);
    QVERIFY(click_row_button(page.tbl_bet, 1, "bewerk"));
    QCOMPARE(geopend.last(), std::optional<int>(factuur_id("F2024-001")));
    QCOMPARE(env.prompts().last().title, QString("Factuur bewerken"));
    QCOMPARE(env.prompts().last().answer.toInt(), int(QDialog::Rejected));

    on_dialog<FactuurDialog>(env.prompts(), bekijk);
    const QRect cel = page.tbl_open->visualRect(page.tbl_open->model()->index(0, 1));
    QTest::mouseClick(page.tbl_open->viewport(), Qt::LeftButton, {}, cel.center());
    QTest::mouseDClick(page.tbl_open->viewport(), Qt::LeftButton, {}, cel.center());
    QCOMPARE(geopend.last(), std::optional<int>(factuur_id("F2024-002")));
    QCOMPARE(page.tbl_open->rowCount(), 1); // rejected: no refresh needed, nothing changed

    on_dialog<FactuurDialog>(env.prompts(), [&](FactuurDialog& d) {
        geopend << d.factuur_id;
        voeg_factuur_toe("F-NIEUW", "2024-06-14", "openstaand", 10);
        d.accept();
    });
    QPushButton* nieuw = nullptr;
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->text() == "+ Nieuwe factuur") nieuw = b;
    QVERIFY(nieuw);
    nieuw->click();
    QCOMPARE(geopend.last(), std::optional<int>());
    QCOMPARE(kolom(page.tbl_open, 0).first(), QString("F-NIEUW")); // refreshed after saving
    QCOMPARE(env.prompts().titles(), (QStringList{"Factuur bewerken", "Factuur bewerken", "Nieuwe factuur"}));
}

void TestFacturenPage::delete_removes_invoice_with_its_lines() {
    TestEnv env;
    FacturenPage page("verkoop");
    toon(page);
    page.refresh();
    const int id = factuur_id("F2024-002");
    // Every painted button lies inside the button column, the last one too.
    const QRect knoppen = page.tbl_open->visualRect(page.tbl_open->model()->index(0, 7));
    for (const QString& b : page.tbl_open->delegate()->buttons_of_row(0))
        QVERIFY2(knoppen.contains(page.tbl_open->delegate()->button_rect(0, b)), qPrintable(b));

    env.prompts().answer(true);
    QVERIFY(click_row_button(page.tbl_open, 0, "wis"));
    QCOMPARE(env.prompts().last().text, QString("Factuur F2024-002 verwijderen?"));
    QCOMPARE(page.tbl_open->rowCount(), 0);
    QCOMPARE(page.lbl_open_totaal->text(), QString("— 0 facturen  € 0,00"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM facturen WHERE id = ?", {id}).toInt(), 0);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {id}).toInt(), 0);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels").toInt(), 4); // the others stay
}

void TestFacturenPage::pdf_and_print_buttons() {
    TestEnv env;
    vul_factuureisen_aan(); // leaving the program makes it final
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    get_db().exec("UPDATE facturen SET nummer = '2024/002' WHERE nummer = 'F2024-002'");
    FacturenPage page("verkoop");
    toon(page);
    page.refresh();

    const QString doel = env.path("lijst.pdf");
    env.prompts().answer(doel);
    QVERIFY(click_row_button(page.tbl_open, 0, "pdf"));
    QCOMPARE(env.prompts().asked().at(0).title, QString("PDF opslaan"));
    QCOMPARE(env.prompts().asked().at(0).text, QString("2024-002.pdf"));
    QCOMPARE(env.prompts().last().title, QString("PDF opgeslagen"));
    QCOMPARE(env.prompts().last().text, QString("Opgeslagen als:\n") + doel);
    QVERIFY(QFileInfo(doel).size() > 0);

    QVERIFY(click_row_button(page.tbl_open, 0, "print"));
    QCOMPARE(handed.size(), 1);
    QVERIFY(handed[0].startsWith("print:") && handed[0].endsWith(".pdf"));
    const QString tijdelijk = handed[0].mid(6);
    QCOMPARE(QFileInfo(tijdelijk).absolutePath(), QFileInfo(platform::run_temp_dir()).absoluteFilePath());
    QVERIFY(QFileInfo(tijdelijk).size() > 0);
    QFile::remove(tijdelijk);
}

void TestFacturenPage::pdf_print_and_mail_failures() {
    TestEnv env;
    vul_factuureisen_aan(); // leaving the program makes it final
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    FacturenPage page("verkoop");
    toon(page);
    page.refresh();

    // The desktop cannot take the file (no program to hand it to): the user is told where it is.
    {
        const QByteArray path = qgetenv("PATH");
        QDir().mkpath(env.path("leeg"));
        qputenv("PATH", QFile::encodeName(env.path("leeg")));
        platform::set_hand_over_for_tests({});
        const bool geklikt = click_row_button(page.tbl_open, 0, "print");
        qputenv("PATH", path);
        platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
        QVERIFY(geklikt);
        QCOMPARE(env.prompts().last().title, QString("Printen"));
        const QStringList regels = env.prompts().last().text.split('\n');
        QCOMPARE(regels.size(), 2);
        QCOMPARE(regels[0], QString("Open dit bestand om te printen:"));
        QVERIFY(regels[1].endsWith(".pdf"));
        QVERIFY(QFileInfo(regels[1]).size() > 0); // kept for the user
        QFile::remove(regels[1]);
    }

    // A folder that does not exist: the writer's reason is shown.
    const QString mis = env.path("geen-map/uit.pdf");
    env.prompts().answer(mis);
    QVERIFY(click_row_button(page.tbl_open, 0, "pdf"));
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(mis), qPrintable(env.prompts().last().text));

    // The invoice went away after the list was drawn: nothing is drawn, handed over or mailed.
    {
        const wijzigingslog::SlotenOpen weg; // printed, so final: only another way removes it
        get_db().exec("DELETE FROM facturen WHERE nummer = 'F2024-002'");
    }
    env.prompts().clear();
    env.prompts().answer(env.path("weg.pdf"));
    QVERIFY(click_row_button(page.tbl_open, 0, "pdf"));
    QCOMPARE(env.prompts().asked().at(0).text, QString("factuur.pdf"));
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Factuur niet gevonden"));
    QVERIFY(!QFileInfo::exists(env.path("weg.pdf")));

    QVERIFY(click_row_button(page.tbl_open, 0, "print"));
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY(handed.isEmpty());

    QVERIFY(click_row_button(page.tbl_open, 0, "mail"));
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("PDF fout"));
    QCOMPARE(env.prompts().last().text, QString("Factuur niet gevonden"));
    for (const prompts::Asked& a : env.prompts().asked())
        QVERIFY2(a.kind != prompts::Kind::Dialog, qPrintable(a.title)); // no mail dialog
}

void TestFacturenPage::mail_prepares_message_data() {
    QTest::addColumn<bool>("klant_weg");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("aanhef");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("label"); // the attachment's file name
    QTest::newRow("customer") << false << "info@korenbloem.example.com"
                              << "Bakkerij De Korenbloem"
                              << "F2024-002"
                              << "F2024-002.pdf";
    QTest::newRow("deleted customer") << true << ""
                                      << "relatie"
                                      << "F2024-002"
                                      << "F2024-002.pdf";
    // The text keeps the number; only the file name loses the characters a file name cannot hold.
    QTest::newRow("number with a slash") << false << "info@korenbloem.example.com"
                                         << "Bakkerij De Korenbloem"
                                         << "2024/002"
                                         << "2024-002.pdf";
}

void TestFacturenPage::mail_prepares_message() {
    QFETCH(bool, klant_weg);
    QFETCH(QString, to);
    QFETCH(QString, aanhef);
    QFETCH(QString, nummer);
    QFETCH(QString, label);
    TestEnv env;
    Settings s = load_settings();
    s.set("bedrijf_naam", "Jansen, B.V.");
    save_settings(s);
    vul_factuureisen_aan(); // leaving the program makes it final
    get_db().exec("UPDATE facturen SET nummer = ? WHERE nummer = 'F2024-002'", {nummer});
    if (klant_weg) {
        // Sent once while the customer existed (so final, with its details kept); the customer went later.
        QVERIFY(maak_definitief(demo::F2024_002.id).first);
        get_db().exec("DELETE FROM klanten WHERE id = 2");
    }
    FacturenPage page("verkoop");
    toon(page);
    page.refresh();
    const QString status =
        get_db().scalar("SELECT status FROM facturen WHERE nummer = ?", {nummer}).toString();

    const QStringList voor = nieuwe_pdfs({});
    QStringList getoond, bijlagen;
    on_dialog<MailDialog>(env.prompts(), [&](MailDialog& d) {
        getoond << d.to_edit()->text() << d.subject_edit()->text() << d.body_edit()->toPlainText()
                << d.findChild<QLabel*>("mail_bijlage")->text();
        bijlagen = nieuwe_pdfs(voor); // drawn before the dialog opened
        d.reject();
    });
    QVERIFY(click_row_button(page.tbl_open, 0, "mail"));
    QCOMPARE(getoond,
             (QStringList{to, QString("Factuur %1 — Jansen, B.V.").arg(nummer),
                          QString("Geachte %1,\n\nHierbij ontvangt u factuur %2.\n\nMet vriendelijke "
                                  "groet,\nJansen, B.V.")
                              .arg(aanhef, nummer),
                          "📎 Bijlage: " + label}));
    QCOMPARE(bijlagen.size(), 1);
    const QFileInfo pdf(QDir(platform::run_temp_dir()).filePath(bijlagen[0]));
    QCOMPARE(pdf.suffix(), QString("pdf"));
    QVERIFY(pdf.size() > 0);
    QCOMPARE(nieuwe_pdfs(voor), bijlagen); // kept after the dialog closed
    QCOMPARE(env.prompts().asked().size(), 1);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Dialog);
    QCOMPARE(env.prompts().last().title, QString("E-mail versturen"));
    QCOMPARE(env.prompts().last().text, QString("MailDialog"));
    QCOMPARE(get_db().scalar("SELECT status FROM facturen WHERE nummer = ?", {nummer}).toString(), status);
}

void TestFacturenPage::attachment_button_of_purchase() {
    TestEnv env;
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    FacturenPage page("inkoop");
    toon(page);
    page.refresh();
    QVERIFY(click_row_button(page.tbl_bet, 0, "bijlage"));
    QCOMPARE(env.prompts().last().title, QString("Bijlage"));
    QCOMPARE(env.prompts().last().text, QString("Geen bijlage gekoppeld aan deze boeking."));

    // A path only, of a file that is not there: nothing to open, also after the next start.
    const QString pad = env.path("kpn.pdf");
    get_db().exec("UPDATE facturen SET bijlage_pad = ? WHERE nummer = 'INK-002'", {pad});
    init_db();
    QVERIFY(click_row_button(page.tbl_bet, 0, "bijlage"));
    QCOMPARE(env.prompts().asked().size(), 2);
    QVERIFY(handed.isEmpty());
    // Taken in at a start while it was there, it opens from the administration's own copy.
    get_db().exec("DELETE FROM bijlagen_ontbrekend");
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF kpn");
    f.close();
    init_db();
    QVERIFY(QFile::remove(pad));
    QVERIFY(click_row_button(page.tbl_bet, 0, "bijlage"));
    QCOMPARE(handed.size(), 1);
    QVERIFY2(handed.first().startsWith("open:" + platform::run_temp_dir() + "/kpn_"),
             qPrintable(handed.first()));
    QFile opened(handed.first().mid(5));
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), QByteArray("%PDF kpn"));
}

QTEST_MAIN(TestFacturenPage)
#include "test_facturen_page.moc"
