// The layout canvas: its mouse arithmetic on plain values, then the widget driven by real mouse
// events and read back from its pixels.
#include "documents/canvas_geometry.h"
#include "documents/factuur_layout.h"
#include "documents/ui/a4_canvas.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <utility>

namespace {
using Instellingen = QList<std::pair<QString, QString>>; // settings keys to their values

// The default layout with some fields changed, given as {"block id": {"field": value}}.
Layout defaults_with(const char* changes) {
    Layout l = DEFAULT_BLOCKS();
    const auto edits = nlohmann::ordered_json::parse(changes);
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        LayoutBlock* b = find_block(l, QString::fromStdString(it.key()));
        if (!b) qFatal("no block %s", it.key().c_str());
        for (auto f = it->begin(); f != it->end(); ++f)
            (*b)[f.key()] = *f;
    }
    return l;
}

// Every field of `expected` has its value in the block, and every other field is untouched.
void verify_fields(const LayoutBlock& block, const LayoutBlock& before, const char* expected) {
    const auto want = nlohmann::ordered_json::parse(expected);
    for (auto it = block.begin(); it != block.end(); ++it) {
        const auto w = want.find(it.key());
        if (w == want.end()) {
            QVERIFY2(*it == before[it.key()], it.key().c_str());
            QCOMPARE(it->type(), before[it.key()].type()); // nothing rewritten: 8 stays 8, not 8.0
        } else {
            QVERIFY2(std::abs(it->get<double>() - w->get<double>()) < 1e-9,
                     qPrintable(QStringLiteral("%1 is %2, not %3")
                                    .arg(QString::fromStdString(it.key()))
                                    .arg(it->get<double>())
                                    .arg(w->get<double>())));
        }
    }
}

// Totals block: x 120, y 185, w 82, h 32 mm, drawn at 264, 407 with its corner at 444, 477.
const QPointF TOTALS_CENTRE(354, 442);
const QPointF TOTALS_CORNER(444, 477);

} // namespace

class TestDesignerCanvas : public QObject {
    Q_OBJECT

private slots:
    void hit_and_cursor_data();
    void hit_and_cursor();
    void drag_data();
    void drag();
    void mouse_data();
    void mouse();
    void paint_data();
    void paint();
    void shows_the_users_company_details_data();
    void shows_the_users_company_details();
    void shows_the_users_logo();
};

void TestDesignerCanvas::hit_and_cursor_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("cursor");
    QTest::newRow("overlap picks the later block")
        << QByteArray("{}") << QPointF(105, 28) << "bedrijf_naam_logo" << int(Qt::SizeAllCursor);
    QTest::newRow("bar moves only vertically")
        << QByteArray("{}") << QPointF(220, 10) << "header_bar" << int(Qt::SizeVerCursor);
    QTest::newRow("left page edge belongs to the bar")
        << QByteArray("{}") << QPointF(0, 10) << "header_bar" << int(Qt::SizeVerCursor);
    QTest::newRow("blank paper") << QByteArray("{}") << QPointF(230, 600) << "" << int(Qt::ArrowCursor);
    QTest::newRow("hidden block lets the one beneath through")
        << QByteArray(R"({"bedrijf_naam_logo": {"visible": false}})") << QPointF(105, 28) << "header_bar"
        << int(Qt::SizeVerCursor);
    QTest::newRow("handle zone reaches 16 px inside the corner")
        << QByteArray("{}") << TOTALS_CORNER - QPointF(16, 16) << "totalen" << int(Qt::SizeFDiagCursor);
    QTest::newRow("17 px inside is the block, not the handle")
        << QByteArray("{}") << TOTALS_CORNER - QPointF(17, 10) << "totalen" << int(Qt::SizeAllCursor);
    QTest::newRow("the corner pixel itself")
        << QByteArray("{}") << TOTALS_CORNER << "totalen" << int(Qt::SizeFDiagCursor);
    QTest::newRow("a bar that only grows downwards still has a handle")
        << QByteArray("{}") << QPointF(455, 55) << "header_bar" << int(Qt::SizeFDiagCursor);
    QTest::newRow("a block that cannot resize has no handle")
        << QByteArray(R"({"totalen": {"resizable_v": false, "resizable_h": false}})")
        << TOTALS_CORNER - QPointF(4, 4) << "totalen" << int(Qt::SizeAllCursor);
}

void TestDesignerCanvas::hit_and_cursor() {
    QFETCH(QByteArray, changes);
    QFETCH(QPointF, point);
    QFETCH(QString, block);
    QFETCH(int, cursor);
    const Layout l = defaults_with(changes.constData());
    const int i = CanvasGeometry::block_at(l, point);
    QCOMPARE(i < 0 ? QString() : block_text(l[std::size_t(i)], "id"), block);
    QCOMPARE(int(CanvasGeometry::cursor_at(l, point)), cursor);
}

void TestDesignerCanvas::drag_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QList<QPointF>>("offsets"); // screen offsets from the press, in order
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected");
    const int move = int(CanvasGeometry::Mode::Move), resize = int(CanvasGeometry::Mode::Resize);
    const QByteArray none("{}");
    QTest::newRow("move") << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{-22, 44}} << move
                          << QByteArray(R"({"x": 110, "y": 205})");
    QTest::newRow("offset is measured from the press: past the edge and back")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{3, 1}, {400, 10}, {-21, 40}, {-22, 44}}
        << move << QByteArray(R"({"x": 110, "y": 205})");
    QTest::newRow("one pixel is rounded to one decimal")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{1, 0}} << move
        << QByteArray(R"({"x": 120.5})");
    QTest::newRow("no offset writes nothing")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{0, 0}} << move << QByteArray("{}");
    QTest::newRow("past the right edge stops flush")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{300, 0}} << move
        << QByteArray(R"({"x": 128})");
    QTest::newRow("past the left edge stops at 0")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{-400, 0}} << move
        << QByteArray(R"({"x": 0})");
    QTest::newRow("past the bottom edge stops flush")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{0, 400}} << move
        << QByteArray(R"({"y": 265})");
    QTest::newRow("past the top edge stops at 0")
        << none << "totalen" << TOTALS_CENTRE << QList<QPointF>{{0, -500}} << move
        << QByteArray(R"({"y": 0})");
    QTest::newRow("locked bar keeps its x") << none << "header_bar" << QPointF(220, 10)
                                            << QList<QPointF>{{50, 22}} << move << QByteArray(R"({"y": 10})");
    QTest::newRow("footer bar up, kept on the page")
        << none << "footer_bar" << QPointF(220, 640) << QList<QPointF>{{-50, -22}, {-50, 100}} << move
        << QByteArray(R"({"y": 283})");
    QTest::newRow("resize stops at 20 by 5 mm")
        << none << "totalen" << TOTALS_CORNER - QPointF(4, 4) << QList<QPointF>{{-400, -400}} << resize
        << QByteArray(R"({"w": 20, "h": 5})");
    QTest::newRow("resize stops at the page edges")
        << none << "totalen" << TOTALS_CORNER - QPointF(4, 4) << QList<QPointF>{{400, 400}} << resize
        << QByteArray(R"({"w": 90, "h": 112})");
    QTest::newRow("resize gripped 16 px inside the corner")
        << none << "totalen" << TOTALS_CORNER - QPointF(16, 16) << QList<QPointF>{{11, 22}} << resize
        << QByteArray(R"({"w": 87, "h": 42})");
    QTest::newRow("a bar resizes only in height")
        << none << "header_bar" << QPointF(455, 55) << QList<QPointF>{{-100, 22}} << resize
        << QByteArray(R"({"w": 210, "h": 38})");
    QTest::newRow("a block hanging off the page is pulled back onto it")
        << QByteArray(R"({"totalen": {"x": 200}})") << "totalen" << QPointF(450, 420)
        << QList<QPointF>{{5, 0}} << move << QByteArray(R"({"x": 128})");
}

void TestDesignerCanvas::drag() {
    QFETCH(QByteArray, changes);
    QFETCH(QString, block);
    QFETCH(QPointF, press);
    QFETCH(QList<QPointF>, offsets);
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);
    Layout l = defaults_with(changes.constData());
    const int i = CanvasGeometry::block_at(l, press);
    QCOMPARE(block_text(l[std::size_t(i)], "id"), block);
    const LayoutBlock before = l[std::size_t(i)];

    CanvasGeometry g;
    const QPointF screen(1000, 700); // the canvas somewhere on the screen
    g.press(l, i, press, screen + press);
    QCOMPARE(int(g.mode()), mode);
    for (const QPointF& d : offsets)
        g.drag(l, screen + press + d);
    verify_fields(l[std::size_t(i)], before, expected.constData());
    QCOMPARE(g.changed(), QByteArray(expected) != "{}");
    g.release();
    QVERIFY(!g.drag(l, screen));
}

void TestDesignerCanvas::mouse_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray none("{}");
    const QPoint centre = TOTALS_CENTRE.toPoint(), corner = TOTALS_CORNER.toPoint() - QPoint(4, 4);
    QTest::newRow("overlap picks the later block")
        << none << QPoint(105, 28) << QPoint(0, 0) << "bedrijf_naam_logo" << int(Qt::SizeAllCursor)
        << QByteArray("{}");
    QTest::newRow("header bar moves only vertically")
        << none << QPoint(220, 10) << QPoint(60, 22) << "header_bar" << int(Qt::SizeVerCursor)
        << QByteArray(R"({"y": 10})");
    QTest::newRow("footer bar moves only vertically")
        << none << QPoint(220, 640) << QPoint(-60, -22) << "footer_bar" << int(Qt::SizeVerCursor)
        << QByteArray(R"({"y": 273})");
    QTest::newRow("past the right edge") << none << centre << QPoint(300, 0) << "totalen"
                                         << int(Qt::SizeAllCursor) << QByteArray(R"({"x": 128})");
    QTest::newRow("past the left edge") << none << centre << QPoint(-300, 0) << "totalen"
                                        << int(Qt::SizeAllCursor) << QByteArray(R"({"x": 0})");
    QTest::newRow("past the bottom edge") << none << centre << QPoint(0, 300) << "totalen"
                                          << int(Qt::SizeAllCursor) << QByteArray(R"({"y": 265})");
    QTest::newRow("past the top edge") << none << centre << QPoint(0, -500) << "totalen"
                                       << int(Qt::SizeAllCursor) << QByteArray(R"({"y": 0})");
    QTest::newRow("resize stops at 20 and 5 mm")
        << none << corner << QPoint(-300, -300) << "totalen" << int(Qt::SizeFDiagCursor)
        << QByteArray(R"({"w": 20, "h": 5})");
    QTest::newRow("resize stops at the page edges")
        << none << corner << QPoint(300, 300) << "totalen" << int(Qt::SizeFDiagCursor)
        << QByteArray(R"({"w": 90, "h": 112})");
    QTest::newRow("hidden block is not hit; the bar beneath is")
        << QByteArray(R"({"bedrijf_naam_logo": {"visible": false}})") << QPoint(105, 28) << QPoint(0, 22)
        << "header_bar" << int(Qt::SizeVerCursor) << QByteArray(R"({"y": 10})");
    QTest::newRow("a press beside every block clears the selection")
        << none << QPoint(230, 600) << QPoint(30, 30) << "" << int(Qt::ArrowCursor) << QByteArray("{}");
}

void TestDesignerCanvas::mouse() {
    QFETCH(QByteArray, changes);
    QFETCH(QPoint, press);
    QFETCH(QPoint, offset);
    QFETCH(QString, picked);
    QFETCH(int, cursor);
    QFETCH(QByteArray, expected);
    TestEnv env(false);
    A4Canvas canvas;
    QCOMPARE(canvas.size(), QSize(462, 653));
    canvas.set_blocks(defaults_with(changes.constData()));
    canvas._select(QStringLiteral("klant_info")); // something to clear
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const Layout before = canvas.blocks();
    QSignalSpy selected(&canvas, &A4Canvas::block_selected);
    QSignalSpy finished(&canvas, &A4Canvas::drag_finished);

    QMouseEvent hover(QEvent::MouseMove, press, canvas.mapToGlobal(QPointF(press)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &hover);
    QCOMPARE(int(canvas.cursor().shape()), cursor);

    QTest::mousePress(&canvas, Qt::RightButton, {}, press); // only the left button selects
    QCOMPARE(selected.count(), 0);
    QTest::mouseRelease(&canvas, Qt::RightButton, {}, press);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, press);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), picked);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&canvas, press + offset * step / 4);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, press + offset);
    QCOMPARE(canvas.selected(), picked);
    QCOMPARE(finished.count(), expected == "{}" ? 0 : 1);

    for (std::size_t i = 0; i < before.size(); ++i) {
        if (block_text(before[i], "id") == picked)
            verify_fields(canvas.blocks()[i], before[i], expected.constData());
        else
            QCOMPARE(canvas.blocks()[i], before[i]);
    }
    // Released: moving the pointer drags nothing any more.
    const Layout after_release = canvas.blocks();
    QMouseEvent away(QEvent::MouseMove, QPointF(press + offset + QPoint(7, 9)),
                     canvas.mapToGlobal(QPointF(press + offset + QPoint(7, 9))), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&canvas, &away);
    QCOMPARE(canvas.blocks(), after_release);
}

void TestDesignerCanvas::paint_data() {
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QRect>("probe");
    QTest::addColumn<QString>("measure"); // the lightest, the darkest or every pixel of the probe
    QTest::addColumn<QColor>("colour");
    // Probes lie inside the 5 px text inset of their block.
    const QRect klant(22, 176, 188, 69), bedrijf(22, 79, 166, 78), bar(215, 5, 10, 10);
    QTest::newRow("no text colour on the dark customer panel is near-white")
        << QByteArray(R"({"klant_info": {"fg": "", "font_size": 24}})") << klant << "lightest"
        << QColor(240, 240, 240);
    QTest::newRow("no text colour on white paper is near-black")
        << QByteArray(R"({"bedrijf_info": {"fg": "", "font_size": 24}})") << bedrijf << "darkest"
        << QColor(15, 15, 15);
    QTest::newRow("no fill and no text colour over the dark panel beneath is near-white")
        << QByteArray(R"({"totalen": {"x": 8, "y": 78, "fg": "", "font_size": 24}})") << klant << "lightest"
        << QColor(240, 240, 240);
    QTest::newRow("a text colour of its own is kept") << QByteArray(R"({"klant_info": {"font_size": 24}})")
                                                      << klant << "lightest" << QColor(0xc9, 0xa8, 0x4c);
    QTest::newRow("the header bar is filled")
        << QByteArray("{}") << bar << "every" << QColor(0xc9, 0xa8, 0x4c);
    QTest::newRow("a hidden header bar is not painted")
        << QByteArray(R"({"header_bar": {"visible": false}})") << bar << "every" << QColor(Qt::white);
}

void TestDesignerCanvas::paint() {
    QFETCH(QByteArray, changes);
    QFETCH(QRect, probe);
    QFETCH(QString, measure);
    QFETCH(QColor, colour);
    TestEnv env(false);
    A4Canvas canvas;
    canvas.set_blocks(defaults_with(changes.constData()));
    const QImage image = canvas.grab().toImage();
    QCOMPARE(image.size(), QSize(462, 653));
    const auto luma = [](QColor c) { return luminance(c); };
    QColor found = image.pixelColor(probe.topLeft());
    for (int y = probe.top(); y <= probe.bottom(); ++y)
        for (int x = probe.left(); x <= probe.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (measure == "every") {
                QVERIFY2(c.rgb() == colour.rgb(),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
            } else if (measure == "lightest" ? luma(c) > luma(found) : luma(c) < luma(found)) {
                found = c;
            }
        }
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    };
    QVERIFY2(near(found, colour), qPrintable(found.name()));
}

void TestDesignerCanvas::shows_the_users_company_details_data() {
    QTest::addColumn<Instellingen>("settings");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("footer");
    QTest::newRow("a first run shows the defaults and the samples")
        << Instellingen{} << "Mijn Bedrijf"
        << "Mijn Bedrijf\nStraat 1\n1234 AB Amsterdam\nKvK: 12345678"
        << "Betalen op NL12 ABCD 0123 4567 89  t.n.v. Mijn Bedrijf"
        << "Betaling binnen 14 dagen o.v.v. factuurnummer. Bedankt voor uw opdracht.";
    QTest::newRow("every field filled in")
        << Instellingen{{"bedrijf_naam", "Bakkerij De Korenschoof"},
                        {"bedrijf_adres", "Molenweg 3"},
                        {"bedrijf_postcode", "7411 AB"},
                        {"bedrijf_stad", "Deventer"},
                        {"bedrijf_telefoon", "0570-123456"},
                        {"bedrijf_email", "info@korenschoof.nl"},
                        {"bedrijf_kvk", "87654321"},
                        {"bedrijf_btwnr", "NL001234567B01"},
                        {"bedrijf_iban", "NL91 ABNA 0417 1643 00"},
                        {"factuur_footer", "Betaling binnen 30 dagen."}}
        << "Bakkerij De Korenschoof"
        << "Bakkerij De Korenschoof\nMolenweg 3\n7411 AB Deventer\n0570-123456\ninfo@korenschoof.nl\nKvK: "
           "87654321\nBTW: NL001234567B01"
        << "Betalen op NL91 ABNA 0417 1643 00  t.n.v. Bakkerij De Korenschoof"
        << "Betaling binnen 30 dagen.";
    QTest::newRow("samples only for the empty fields")
        << Instellingen{{"bedrijf_naam", "Jansen"},
                        {"bedrijf_adres", ""},
                        {"bedrijf_stad", "  "},
                        {"bedrijf_kvk", "11223344"},
                        {"factuur_footer", ""}}
        << "Jansen"
        << "Jansen\nStraat 1\n1234 AB Amsterdam\nKvK: 11223344"
        << "Betalen op NL12 ABCD 0123 4567 89  t.n.v. Jansen"
        << QString::fromUtf8("[ FOOTER BALK — betalingstekst ]");
}

void TestDesignerCanvas::shows_the_users_company_details() {
    QFETCH(Instellingen, settings);
    QFETCH(QString, naam);
    QFETCH(QString, info);
    QFETCH(QString, iban);
    QFETCH(QString, footer);
    TestEnv env;
    set_settings(settings);
    A4Canvas canvas;
    const auto text = [&](const char* id) { return canvas.text_of(*canvas.get_block(id)); };
    QCOMPARE(text("bedrijf_naam_logo"), naam);
    QCOMPARE(text("bedrijf_info"), info);
    QCOMPARE(text("iban_regel"), iban);
    QCOMPARE(text("footer_bar"), footer);
    // What each invoice fills in keeps its sample.
    for (const char* id : {"klant_info", "factuur_meta", "regels_tabel", "totalen"})
        QCOMPARE(text(id), CONTENT_LABELS().value(block_text(*canvas.get_block(id), "content")));
}

void TestDesignerCanvas::shows_the_users_logo() {
    TestEnv env;
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(QColor(0xd0, 0x10, 0x10));
    QVERIFY(logo.save(env.path("logo.png")));
    set_settings({{"logo_pad", env.path("logo.png")}});
    A4Canvas canvas;
    const QImage image = canvas.grab().toImage();
    // The name block (8, 6, 80 × 14 mm) holds the logo at its full height on its left edge, not the name.
    QCOMPARE(image.pixelColor(30, 28), QColor(0xd0, 0x10, 0x10));
    QCOMPARE(image.pixelColor(mm2px(8) + 119, 16), QColor(0xd0, 0x10, 0x10));
    QCOMPARE(image.pixelColor(mm2px(8) + 125, 28), QColor(0xc9, 0xa8, 0x4c)); // the header bar beside it
}

QTEST_MAIN(TestDesignerCanvas)
#include "test_designer_canvas.moc"
