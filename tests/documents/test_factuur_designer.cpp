// The layout designer window: block list, canvas and properties panel over one layout, saved to the
// layout file and read back through the invoice PDF.
#include "core/db.h"
#include "core/platform.h"
#include "core/settings.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/pdf_voorbeeld.h"
#include "documents/ui/a4_canvas.h"
#include "documents/ui/block_list_panel.h"
#include "documents/ui/color_palette.h"
#include "documents/ui/color_swatch.h"
#include "documents/ui/factuur_designer_dialog.h"
#include "documents/ui/factuur_voorbeeld_dialog.h"
#include "documents/ui/properties_panel.h"
#include "sales/factuur_document_laden.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/plain_user_rights.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>
#include <functional>

namespace {
constexpr double K = 72.0 / 25.4; // points per millimetre

template <class T> T* child(QObject* parent, const char* name) {
    T* c = parent->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no widget %s", name);
    return c;
}
QPushButton* top_button(FactuurDesignerDialog& d, const char* name) {
    return child<QPushButton>(&d, name);
}
QDoubleSpinBox* spin(FactuurDesignerDialog& d, const char* key) {
    return child<QDoubleSpinBox>(d.properties(), (std::string("prop_") + key).c_str());
}
QCheckBox* check(FactuurDesignerDialog& d, const char* key) {
    return child<QCheckBox>(d.properties(), (std::string("prop_") + key).c_str());
}
ColorPalette* palette(FactuurDesignerDialog& d, const char* key) {
    return child<ColorPalette>(d.properties(), (std::string("palette_") + key).c_str());
}

void click_list(FactuurDesignerDialog& d, const QString& id) {
    const Layout& l = d.canvas()->blocks();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (block_text(l[i], "id") == id) {
            QTest::mouseClick(d.block_list()->buttons().at(qsizetype(i)), Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable("no block " + id));
}

QPoint centre_of(const LayoutBlock& b) {
    return QPoint(mm2px(block_number(b, "x") + block_number(b, "w") / 2),
                  mm2px(block_number(b, "y") + block_number(b, "h") / 2));
}
QPoint corner_of(const LayoutBlock& b) {
    return QPoint(mm2px(block_number(b, "x") + block_number(b, "w")),
                  mm2px(block_number(b, "y") + block_number(b, "h")));
}

void drag(A4Canvas* canvas, const QPoint& from, const QPoint& offset) {
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + offset * step / 4);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + offset);
}

std::string dump(const Layout& l) {
    return nlohmann::ordered_json(l).dump(2, ' ', true);
}

Layout saved_with(const std::function<void(Layout&)>& change) {
    Layout l = DEFAULT_BLOCKS();
    change(l);
    save_layout(l);
    return l;
}

int demo_invoice() {
    return get_db().scalar("SELECT id FROM facturen WHERE nummer = ?", {QStringLiteral("F2024-001")}).toInt();
}

QString draw(const TestEnv& env, const QString& name) {
    const QString path = env.path(name);
    const auto [ok, msg] = generate_factuur_pdf(demo_invoice(), path);
    if (!ok) qWarning() << msg;
    return path;
}

// Where the PDF puts the grand-total row: its label and the amount on the same baseline.
struct TotalRow {
    double label_x = 0, baseline = 0, amount_right = 0;
};
TotalRow total_row(const QString& pdf) {
    const auto d = pdftext::read_pdf(pdf);
    const auto labels = d.find_line(QStringLiteral("TOTAAL incl. BTW"), 0);
    if (labels.size() != 1) return {};
    TotalRow row{labels[0].x, labels[0].baseline, 0};
    for (const auto& l : d.lines)
        if (std::abs(l.baseline - row.baseline) < 0.5 && l.x > labels[0].right) row.amount_right = l.right;
    return row;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

#define QCOMPARE_PT(actual, expected)                                                                        \
    QVERIFY2(std::abs((actual) - (expected)) <= 0.5,                                                         \
             qPrintable(QStringLiteral("%1 is not %2").arg(actual).arg(expected)))

class TestFactuurDesigner : public QObject {
    Q_OBJECT

private slots:
    void window();
    void palette_picks();
    void drag_then_save_data();
    void drag_then_save();
    void groups_follow_the_block_data();
    void groups_follow_the_block();
    void quick_colours_data();
    void quick_colours();
    void geen_leaves_the_block_unfilled();
    void selecting_without_an_edit_writes_nothing();
    void hidden_block_stays_in_the_list();
    void reset_and_close_keep_the_saved_layout();
    void failed_save_keeps_the_changes();
    void undo_all_gives_back_the_loaded_layout_data();
    void undo_all_gives_back_the_loaded_layout();
    void history_lives_as_long_as_the_window();
    void preview_draws_the_canvas_layout();
    void preview_without_sales_invoice_data();
    void preview_without_sales_invoice();
    void failed_preview_shows_the_reason();
};

void TestFactuurDesigner::window() {
    TestEnv env(false);
    FactuurDesignerDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Factuur Template Designer — Velmora Pro"));
    QCOMPARE(d.size(), QSize(1300, 850));
    QCOMPARE(d.minimumSize(), QSize(1000, 700));
    QStringList texts;
    for (const char* name : {"designer_ongedaan", "designer_opnieuw", "designer_herstellen",
                             "designer_voorbeeld", "designer_opslaan", "designer_sluiten"})
        texts << top_button(d, name)->text();
    QCOMPARE(texts,
             QStringList({"↶", "↷", "↺ Standaard herstellen", "👁  Voorbeeld", "💾  Opslaan", "✕ Sluiten"}));
    auto* bar = top_button(d, "designer_opslaan")->parentWidget()->layout();
    QCOMPARE(bar->indexOf(top_button(d, "designer_voorbeeld")) + 1,
             bar->indexOf(top_button(d, "designer_opslaan")));
    QVERIFY(!top_button(d, "designer_ongedaan")->isEnabled());
    QVERIFY(!top_button(d, "designer_opnieuw")->isEnabled());
    QCOMPARE(child<QLabel>(&d, "designer_hint")->text(),
             QStringLiteral(
                 "  ↕ Sleep blokken • ↔ Versleep het formaat met het blauwe hoekje • Klik een blok voor "
                 "opties"));
    // Enter in a spin box must not press a top-bar button.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        QVERIFY2(!b->autoDefault(), qPrintable(b->text()));
    QCOMPARE(d.canvas()->blocks(), DEFAULT_BLOCKS());
    QCOMPARE(d.block_list()->buttons().size(), 11);
    QVERIFY(!d.properties()->isEnabled());
    QCOMPARE(child<QLabel>(d.properties(), "prop_titel")->text(), QStringLiteral("Selecteer een blok"));
    QCOMPARE(PALETTE_COLORS().size(), 80);
    QCOMPARE(palette(d, "bg")->findChildren<ColorSwatch*>().size(), 80);
}

void TestFactuurDesigner::palette_picks() {
    TestEnv env(false);
    ColorPalette p;
    QSignalSpy picked(&p, &ColorPalette::color_selected);
    QCOMPARE(p.color(), QStringLiteral("#c9a84c"));
    ColorSwatch* swatch = p.findChildren<ColorSwatch*>().at(30);
    QCOMPARE(swatch->toolTip(), QStringLiteral("#e3f2fd"));
    QTest::mousePress(swatch, Qt::LeftButton); // on the press, not the release
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.last().at(0).toString(), QStringLiteral("#e3f2fd"));
    QTest::mouseRelease(swatch, Qt::LeftButton);

    QTest::mouseClick(p.none_button(), Qt::LeftButton);
    QCOMPARE(picked.last().at(0).toString(), QString());
    QCOMPARE(p.color(), QString());

    QTest::mouseClick(p.custom_button(), Qt::LeftButton); // cancelled
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Color);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Kies kleur"));
    QCOMPARE(env.prompts().last().text, QStringLiteral("#ffffff")); // white stands in for none
    QCOMPARE(picked.count(), 2);
    QCOMPARE(p.color(), QString());

    env.prompts().answer(QColor(0xAB, 0xCD, 0xEF));
    QTest::mouseClick(p.custom_button(), Qt::LeftButton);
    QCOMPARE(picked.count(), 3);
    QCOMPARE(picked.last().at(0).toString(), QStringLiteral("#abcdef"));
}

void TestFactuurDesigner::drag_then_save_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRectF>("expected");   // x, y, w, h in mm after the drag
    QTest::addColumn<QPointF>("row_shift"); // of the grand-total label, mm right and down
    QTest::addColumn<double>("amount_shift");
    QTest::newRow("move 20 mm down and 10 mm left")
        << QPoint(354, 442) << QPoint(-22, 44) << QRectF(110, 205, 82, 32) << QPointF(-10, 20) << -10.0;
    QTest::newRow("resize gripped 16 px inside the corner")
        << QPoint(444 - 16, 477 - 16) << QPoint(11, 22) << QRectF(120, 185, 87, 42) << QPointF(0, 0) << 5.0;
}

void TestFactuurDesigner::drag_then_save() {
    QFETCH(QPoint, press);
    QFETCH(QPoint, offset);
    QFETCH(QRectF, expected);
    QFETCH(QPointF, row_shift);
    QFETCH(double, amount_shift);
    TestEnv env;
    const TotalRow before = total_row(draw(env, "voor.pdf"));
    QVERIFY(before.amount_right > before.label_x);

    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QSignalSpy saved(&d, &FactuurDesignerDialog::layout_saved);
    drag(d.canvas(), press, offset);
    QCOMPARE(d.canvas()->selected(), QStringLiteral("totalen"));
    QCOMPARE(spin(d, "y")->value(), expected.y()); // the panel shows the dragged block
    QCOMPARE(spin(d, "h")->value(), expected.height());
    check(d, "bold")->click();
    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Information);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Opgeslagen"));
    QCOMPARE(env.prompts().last().text,
             QStringLiteral("Template layout opgeslagen.\nDe volgende PDF gebruikt dit ontwerp."));
    QCOMPARE(saved.count(), 1);
    QVERIFY(d.isVisible());

    const Layout file = load_layout();
    const LayoutBlock& t = *find_block(file, "totalen");
    QCOMPARE(QRectF(block_number(t, "x"), block_number(t, "y"), block_number(t, "w"), block_number(t, "h")),
             expected);
    QCOMPARE(block_flag(t, "bold", false), true);

    const TotalRow after = total_row(draw(env, "na.pdf"));
    QCOMPARE_PT(after.label_x - before.label_x, row_shift.x() * K);
    QCOMPARE_PT(after.baseline - before.baseline, -row_shift.y() * K);
    QCOMPARE_PT(after.amount_right - before.amount_right, amount_shift * K);
}

void TestFactuurDesigner::groups_follow_the_block_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("accent");
    QTest::newRow("totals") << "totalen" << false << true;
    QTest::newRow("line table") << "regels_tabel" << true << false;
    QTest::newRow("customer") << "klant_info" << false << false;
    QTest::newRow("header bar") << "header_bar" << false << false;
}

void TestFactuurDesigner::groups_follow_the_block() {
    QFETCH(QString, block);
    QFETCH(bool, table);
    QFETCH(bool, accent);
    TestEnv env(false);
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* title = child<QLabel>(d.properties(), "prop_titel");
    auto* table_group = child<QGroupBox>(d.properties(), "groep_tabel");
    auto* accent_group = child<QGroupBox>(d.properties(), "groep_accent");
    const QString label = block_text(*d.canvas()->get_block(block), "label");

    // Once through the list, once through the canvas, with a cleared selection between.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            click_list(d, block);
            QCOMPARE(d.canvas()->selected(), block);
        } else {
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, QPoint(230, 600));
            QVERIFY(!d.properties()->isEnabled());
            QCOMPARE(title->text(), QStringLiteral("Selecteer een blok"));
            for (QPushButton* b : d.block_list()->buttons())
                QVERIFY(!b->isChecked());
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, centre_of(*d.canvas()->get_block(block)));
            int checked = 0;
            for (QPushButton* b : d.block_list()->buttons())
                if (b->isChecked()) {
                    ++checked;
                    QCOMPARE(b->text(), label);
                }
            QCOMPARE(checked, 1);
        }
        QVERIFY(d.properties()->isEnabled());
        QCOMPARE(title->text(), label);
        QCOMPARE(table_group->isVisible(), table);
        QCOMPARE(accent_group->isVisible(), accent);
    }
    QCOMPARE(d.undo_stack()->count(), 0);
}

void TestFactuurDesigner::quick_colours_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("answer"); // invalid: the colour dialog is cancelled
    QTest::addColumn<bool>("without_table");
    QTest::addColumn<QByteArray>("changes"); // {"block": {"key": value}}
    QTest::addColumn<bool>("asked");
    QTest::newRow("header bar recolours the footer bar too")
        << "header_bar" << QColor("#123456") << false
        << QByteArray(R"({"header_bar": {"bg": "#123456"}, "footer_bar": {"bg": "#123456"}})") << true;
    QTest::newRow("light table header gets dark text")
        << "regels_tabel" << QColor("#f0e0a0") << false
        << QByteArray(R"({"regels_tabel": {"header_bg": "#f0e0a0", "header_fg": "#111111"}})") << true;
    QTest::newRow("dark table header gets light text")
        << "regels_tabel" << QColor("#202040") << false
        << QByteArray(R"({"regels_tabel": {"header_bg": "#202040", "header_fg": "#f0f0f0"}})") << true;
    QTest::newRow("totals accent") << "totalen" << QColor("#336699") << false
                                   << QByteArray(R"({"totalen": {"accent": "#336699"}})") << true;
    QTest::newRow("cancelled changes nothing")
        << "header_bar" << QColor() << false << QByteArray("{}") << true;
    QTest::newRow("a block missing from the layout does nothing")
        << "regels_tabel" << QColor("#202040") << true << QByteArray("{}") << false;
}

void TestFactuurDesigner::quick_colours() {
    QFETCH(QString, button);
    QFETCH(QColor, answer);
    QFETCH(bool, without_table);
    QFETCH(QByteArray, changes);
    QFETCH(bool, asked);
    TestEnv env(false);
    if (without_table) saved_with([](Layout& l) { l.erase(l.begin() + 6); });
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    click_list(d, QStringLiteral("bedrijf_info")); // the panel is usable once a block is loaded
    const Layout before = d.canvas()->blocks();
    if (answer.isValid()) env.prompts().answer(answer);
    QTest::mouseClick(child<QPushButton>(d.properties(), ("hoofdkleur_" + button).toLatin1().constData()),
                      Qt::LeftButton);

    QCOMPARE(env.prompts().asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Color);
        QCOMPARE(env.prompts().last().title, QStringLiteral("Kleur kiezen"));
        QCOMPARE(env.prompts().last().text, QStringLiteral("#c9a84c")); // the current value
    }
    Layout expected = before;
    const auto edits = nlohmann::ordered_json::parse(changes.constData());
    for (auto it = edits.begin(); it != edits.end(); ++it)
        for (auto f = it->begin(); f != it->end(); ++f)
            (*find_block(expected, QString::fromStdString(it.key())))[f.key()] = *f;
    QCOMPARE(dump(d.canvas()->blocks()), dump(expected));
    const auto* square = child<QLabel>(d.properties(), ("hoofdkleur_vak_" + button).toLatin1().constData());
    QCOMPARE(square->toolTip(), changes == "{}" ? QStringLiteral("#c9a84c") : answer.name());
    QCOMPARE(d.undo_stack()->count(), changes == "{}" ? 0 : 1);
}

void TestFactuurDesigner::geen_leaves_the_block_unfilled() {
    TestEnv env;
    const QPointF inside(96 * K, 112 * K); // near the customer panel's bottom-right corner, clear of text
    QVERIFY(near(pdftext::pixel(draw(env, "voor.pdf"), 0, inside), QColor("#1a1200")));

    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    click_list(d, QStringLiteral("klant_info"));
    QCOMPARE(palette(d, "bg")->color(), QStringLiteral("#1a1200"));
    QTest::mouseClick(palette(d, "bg")->none_button(), Qt::LeftButton);
    QCOMPARE(block_text(*d.canvas()->get_block("klant_info"), "bg", "ontbreekt"), QString());
    QCOMPARE(palette(d, "bg")->color(), QString());
    QCOMPARE(d.canvas()->grab().toImage().pixelColor(mm2px(60), mm2px(111)), QColor(Qt::white));
    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Opgeslagen"));
    QCOMPARE(block_text(*find_block(load_layout(), "klant_info"), "bg", "ontbreekt"), QString());
    QVERIFY(near(pdftext::pixel(draw(env, "na.pdf"), 0, inside), QColor(Qt::white)));
}

void TestFactuurDesigner::selecting_without_an_edit_writes_nothing() {
    TestEnv env(false);
    // A file with what loading must not touch: a text colour set to none, a block without one,
    // values outside the spin-box ranges, a hidden block, table colours empty or absent.
    saved_with([](Layout& l) {
        (*find_block(l, "klant_info"))["fg"] = "";
        find_block(l, "bedrijf_info")->erase("fg");
        (*find_block(l, "totalen"))["font_size"] = 60;
        find_block(l, "totalen")->erase("accent");
        (*find_block(l, "iban_regel"))["x"] = 12.5;
        (*find_block(l, "iban_regel"))["w"] = 250;
        (*find_block(l, "factuur_meta"))["visible"] = false;
        (*find_block(l, "regels_tabel"))["header_bg"] = "";
        find_block(l, "regels_tabel")->erase("row_bg2");
    });
    const QByteArray before = read_file(env.path(LAYOUT_FILE));

    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const Layout loaded = d.canvas()->blocks();
    for (const LayoutBlock& b : loaded)
        click_list(d, block_text(b, "id"));
    click_list(d, QStringLiteral("totalen"));
    QCOMPARE(spin(d, "font_size")->value(), 48.0); // shown clamped
    click_list(d, QStringLiteral("iban_regel"));
    QCOMPARE(spin(d, "w")->value(), 210.0);
    for (const LayoutBlock& b : loaded) {
        if (block_flag(b, "visible", true)) QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, centre_of(b));
        QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, QPoint(230, 600));
    }
    QCOMPARE(d.undo_stack()->count(), 0);
    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Opgeslagen"));
    QCOMPARE(read_file(env.path(LAYOUT_FILE)), before);

    // A clamped value is written once the user changes a field of its block.
    click_list(d, QStringLiteral("totalen"));
    check(d, "bold")->click();
    QCOMPARE(block_number(*d.canvas()->get_block("totalen"), "font_size"), 48.0);
    QCOMPARE(block_number(*d.canvas()->get_block("iban_regel"), "w"), 250.0);
}

void TestFactuurDesigner::hidden_block_stays_in_the_list() {
    TestEnv env(false);
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint centre = centre_of(*d.canvas()->get_block("bedrijf_info"));
    click_list(d, QStringLiteral("bedrijf_info"));
    check(d, "visible")->click();
    QVERIFY(!block_flag(*d.canvas()->get_block("bedrijf_info"), "visible", true));
    QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, centre);
    QCOMPARE(d.canvas()->selected(), QString()); // nothing beneath it there
    QCOMPARE(d.block_list()->buttons().size(), 11);
    QCOMPARE(d.block_list()->buttons().at(3)->text(), QStringLiteral("Bedrijfsgegevens"));

    click_list(d, QStringLiteral("bedrijf_info"));
    QVERIFY(d.properties()->isEnabled());
    QCOMPARE(child<QLabel>(d.properties(), "prop_titel")->text(), QStringLiteral("Bedrijfsgegevens"));
    QVERIFY(!check(d, "visible")->isChecked());
    check(d, "visible")->click();
    QVERIFY(block_flag(*d.canvas()->get_block("bedrijf_info"), "visible", false));
    QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, centre);
    QCOMPARE(d.canvas()->selected(), QStringLiteral("bedrijf_info"));
}

void TestFactuurDesigner::reset_and_close_keep_the_saved_layout() {
    TestEnv env;
    saved_with([](Layout& l) {
        (*find_block(l, "totalen"))["x"] = 100;
        (*find_block(l, "totalen"))["y"] = 200;
    });
    const QByteArray file = read_file(env.path(LAYOUT_FILE));
    const TotalRow saved_row = total_row(draw(env, "voor.pdf"));

    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    click_list(d, QStringLiteral("totalen"));
    QTest::mouseClick(top_button(d, "designer_herstellen"), Qt::LeftButton); // answered No
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Question);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Herstellen"));
    QCOMPARE(env.prompts().last().text,
             QStringLiteral("Alle aanpassingen worden gereset naar standaard. Doorgaan?"));
    QCOMPARE(block_number(*d.canvas()->get_block("totalen"), "x"), 100.0);
    QCOMPARE(d.canvas()->selected(), QStringLiteral("totalen"));

    env.prompts().answer(true);
    QTest::mouseClick(top_button(d, "designer_herstellen"), Qt::LeftButton);
    QCOMPARE(d.canvas()->blocks(), DEFAULT_BLOCKS());
    QCOMPARE(d.canvas()->selected(), QString());
    QVERIFY(!d.properties()->isEnabled());
    QCOMPARE(child<QLabel>(d.properties(), "prop_titel")->text(), QStringLiteral("Selecteer een blok"));
    // The list: the heading, then one button per default block, then the free space.
    QLayout* list = d.block_list()->layout();
    QCOMPARE(qobject_cast<QLabel*>(list->itemAt(0)->widget())->text(), QStringLiteral("BLOKKEN"));
    for (int i = 0; i < 11; ++i) {
        auto* b = qobject_cast<QPushButton*>(list->itemAt(i + 1)->widget());
        QVERIFY(b);
        QCOMPARE(b->text(), block_text(DEFAULT_BLOCKS()[std::size_t(i)], "label"));
        QVERIFY(!b->isChecked());
    }
    QVERIFY(list->itemAt(12)->spacerItem());
    QCOMPARE(list->count(), 13);

    QTest::mouseClick(top_button(d, "designer_sluiten"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(read_file(env.path(LAYOUT_FILE)), file);
    const TotalRow after = total_row(draw(env, "na.pdf"));
    QCOMPARE_PT(after.label_x, saved_row.label_x);
    QCOMPARE_PT(after.baseline, saved_row.baseline);
}

void TestFactuurDesigner::failed_save_keeps_the_changes() {
    TestEnv env(false);
    QVERIFY(QDir(env.work_dir()).mkdir(LAYOUT_FILE)); // a directory where the file should go
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QSignalSpy saved(&d, &FactuurDesignerDialog::layout_saved);
    click_list(d, QStringLiteral("totalen"));
    check(d, "bold")->click();
    env.prompts().answer(QColor("#224466"));
    QTest::mouseClick(child<QPushButton>(d.properties(), "hoofdkleur_header_bar"), Qt::LeftButton);
    const Layout edited = d.canvas()->blocks();

    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
    QVERIFY2(env.prompts().last().text.startsWith(QStringLiteral("Opmaak kon niet worden opgeslagen")),
             qPrintable(env.prompts().last().text));
    QCOMPARE(saved.count(), 0);
    QVERIFY(d.isVisible());
    QCOMPARE(d.canvas()->blocks(), edited);
    QCOMPARE(child<QLabel>(d.properties(), "hoofdkleur_vak_header_bar")->toolTip(),
             QStringLiteral("#224466"));

    QVERIFY(QDir(env.work_dir()).rmdir(LAYOUT_FILE));
    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Opgeslagen"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(load_layout(), edited);
    QVERIFY(block_flag(*find_block(load_layout(), "totalen"), "bold", false));
}

void TestFactuurDesigner::undo_all_gives_back_the_loaded_layout_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("commands");
    QTest::newRow("a drag") << QStringList{"drag"} << 1;
    QTest::newRow("a run of steps on one field is one command")
        << QStringList{"step x", "step x", "step x"} << 1;
    QTest::newRow("steps on another field in between") << QStringList{"step x", "step y", "step x"} << 3;
    QTest::newRow("every kind of edit")
        << QStringList{"drag", "resize", "step x", "bold", "hide", "no fill", "swatch", "header colour"} << 8;
    QTest::newRow("edits, then a reset") << QStringList{"drag", "header colour", "reset"} << 3;
    QTest::newRow("a reset, then edits") << QStringList{"reset", "drag", "step y"} << 3;
}

void TestFactuurDesigner::undo_all_gives_back_the_loaded_layout() {
    QFETCH(QStringList, steps);
    QFETCH(int, commands);
    TestEnv env(false);
    // Integers, a decimal, an empty and an absent colour: all must come back exactly.
    saved_with([](Layout& l) {
        (*find_block(l, "totalen"))["x"] = 100;
        (*find_block(l, "totalen"))["y"] = 180.5;
        (*find_block(l, "klant_info"))["fg"] = "";
        find_block(l, "bedrijf_info")->erase("fg");
        (*find_block(l, "footer_bar"))["bg"] = "";
    });
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const std::string loaded = dump(d.canvas()->blocks());

    auto totals = [&d]() -> const LayoutBlock& { return *d.canvas()->get_block("totalen"); };
    for (const QString& step : steps) {
        if (step != "drag" && step != "resize" && step != "reset" && d.canvas()->selected() != "totalen")
            click_list(d, QStringLiteral("totalen"));
        if (step == "drag") {
            drag(d.canvas(), centre_of(totals()), QPoint(-22, 44));
        } else if (step == "resize") {
            drag(d.canvas(), corner_of(totals()) - QPoint(4, 4), QPoint(11, 22));
        } else if (step == "step x") {
            spin(d, "x")->stepBy(1);
        } else if (step == "step y") {
            spin(d, "y")->stepBy(-2);
        } else if (step == "bold") {
            check(d, "bold")->click();
        } else if (step == "hide") {
            check(d, "visible")->click();
        } else if (step == "no fill") {
            QTest::mouseClick(palette(d, "fg")->none_button(), Qt::LeftButton);
        } else if (step == "swatch") {
            ColorSwatch* swatch = palette(d, "bg")->findChildren<ColorSwatch*>().at(30);
            QTest::mousePress(swatch, Qt::LeftButton);
            QTest::mouseRelease(swatch, Qt::LeftButton);
        } else if (step == "header colour") {
            env.prompts().answer(QColor("#224466"));
            QTest::mouseClick(child<QPushButton>(d.properties(), "hoofdkleur_header_bar"), Qt::LeftButton);
        } else if (step == "reset") {
            env.prompts().answer(true);
            QTest::mouseClick(top_button(d, "designer_herstellen"), Qt::LeftButton);
        }
    }
    const std::string edited = dump(d.canvas()->blocks());
    QVERIFY(edited != loaded);
    QCOMPARE(d.undo_stack()->count(), commands);

    QPushButton* undo = top_button(d, "designer_ongedaan");
    QPushButton* redo = top_button(d, "designer_opnieuw");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    int undone = 0;
    while (undo->isEnabled() && undone <= commands) {
        QTest::mouseClick(undo, Qt::LeftButton);
        ++undone;
    }
    QCOMPARE(undone, commands);
    QCOMPARE(dump(d.canvas()->blocks()), loaded);
    QVERIFY(redo->isEnabled());
    // The list and the panel follow.
    QCOMPARE(d.block_list()->buttons().size(), qsizetype(d.canvas()->blocks().size()));
    if (d.canvas()->selected() == "totalen") {
        QCOMPARE(spin(d, "x")->value(), 100.0);
        QCOMPARE(spin(d, "y")->value(), 180.5);
        QVERIFY(check(d, "visible")->isChecked());
    }

    for (int i = 0; i < commands; ++i)
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dump(d.canvas()->blocks()), edited);
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.undo_stack()->index(), commands - 1);
}

void TestFactuurDesigner::history_lives_as_long_as_the_window() {
    TestEnv env(false);
    FactuurDesignerDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    drag(d.canvas(), QPoint(354, 442), QPoint(-22, 44));
    QTest::mouseClick(top_button(d, "designer_opslaan"), Qt::LeftButton);
    QCOMPARE(d.undo_stack()->count(), 1);
    QVERIFY(top_button(d, "designer_ongedaan")->isEnabled());
    QTest::mouseClick(top_button(d, "designer_sluiten"), Qt::LeftButton);
    QCOMPARE(d.undo_stack()->count(), 0);
    QVERIFY(!top_button(d, "designer_ongedaan")->isEnabled());
}

void TestFactuurDesigner::preview_draws_the_canvas_layout() {
    TestEnv env;
    const Layout saved = saved_with([](Layout&) {});
    QFile file(env.path(LAYOUT_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray file_before = file.readAll();
    file.close();
    const QStringList temp_before = QDir(platform::run_temp_dir()).entryList(QDir::Files);

    FactuurDesignerDialog d(nullptr, nieuwste_factuur_document);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    drag(d.canvas(), QPoint(354, 442), QPoint(-22, 44)); // the totals 20 mm down, 10 mm left
    QCOMPARE(d.canvas()->selected(), QStringLiteral("totalen"));
    const Layout moved = d.canvas()->blocks();
    QVERIFY(moved != saved);

    QImage shown;
    on_dialog<FactuurVoorbeeldDialog>(env.prompts(), [&shown](FactuurVoorbeeldDialog& v) {
        QVERIFY(v.isVisible());
        const QPixmap pixmap = v.picture()->pixmap();
        QVERIFY(!pixmap.isNull());
        // Scaled to fit the window, proportions kept.
        QVERIFY(pixmap.width() <= v.picture()->width() && pixmap.height() <= v.picture()->height());
        QVERIFY(pixmap.width() == v.picture()->width() || pixmap.height() == v.picture()->height());
        shown = v.page();
    });
    QTest::mouseClick(top_button(d, "designer_voorbeeld"), Qt::LeftButton);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Dialog);
    QCOMPARE(shown.size(), QSize(834, 1179)); // A4 at zoom 1.4

    // Nothing written: the layout file as it was, no PDF left behind, the canvas as dragged.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), file_before);
    QCOMPARE(QDir(platform::run_temp_dir()).entryList(QDir::Files), temp_before);
    QCOMPARE(d.canvas()->blocks(), moved);

    // The newest sales invoice (the purchases after it do not count), drawn through the dragged layout.
    const std::optional<FactuurDocument> newest = load_factuur_document(demo::F2024_003.id);
    QVERIFY(newest.has_value());
    const auto draw_with = [&](const Layout& layout, const QString& name) {
        const QString path = env.path(name);
        const auto [ok, msg] = draw_factuur_pdf(*newest, load_settings(), layout, path);
        if (!ok) qWarning() << msg;
        return path;
    };
    const QString as_saved = draw_with(saved, "opgeslagen.pdf");
    const QString as_moved = draw_with(moved, "versleept.pdf");
    const TotalRow before = total_row(as_saved);
    const TotalRow after = total_row(as_moved);
    QVERIFY(before.amount_right > before.label_x);
    QCOMPARE_PT(after.label_x - before.label_x, -10 * K);
    QCOMPARE_PT(after.baseline - before.baseline, -20 * K);
    QCOMPARE(shown, render_eerste_pagina(as_moved, 1.4f));
    QVERIFY(shown != render_eerste_pagina(as_saved, 1.4f));
}

void TestFactuurDesigner::preview_without_sales_invoice_data() {
    QTest::addColumn<QString>("left"); // the one document kept, empty for none
    QTest::newRow("no invoices at all") << QString();
    QTest::newRow("only a purchase") << "inkoop";
    QTest::newRow("only a credit note") << "creditnota";
}

void TestFactuurDesigner::preview_without_sales_invoice() {
    QFETCH(QString, left);
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    if (!left.isEmpty()) insert_document({left, "2024-03-01", {{1, 100.0}}});
    FactuurDesignerDialog d(nullptr, nieuwste_factuur_document);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(top_button(d, "designer_voorbeeld"), Qt::LeftButton);
    QCOMPARE(env.prompts().asked().size(), qsizetype(1)); // no preview window
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Information);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Voorbeeld"));
    QCOMPARE(env.prompts().last().text, QStringLiteral("Maak eerst een verkoopfactuur aan."));
    QVERIFY(!QFile::exists(env.path(LAYOUT_FILE)));
}

void TestFactuurDesigner::failed_preview_shows_the_reason() {
    TestEnv env;
    FactuurDesignerDialog d(nullptr, nieuwste_factuur_document);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The preview's PDF cannot be written where temporary files go.
    QFile dir(platform::run_temp_dir());
    const QFile::Permissions was = dir.permissions();
    QVERIFY(dir.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard([&] { dir.setPermissions(was); });
    {
        PlainUserRights plain;
        QTest::mouseClick(top_button(d, "designer_voorbeeld"), Qt::LeftButton);
    }
    QCOMPARE(env.prompts().asked().size(), qsizetype(1)); // no preview window
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Voorbeeld"));
    QVERIFY2(env.prompts().last().text.startsWith(QStringLiteral("Fout: PDF kon niet worden opgeslagen")),
             qPrintable(env.prompts().last().text));
    QVERIFY(!QFile::exists(env.path(LAYOUT_FILE)));
}

QTEST_MAIN(TestFactuurDesigner)
#include "test_factuur_designer.moc"
