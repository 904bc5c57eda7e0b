// The first-run wizard as a new user meets it: four steps into the settings file, the offer to remove
// the demo administration only while there is nothing else to lose, and the start-up that opens it.
#include "app/main_window.h"
#include "app/setup_wizard.h"
#include "app/startup.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "sales/factuur_document_laden.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
int count(const char* table) {
    return get_db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// The user's way through: a name on step 1, "Maatschap" on step 2, "Paars" on step 3, to the last step.
void walk_to_last_step(SetupWizard& w) {
    QTest::keyClicks(w.fields["bedrijf_naam"], "Bakkerij Jansen");
    QTest::keyClicks(w.fields["bedrijf_iban"], "NL91ABNA0417164300");
    click(w.btn_volgende);
    w.bedrijfsvorm->setCurrentIndex(w.bedrijfsvorm->findText("Maatschap"));
    click(w.btn_volgende);
    click(w.presets.at(5));
    click(w.btn_volgende);
}

int start_velmora(const std::function<void()>& while_running) {
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        while_running();
        QCoreApplication::quit();
    });
    return run_velmora(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

int wizards_opened(const prompts::Responder& r) {
    int n = 0;
    for (const prompts::Asked& a : r.asked())
        n += a.kind == prompts::Kind::Dialog && a.text == QLatin1String("SetupWizard");
    return n;
}
} // namespace

class TestSetupWizard : public QObject {
    Q_OBJECT
private slots:
    void company_name_required_data();
    void company_name_required();
    void finished_steps_write_the_settings_data();
    void finished_steps_write_the_settings();
    void demo_box_hidden_once_real_data_exists_data();
    void demo_box_hidden_once_real_data_exists();
    void unwritable_settings_keep_the_last_step();
    void failed_cleaning_says_so_after_saving();
    void accent_colours_the_invoice_data();
    void accent_colours_the_invoice();
    void unwritable_layout_says_so_after_saving();
    void startup_opens_it_only_for_the_default_name_data();
    void startup_opens_it_only_for_the_default_name();
};

void TestSetupWizard::company_name_required_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("default name shown empty") << QString();
    QTest::newRow("only spaces") << QString("   ");
}

void TestSetupWizard::company_name_required() {
    QFETCH(QString, typed);
    TestEnv env;
    SetupWizard w;
    QCOMPARE(w.fields["bedrijf_naam"]->text(), QString());
    QCOMPARE(w.fields["bedrijf_adres"]->text(), QStringLiteral("Straat 1")); // other defaults show
    QVERIFY(w.btn_terug->isHidden());
    QTest::keyClicks(w.fields["bedrijf_naam"], "Jansen");
    w.fields["bedrijf_naam"]->clear();
    QTest::keyClicks(w.fields["bedrijf_naam"], typed);
    click(w.btn_volgende);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Verplicht veld"));
    QCOMPARE(env.prompts().last().text, QStringLiteral("Vul uw bedrijfsnaam in."));
    QCOMPARE(w.step, 0);
}

void TestSetupWizard::finished_steps_write_the_settings_data() {
    QTest::addColumn<bool>("clean");
    QTest::newRow("demo data removed") << true;
    QTest::newRow("demo data kept") << false;
}

void TestSetupWizard::finished_steps_write_the_settings() {
    QFETCH(bool, clean);
    TestEnv env;
    const int accounts = count("grootboek_rekeningen");
    SetupWizard w;
    w.show();
    walk_to_last_step(w);
    QCOMPARE(w.step, 3);
    QCOMPARE(w.btn_volgende->text(), QStringLiteral("Starten →"));
    QVERIFY(!w.demo_panel->isHidden());
    QVERIFY(w.chk_demo->isChecked()); // ticked on a fresh administration
    click(w.btn_terug);
    QCOMPARE(w.step, 2);
    click(w.btn_volgende);
    if (!clean) QTest::mouseClick(w.chk_demo, Qt::LeftButton, {}, QPoint(8, w.chk_demo->height() / 2));
    click(w.btn_volgende);

    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(env.prompts().asked().size(), 0);
    const Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam"), QStringLiteral("Bakkerij Jansen"));
    QCOMPARE(s.value("bedrijf_iban"), QStringLiteral("NL91ABNA0417164300"));
    QCOMPARE(s.value("bedrijfsvorm"), QStringLiteral("Maatschap"));
    QCOMPARE(s.value("factuur_kleur"), QStringLiteral("#7c3aed"));
    QCOMPARE(s.value("bedrijf_stad"), QStringLiteral("Amsterdam"));
    // Choices the user left alone stay out of the file.
    for (const char* untouched : {"betaaltermijn", "btw_periode", "factuur_format"})
        QVERIFY2(!s.contains(untouched), untouched);

    QCOMPARE(count("klanten"), clean ? 0 : demo::KLANTEN);
    QCOMPARE(count("facturen") == 0, clean);
    QCOMPARE(count("producten") == 0, clean);
    QCOMPARE(count("grootboek_rekeningen"), accounts);
}

void TestSetupWizard::demo_box_hidden_once_real_data_exists_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a customer added") << QString("INSERT INTO klanten (naam) VALUES ('Echte Klant BV')");
    QTest::newRow("a demo customer renamed") << QString("UPDATE klanten SET naam = 'Jansen' WHERE id = 1");
    QTest::newRow("an hour booked") << QString("INSERT INTO uren (datum, uren) VALUES ('2024-06-01', 2)");
}

void TestSetupWizard::demo_box_hidden_once_real_data_exists() {
    QFETCH(QString, change);
    TestEnv env;
    get_db().exec(change);
    const int customers = count("klanten");
    SetupWizard w;
    w.show();
    walk_to_last_step(w);
    QVERIFY(w.demo_panel->isHidden());
    QVERIFY(!w.chk_demo->isChecked());
    click(w.btn_volgende);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(count("klanten"), customers);
    QCOMPARE(load_settings().value("bedrijf_naam"), QStringLiteral("Bakkerij Jansen"));
}

void TestSetupWizard::unwritable_settings_keep_the_last_step() {
    TestEnv env;
    QVERIFY(QDir().mkpath(settings_file())); // a folder where the file belongs: no save can replace it
    SetupWizard w;
    w.show();
    walk_to_last_step(w);
    QVERIFY(w.chk_demo->isChecked());
    click(w.btn_volgende);
    QCOMPARE(env.prompts().titles(), QStringList{"Fout"});
    QVERIFY(w.isVisible());
    QCOMPARE(w.step, 3);
    QCOMPARE(w.fields["bedrijf_naam"]->text(), QStringLiteral("Bakkerij Jansen"));
    QCOMPARE(count("klanten"), demo::KLANTEN);
    QVERIFY(QFileInfo(settings_file()).isDir());
}

void TestSetupWizard::failed_cleaning_says_so_after_saving() {
    TestEnv env;
    SetupWizard w;
    w.show();
    walk_to_last_step(w);
    Db other = get_db();
    other.exec("BEGIN EXCLUSIVE");
    click(w.btn_volgende);
    other.exec("ROLLBACK");
    QCOMPARE(env.prompts().titles(), QStringList{"Fout"});
    QVERIFY2(env.prompts().last().text.contains("voorbeeldgegevens"), qPrintable(env.prompts().last().text));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(load_settings().value("bedrijf_naam"), QStringLiteral("Bakkerij Jansen"));
    QCOMPARE(count("klanten"), demo::KLANTEN);
}

void TestSetupWizard::accent_colours_the_invoice_data() {
    QTest::addColumn<int>("preset"); // the quick choice clicked on step 3; -1 for none
    QTest::addColumn<QString>("kleur");
    QTest::addColumn<QString>("header_tekst"); // the table header's text against the new fill
    QTest::newRow("Paars, dark") << 5 << "#7c3aed"
                                 << "#f0f0f0";
    QTest::newRow("Goud, light") << 0 << "#c9a84c"
                                 << "#111111";
    QTest::newRow("none picked") << -1 << QString() << QString();
}

// The accent of step 3 is what the invoice shows, set as the designer's quick colours set it.
void TestSetupWizard::accent_colours_the_invoice() {
    QFETCH(int, preset);
    QFETCH(QString, kleur);
    QFETCH(QString, header_tekst);
    TestEnv env;
    SetupWizard w;
    w.show();
    QTest::keyClicks(w.fields["bedrijf_naam"], "Bakkerij Jansen");
    click(w.btn_volgende);
    click(w.btn_volgende);
    if (preset >= 0) click(w.presets.at(preset));
    click(w.btn_volgende);
    QTest::mouseClick(w.chk_demo, Qt::LeftButton, {}, QPoint(8, w.chk_demo->height() / 2)); // keep the demo
    click(w.btn_volgende);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(env.prompts().asked().size(), 0);

    if (kleur.isEmpty()) {
        QVERIFY(!QFile::exists(LAYOUT_FILE)); // an untouched choice leaves the invoice as it was
        return;
    }
    const Layout layout = load_layout();
    const auto kleur_van = [&](const char* id, const char* key) {
        return block_text(*find_block(layout, id), key);
    };
    QCOMPARE(kleur_van("header_bar", "bg"), kleur);
    QCOMPARE(kleur_van("footer_bar", "bg"), kleur);
    QCOMPARE(kleur_van("regels_tabel", "header_bg"), kleur);
    QCOMPARE(kleur_van("regels_tabel", "header_fg"), header_tekst);
    QCOMPARE(kleur_van("totalen", "accent"), kleur);
    QCOMPARE(*find_block(layout, "klant_info"), *find_block(DEFAULT_BLOCKS(), "klant_info"));

    // And the next PDF prints its total in it.
    const QString pad = env.path("f.pdf");
    QVERIFY(generate_factuur_pdf(demo::F2024_002.id, pad).first);
    const auto pdf = pdftext::read_pdf(pad);
    const QList<pdftext::Word> totaal = pdf.find("TOTAAL");
    QCOMPARE(totaal.size(), qsizetype(1));
    const QColor gedrukt = totaal.first().colour, verwacht(kleur); // PDF colours round to a step either way
    QVERIFY2(std::abs(gedrukt.red() - verwacht.red()) <= 1 &&
                 std::abs(gedrukt.green() - verwacht.green()) <= 1 &&
                 std::abs(gedrukt.blue() - verwacht.blue()) <= 1,
             qPrintable(gedrukt.name()));
}

void TestSetupWizard::unwritable_layout_says_so_after_saving() {
    TestEnv env;
    QVERIFY(QDir().mkpath(LAYOUT_FILE)); // a folder where the layout file belongs
    SetupWizard w;
    w.show();
    walk_to_last_step(w);
    click(w.btn_volgende);
    QCOMPARE(env.prompts().titles(), QStringList{"Fout"});
    QVERIFY2(
        env.prompts().last().text.startsWith("Uw instellingen zijn opgeslagen, maar de accentkleur staat "
                                             "nog niet op uw facturen."),
        qPrintable(env.prompts().last().text));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(load_settings().value("factuur_kleur"), QStringLiteral("#7c3aed"));
    QCOMPARE(count("klanten"), 0); // the rest of finishing went on
}

void TestSetupWizard::startup_opens_it_only_for_the_default_name_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no settings file") << QVariant() << true;
    QTest::newRow("default with blanks") << QVariant("  Mijn Bedrijf ") << true;
    QTest::newRow("blank") << QVariant("   ") << true;
    QTest::newRow("a real name") << QVariant("Jansen") << false;
}

void TestSetupWizard::startup_opens_it_only_for_the_default_name() {
    QFETCH(QVariant, stored);
    QFETCH(bool, opens);
    TestEnv env;
    if (stored.isValid()) {
        Settings s = load_settings();
        s.set("bedrijf_naam", stored.toString());
        save_settings(s);
    }
    if (opens)
        on_dialog<SetupWizard>(env.prompts(), [](SetupWizard& w) {
            QTest::keyClicks(w.fields["bedrijf_naam"], "Jansen");
            click(w.btn_volgende);
            click(w.btn_volgende);
            w.fields["app_naam"]->setText("Boekje");
            click(w.btn_volgende);
            click(w.btn_volgende);
        });
    QString sidebar_name;
    QCOMPARE(start_velmora([&] {
                 for (QWidget* top : QApplication::topLevelWidgets())
                     if (auto* window = qobject_cast<MainWindow*>(top))
                         sidebar_name = window->lbl_app_naam->text();
             }),
             0);
    QCOMPARE(wizards_opened(env.prompts()), opens ? 1 : 0);
    // The sidebar is read after the wizard, so it shows what was just chosen.
    QCOMPARE(sidebar_name, opens ? QStringLiteral("Boekje") : QStringLiteral("Velmora"));
    QCOMPARE(load_settings().value("bedrijf_naam").trimmed(),
             opens ? QStringLiteral("Jansen") : stored.toString());
}

QTEST_MAIN(TestSetupWizard)
#include "test_setup_wizard.moc"
