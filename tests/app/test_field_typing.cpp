// Every date and number field of the dialogs, typed into by key events as a user types, in the dialog
// opened as the program opens it, saved, and read back from the database.
#include "assets/ui/inventaris_dialog.h"
#include "assets/ui/inventaris_page.h"
#include "assets/ui/leniingen_page.h"
#include "assets/ui/lening_dialog.h"
#include "assets/ui/voorraad_mutatie_dlg.h"
#include "assets/ui/voorraad_page.h"
#include "books/ui/grootboek_page.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "documents/factuur_layout.h"
#include "documents/ui/a4_canvas.h"
#include "documents/ui/block_list_panel.h"
#include "documents/ui/factuur_designer_dialog.h"
#include "documents/ui/properties_panel.h"
#include "purchases/ui/kilometer_dialog.h"
#include "purchases/ui/kilometer_page.h"
#include "purchases/ui/kosten_dialog.h"
#include "purchases/ui/kosten_page.h"
#include "sales/ui/betalingsherinnering_dialog.h"
#include "sales/ui/creditnota_dialog.h"
#include "sales/ui/creditnotas_page.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/factuur_dialog.h"
#include "sales/ui/herinneringen_page.h"
#include "sales/ui/offerte_dialog.h"
#include "sales/ui/offertes_page.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/periodieke_factuur_dialog.h"
#include "sales/ui/product_dialog.h"
#include "sales/ui/producten_page.h"
#include "sales/ui/uren_dialog.h"
#include "sales/ui/uren_page.h"
#include "settings/ui/instellingen_page.h"
#include "support/dialog_driver.h"
#include "support/regel_cells.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The texts typed into every field: a Dutch user's habits with "." and date separators.
const QStringList INVOER{"25.50", "1250.5", "3.5", "1/2/2026", "15-02-2026"};

QPushButton* knop(QWidget* in, const QString& tekst) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == tekst) return b;
    return nullptr;
}

// Tabs into the field, types the keys, and leaves it by clicking `verder` with the mouse.
void typ(QAbstractSpinBox* veld, const QString& toetsen, QWidget* verder) {
    QVERIFY(veld && verder);
    QWidget* venster = veld->window();
    venster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(venster));
    veld->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), veld);
    QTest::keyClicks(veld, toetsen);
    QTest::mouseClick(verder, Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != veld);
}

// Types into a cell of the first line and saves with a click on `opslaan`.
void typ_in_regel(RegelsTable* tabel, RegelsModel::Kolom kolom, const QString& toetsen,
                  QPushButton* opslaan) {
    QVERIFY(tabel->model()->rowCount() > 0);
    type_in_regel_cell(tabel, 0, tabel->column(RegelsModel::Kolom::Omschrijving), "Werk");
    QVERIFY(type_in_regel_cell(tabel, 0, tabel->column(kolom), toetsen));
    QTest::mouseClick(opslaan, Qt::LeftButton);
}

QString opgeslagen(const QString& sql) {
    return get_db().scalar(sql).toString();
}

QString nieuwste(const QString& tabel, const QString& kolom) {
    return opgeslagen(QStringLiteral("SELECT %1 FROM %2 ORDER BY id DESC LIMIT 1").arg(kolom, tabel));
}

// Each dialog: open it as its page does, type into the named field, save, and give what was stored.
using Invuller = std::function<QString(TestEnv&, const QString& veld, const QString& toetsen)>;

QString uren(TestEnv& env, const QString& veld, const QString& toetsen) {
    UrenPage page;
    page.refresh();
    on_dialog<UrenDialog>(env.prompts(), [&](UrenDialog& d) {
        const QMap<QString, QAbstractSpinBox*> velden{
            {"datum", d.datum}, {"uren", d.uren}, {"tarief", d.tarief}};
        typ(velden.value(veld), toetsen, d.btn_opslaan);
    });
    page.btn_nieuw->click();
    return nieuwste("uren", veld);
}

QString periodiek(TestEnv& env, const QString& veld, const QString& toetsen) {
    PeriodiekeFacturenPage page;
    page.refresh();
    on_dialog<PeriodiekeFactuurDialog>(env.prompts(), [&](PeriodiekeFactuurDialog& d) {
        d.naam->setText("Hosting");
        const QMap<QString, QAbstractSpinBox*> velden{{"volgende_datum", d.volgende_datum},
                                                      {"prijs", d.prijs}};
        typ(velden.value(veld), toetsen, d.btn_opslaan);
    });
    page.btn_nieuw->click();
    return nieuwste("periodieke_facturen", veld);
}

// The letter is written anew when the level changes; its date is the first one in it.
QString herinnering(TestEnv& env, const QString&, const QString& toetsen) {
    HerinneringenPage page;
    page.refresh();
    QString brief;
    on_dialog<BetalingsherinneringDialog>(env.prompts(), [&](BetalingsherinneringDialog& d) {
        typ(d.datum, toetsen, d.tekst);
        d.cmb_type->setCurrentIndex(1);
        brief = d.tekst->toPlainText();
    });
    if (!click_row_button(page.table, 0, "herinnering")) return "geen knop";
    const QRegularExpressionMatch m = QRegularExpression("\\d\\d-\\d\\d-\\d{4}").match(brief);
    return iso_datum(QDate::fromString(m.captured(), "dd-MM-yyyy"));
}

QString kilometers(TestEnv& env, const QString& veld, const QString& toetsen) {
    KilometerPage page;
    page.refresh();
    on_dialog<KilometerDialog>(env.prompts(), [&](KilometerDialog& d) {
        const QMap<QString, QAbstractSpinBox*> velden{{"datum", d.datum}, {"km", d.km}, {"tarief", d.tarief}};
        typ(velden.value(veld), toetsen, knop(&d, "Opslaan"));
    });
    page.btn_nieuw->click();
    return nieuwste("kilometers", veld);
}

QString voorraad(TestEnv& env, const QString& veld, const QString& toetsen) {
    VoorraadPage page;
    page.refresh();
    on_dialog<VoorraadMutatieDlg>(env.prompts(), [&](VoorraadMutatieDlg& d) {
        if (veld != "aantal") d.aantal->setValue(1);
        const QMap<QString, QAbstractSpinBox*> velden{
            {"datum", d.datum}, {"aantal", d.aantal}, {"prijs_per_stuk", d.prijs}};
        typ(velden.value(veld), toetsen, knop(&d, "Opslaan"));
    });
    if (!click_row_button(page.card_producten->table(), 0, "mutatie")) return "geen knop";
    return nieuwste("voorraad", veld);
}

QString lening(TestEnv& env, const QString& veld, const QString& toetsen) {
    LeniingenPage page;
    page.refresh();
    on_dialog<LeningDialog>(env.prompts(), [&](LeningDialog& d) {
        d.naam->setText("Bus");
        const QMap<QString, QAbstractSpinBox*> velden{
            {"startdatum", d.startdatum}, {"einddatum", d.einddatum}, {"hoofdsom", d.hoofdsom},
            {"saldo_huidig", d.saldo},    {"rente_pct", d.rente},     {"maandlast", d.maandlast}};
        typ(velden.value(veld), toetsen, knop(&d, "Opslaan"));
    });
    page.btn_nieuw->click();
    return nieuwste("leningen", veld);
}

QString inventaris(TestEnv& env, const QString& veld, const QString& toetsen) {
    InventarisPage page;
    page.refresh();
    on_dialog<InventarisDialog>(env.prompts(), [&](InventarisDialog& d) {
        d.naam->setText("Laptop");
        const QMap<QString, QAbstractSpinBox*> velden{{"aanschafdatum", d.aanschafdatum},
                                                      {"aanschafwaarde", d.aanschafwaarde},
                                                      {"afschrijving_jaren", d.afschrijving_jaren},
                                                      {"restwaarde", d.restwaarde}};
        typ(velden.value(veld), toetsen, knop(&d, "Opslaan"));
    });
    page.btn_nieuw->click();
    return nieuwste("inventaris", veld);
}

// The page asks the journal for the range its fields show when "Tonen" is clicked.
QString grootboek(TestEnv&, const QString& veld, const QString& toetsen) {
    GrootboekPage page;
    page.show();
    QDateEdit* datum = veld == "van" ? page.van : page.tot;
    typ(datum, toetsen, page.btn_tonen);
    return iso_datum(datum->date());
}

QString kosten(TestEnv& env, const QString& veld, const QString& toetsen) {
    KostenPage page;
    page.refresh();
    on_dialog<KostenDialog>(env.prompts(), [&](KostenDialog& d) {
        d.omschrijving->setText("Lunch");
        if (veld != "bedrag") d.bedrag->setValue(10);
        const QMap<QString, QAbstractSpinBox*> velden{{"datum", d.datum}, {"bedrag", d.bedrag}};
        typ(velden.value(veld), toetsen, d.btn_opslaan);
    });
    page.btn_nieuw->click();
    return nieuwste("kosten", veld);
}

QString product(TestEnv& env, const QString&, const QString& toetsen) {
    ProductenPage page;
    page.refresh();
    on_dialog<ProductDialog>(env.prompts(), [&](ProductDialog& d) {
        d.inp_naam->setText("Advies");
        typ(d.inp_prijs, toetsen, knop(&d, "Opslaan"));
    });
    knop(&page, "+ Nieuw product")->click();
    return nieuwste("producten", "prijs");
}

// A new sales invoice: its date, its payment date (status "betaald") and its first line.
QString factuur(TestEnv& env, const QString& veld, const QString& toetsen) {
    FacturenPage page;
    page.refresh();
    env.prompts().answer(true); // "Wettelijke check": save anyway
    on_dialog<FactuurDialog>(env.prompts(), [&](FactuurDialog& d) {
        d.klant_combo->setCurrentIndex(d.klant_combo->findText(demo::KORENBLOEM.naam));
        if (d.tabel->model()->rowCount() == 0) d.btn_regel->click();
        if (veld == "betaaldatum") d.status_combo->setCurrentText("betaald");
        if (veld == "aantal" || veld == "prijs")
            typ_in_regel(d.tabel, veld == "aantal" ? RegelsModel::Kolom::Aantal : RegelsModel::Kolom::Prijs,
                         toetsen, d.btn_opslaan);
        else
            typ(veld == "datum" ? d.datum_edit : d.betaaldatum_edit, toetsen, d.btn_opslaan);
    });
    knop(&page, "+ Nieuwe factuur")->click();
    if (veld == "aantal" || veld == "prijs")
        return opgeslagen("SELECT " + veld +
                          " FROM factuur_regels WHERE factuur_id = (SELECT MAX(id) FROM facturen)");
    return nieuwste("facturen", veld);
}

QString offerte(TestEnv& env, const QString& veld, const QString& toetsen) {
    OffertesPage page;
    page.refresh();
    on_dialog<OfferteDialog>(env.prompts(), [&](OfferteDialog& d) {
        if (veld == "aantal" || veld == "prijs")
            typ_in_regel(d.tabel, veld == "aantal" ? RegelsModel::Kolom::Aantal : RegelsModel::Kolom::Prijs,
                         toetsen, d.btn_opslaan);
        else
            typ(veld == "datum" ? d.datum_edit : d.geldig_edit, toetsen, d.btn_opslaan);
    });
    knop(&page, "+ Nieuwe offerte")->click();
    if (veld == "aantal" || veld == "prijs")
        return opgeslagen("SELECT " + veld +
                          " FROM offerte_regels WHERE offerte_id = (SELECT MAX(id) FROM offertes)");
    return nieuwste("offertes", veld);
}

QString creditnota(TestEnv& env, const QString& veld, const QString& toetsen) {
    CreditnotasPage page;
    page.refresh();
    on_dialog<CreditnotaDialog>(env.prompts(), [&](CreditnotaDialog& d) {
        d.klant_combo->setCurrentIndex(d.klant_combo->findText(demo::KORENBLOEM.naam));
        if (veld == "aantal" || veld == "prijs")
            typ_in_regel(d.tabel, veld == "aantal" ? RegelsModel::Kolom::Aantal : RegelsModel::Kolom::Prijs,
                         toetsen, d.btn_opslaan);
        else
            typ(d.datum_edit, toetsen, d.btn_opslaan);
    });
    knop(&page, "+ Nieuwe creditnota")->click();
    if (veld == "aantal" || veld == "prijs")
        return opgeslagen("SELECT " + veld +
                          " FROM factuur_regels WHERE factuur_id = (SELECT MAX(id) FROM facturen)");
    return nieuwste("facturen", veld);
}

// The layout designer, opened from the settings page: the fields of the totals block, saved to the
// layout file.
QString designer(TestEnv& env, const QString& veld, const QString& toetsen) {
    InstellingenPage page;
    on_dialog<FactuurDesignerDialog>(env.prompts(), [&](FactuurDesignerDialog& d) {
        const Layout& blokken = d.canvas()->blocks();
        for (std::size_t i = 0; i < blokken.size(); ++i)
            if (block_text(blokken[i], "id") == "totalen")
                QTest::mouseClick(d.block_list()->buttons().at(qsizetype(i)), Qt::LeftButton);
        typ(d.properties()->findChild<QAbstractSpinBox*>("prop_" + veld), toetsen,
            d.findChild<QPushButton*>("designer_opslaan"));
    });
    knop(&page, "🎨  Factuur Layout Designer")->click();
    for (const LayoutBlock& b : load_layout())
        if (block_text(b, "id") == "totalen") return QString::number(block_number(b, qPrintable(veld)));
    return "geen blok";
}

// The settings page's start date, saved with the page's own button.
QString instellingen(TestEnv&, const QString&, const QString& toetsen) {
    InstellingenPage page;
    page.show();
    typ(page.startdatum, toetsen, knop(&page, "💾  Instellingen opslaan"));
    return load_settings().value("startdatum");
}

const QMap<QString, Invuller> DIALOGEN{
    {"uren", uren},
    {"periodiek", periodiek},
    {"herinnering", herinnering},
    {"kilometers", kilometers},
    {"voorraad", voorraad},
    {"lening", lening},
    {"inventaris", inventaris},
    {"grootboek", grootboek},
    {"kosten", kosten},
    {"product", product},
    {"factuur", factuur},
    {"offerte", offerte},
    {"creditnota", creditnota},
    {"designer", designer},
    {"instellingen", instellingen},
};

struct Veld {
    const char* dialoog;
    const char* naam;
    QStringList opgeslagen; // per text of INVOER, in its order
};
} // namespace

class TestFieldTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typed_and_stored_data();
    void typed_and_stored();
};

// Typed as on a Dutch desktop, whose number format has the decimal comma.
void TestFieldTyping::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
}

void TestFieldTyping::typed_and_stored_data() {
    QTest::addColumn<QString>("dialoog");
    QTest::addColumn<QString>("veld");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("opgeslagen");

    // A date field reads a number as day and month of the year it shows; a number field that holds the
    // whole number gets it all. A key that a field refuses (past its maximum, a date separator) ends what
    // is typed: the rest never lands a place too far to the left.
    const auto datum = [](const QString& jaar) {
        return QStringList{jaar + "-05-25", jaar + "-05-12", jaar + "-05-03", "2026-02-01", "2026-02-15"};
    };
    const QStringList getal{"25.5", "1250.5", "3.5", "1", "15"};
    const QList<Veld> velden{
        {"uren", "datum", datum("2024")},
        {"uren", "uren", {"2", "12", "3.5", "1", "15"}}, // up to 24
        {"uren", "tarief", getal},
        {"periodiek", "volgende_datum", datum("2024")},
        {"periodiek", "prijs", getal},
        {"herinnering", "datum", datum("2024")},
        {"kilometers", "datum", datum("2024")},
        {"kilometers", "km", getal},
        {"kilometers", "tarief", {"2", "1", "3.5", "1", "1"}}, // up to € 10
        {"voorraad", "datum", datum("2024")},
        {"voorraad", "aantal", getal},
        {"voorraad", "prijs_per_stuk", getal},
        {"lening", "startdatum", datum("2024")},
        {"lening", "einddatum", datum("2034")},
        {"lening", "hoofdsom", getal},
        {"lening", "saldo_huidig", getal},
        {"lening", "rente_pct", {"25.5", "12", "3.5", "1", "15"}}, // up to 100 %
        {"lening", "maandlast", getal},
        {"inventaris", "aanschafdatum", datum("2024")},
        {"inventaris", "aanschafwaarde", getal},
        {"inventaris", "afschrijving_jaren", {"25", "12", "3", "1", "15"}}, // whole years up to 50
        {"inventaris", "restwaarde", getal},
        {"grootboek", "van", datum("2024")},
        {"grootboek", "tot", datum("2024")},
        {"kosten", "datum", datum("2024")},
        {"kosten", "bedrag", getal},
        {"product", "prijs", getal},
        {"factuur", "datum", datum("2024")},
        {"factuur", "betaaldatum", datum("2024")},
        {"factuur", "aantal", getal},
        {"factuur", "prijs", getal},
        {"offerte", "datum", datum("2024")},
        {"offerte", "geldig_tot", datum("2024")},
        {"offerte", "aantal", getal},
        {"offerte", "prijs", getal},
        {"creditnota", "datum", datum("2024")},
        {"creditnota", "aantal", getal},
        {"creditnota", "prijs", getal},
        {"instellingen", "startdatum", datum("2024")},
        // Millimetres and points with one decimal; below its minimum a field keeps what it held (the totals
        // block is 82 mm wide and 32 mm high, in 9 pt).
        {"designer", "x", {"25.5", "125", "3.5", "1", "15"}},
        {"designer", "y", {"25.5", "125", "3.5", "1", "15"}},
        {"designer", "w", {"25.5", "125", "82", "82", "15"}},
        {"designer", "h", {"25.5", "125", "3.5", "32", "15"}},
        {"designer", "font_size", {"25.5", "12", "9", "9", "15"}},
    };
    for (const Veld& v : velden)
        for (int i = 0; i < INVOER.size(); ++i)
            QTest::addRow("%s %s %s", v.dialoog, v.naam, qPrintable(INVOER.at(i)))
                << QString(v.dialoog) << QString(v.naam) << INVOER.at(i) << v.opgeslagen.at(i);
}

void TestFieldTyping::typed_and_stored() {
    QFETCH(QString, dialoog);
    QFETCH(QString, veld);
    QFETCH(QString, getypt);
    QFETCH(QString, opgeslagen);
    TestEnv env;
    const QString uitkomst = DIALOGEN.value(dialoog)(env, veld, getypt);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(uitkomst, opgeslagen);
}

QTEST_MAIN(TestFieldTyping)
#include "test_field_typing.moc"
