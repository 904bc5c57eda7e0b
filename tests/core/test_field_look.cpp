// The look of input fields under the application's style sheet: combo boxes show their arrow, number
// and date fields their buttons, and choice texts fit their boxes.
#include "books/ui/btw_page.h"
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/style.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleFactory>
#include <QtTest>

namespace {
// Pixels of a region of the widget as drawn, that the predicate picks.
int count_pixels(QWidget& w, const QRect& region, const std::function<bool(QColor)>& pick) {
    const QImage img = w.grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    int n = 0;
    for (int y = int(region.top() * dpr); y <= int(region.bottom() * dpr); ++y)
        for (int x = int(region.left() * dpr); x <= int(region.right() * dpr); ++x)
            if (pick(img.pixelColor(x, y))) ++n;
    return n;
}

bool arrow_ink(QColor c) { // the arrows' #4a5068
    return qAbs(c.red() - 0x4a) < 40 && qAbs(c.green() - 0x50) < 40 && qAbs(c.blue() - 0x68) < 40;
}
bool button_fill(QColor c) {
    return c == QColor("#f5f6f9");
}
bool black(QColor c) {
    return c.lightness() < 30;
}

// The space the style gives the field's text.
int text_room(QComboBox& combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.subControls = QStyle::SC_All;
    opt.currentText = combo.currentText();
    return combo.style()
        ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo)
        .width();
}
} // namespace

class TestFieldLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void combo_box_shows_its_arrow();
    void number_field_shows_its_buttons();
    void date_field_shows_its_drop_down();
    void quarter_choice_fits_its_box();
    void narrow_quantity_without_buttons_shows_whole_number();
    void stored_scale_outside_the_table_takes_its_nearest_end_data();
    void stored_scale_outside_the_table_takes_its_nearest_end();
};

void TestFieldLook::initTestCase() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    _apply_ui_scale(qApp, 1.0);
}

void TestFieldLook::combo_box_shows_its_arrow() {
    QComboBox combo;
    combo.addItems({"21%", "9%", "0%"});
    combo.resize(160, 32);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    const QRect arrow(combo.width() - 23, 1, 21, combo.height() - 2);
    QVERIFY(count_pixels(combo, arrow, arrow_ink) > 4);
    QVERIFY(count_pixels(combo, arrow, button_fill) > 50);
    // The text keeps clear of the arrow.
    QVERIFY(text_room(combo) <= combo.width() - 22);
}

void TestFieldLook::number_field_shows_its_buttons() {
    AmountField field(0, 999999, true);
    field.setValue(10);
    field.resize(160, 32);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    const int h = field.height();
    const QRect up(field.width() - 21, 1, 19, h / 2 - 1);
    const QRect down(field.width() - 21, h / 2 + 1, 19, h / 2 - 2);
    for (const QRect& button : {up, down}) {
        QVERIFY(count_pixels(field, button, arrow_ink) > 3);
        QVERIFY(count_pixels(field, button, button_fill) > 30);
        QCOMPARE(count_pixels(field, button, black), 0); // no unstyled bevel
    }
}

void TestFieldLook::date_field_shows_its_drop_down() {
    DateField field(QDate(2026, 2, 15));
    field.resize(160, 32);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    const QRect arrow(field.width() - 23, 1, 21, field.height() - 2);
    QVERIFY(count_pixels(field, arrow, arrow_ink) > 4);
    QVERIFY(count_pixels(field, arrow, button_fill) > 50);
    QCOMPARE(count_pixels(field, arrow, black), 0);
}

void TestFieldLook::quarter_choice_fits_its_box() {
    TestEnv env(true, QDate(2026, 3, 1));
    BTWPage page;
    page.combo->setCurrentIndex(page.combo->findText("Heel jaar 2026"));
    QCOMPARE(page.combo->currentText(), QString("Heel jaar 2026"));
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY2(text_room(*page.combo) >= page.combo->fontMetrics().horizontalAdvance("Heel jaar 2026"),
             qPrintable(QString::number(text_room(*page.combo))));
}

void TestFieldLook::narrow_quantity_without_buttons_shows_whole_number() {
    // The invoice line's quantity: 70 px wide, no buttons; the buttons' room is not taken from it.
    AmountField field(0, 9999, false);
    field.setButtonSymbols(QAbstractSpinBox::NoButtons);
    field.setValue(1000);
    field.setFixedWidth(70);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QStyleOptionSpinBox opt;
    opt.initFrom(&field);
    opt.buttonSymbols = QAbstractSpinBox::NoButtons;
    opt.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxFrame;
    opt.frame = true;
    const QRect room =
        field.style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, &field);
    QVERIFY2(room.width() >= field.fontMetrics().horizontalAdvance("1000,00"),
             qPrintable(QString::number(room.width())));
}

void TestFieldLook::stored_scale_outside_the_table_takes_its_nearest_end_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("scale");
    QTest::newRow("1000") << "1000" << 1.5;
    QTest::newRow("1e308") << "1e308" << 1.5;
    QTest::newRow("2") << "2" << 1.5;
    QTest::newRow("0.1") << "0.1" << 0.75;
    QTest::newRow("zero") << "0" << 0.75;
    QTest::newRow("negative") << "-2" << 0.75;
    QTest::newRow("in the table") << "1.25" << 1.25;
    QTest::newRow("between table values") << "1.1" << 1.1;
    QTest::newRow("blanks around") << " 0.9 " << 0.9;
    QTest::newRow("no number") << "groot" << 1.0;
    QTest::newRow("empty") << "" << 1.0;
    QTest::newRow("not finite") << "inf" << 1.0;
}

void TestFieldLook::stored_scale_outside_the_table_takes_its_nearest_end() {
    QFETCH(QString, stored);
    QFETCH(double, scale);
    QCOMPARE(parse_ui_scale(stored), scale);
}

QTEST_MAIN(TestFieldLook)
#include "test_field_look.moc"
