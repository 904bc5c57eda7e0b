// The shared amount and date fields, driven the way a user types and pastes into them.
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/decimal_field.h"
#include "core/ui/integer_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

namespace {
// Replaces what the field holds by what the user types or pastes, key by key.
void type_into(QAbstractSpinBox& field, const QString& keys) {
    field.setFocus();
    field.selectAll();
    for (QChar c : keys) {
        if (c == QChar(0x2396)) // stands for the keypad's decimal key
            QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClick(&field, c.toLatin1());
    }
}

void paste_into(QAbstractSpinBox& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

class TestInputFields : public QObject {
    Q_OBJECT
private slots:
    void amount_typed_and_pasted_data();
    void amount_typed_and_pasted();
    void amount_shows_dutch_notation();
    void decimal_typed_and_pasted_data();
    void decimal_typed_and_pasted();
    void whole_number_typed_and_pasted_data();
    void whole_number_typed_and_pasted();
    void date_typed_data();
    void date_typed();
};

void TestInputFields::amount_typed_and_pasted_data() {
    QTest::addColumn<bool>("euro");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown"); // the field's text after editing ends

    const QChar keypad(0x2396);
    QTest::newRow("price 25.50") << true << false << "25.50" << 25.5 << "€ 25,50";
    QTest::newRow("quantity 1.5") << false << false << "1.5" << 1.5 << "1,50";
    QTest::newRow("price 1250.5") << true << false << "1250.5" << 1250.5 << "€ 1250,50";
    QTest::newRow("price 25,50") << true << false << "25,50" << 25.5 << "€ 25,50";
    QTest::newRow("keypad decimal key")
        << true << false << QString("12") + keypad + "75" << 12.75 << "€ 12,75";
    QTest::newRow("keypad key after a comma adds nothing")
        << true << false << QString("1,5") + keypad + "2" << 1.52 << "€ 1,52";
    QTest::newRow("third decimal refused") << true << false << "1.255" << 1.25 << "€ 1,25";
    QTest::newRow("whole amount") << true << false << "1250" << 1250.0 << "€ 1250,00";
    QTest::newRow("pasted 1.250,50") << true << true << "1.250,50" << 1250.5 << "€ 1250,50";
    QTest::newRow("pasted 1,250.50") << true << true << "1,250.50" << 1250.5 << "€ 1250,50";
    QTest::newRow("pasted 25.50") << true << true << "25.50" << 25.5 << "€ 25,50";
    QTest::newRow("pasted with euro sign") << true << true << "€ 1.250,50" << 1250.5 << "€ 1250,50";
    QTest::newRow("pasted 12.345,6") << true << true << "12.345,6" << 12345.6 << "€ 12345,60";
    // Ambiguous or malformed: refused, the field keeps what it held.
    QTest::newRow("pasted 1.250 refused") << true << true << "1.250" << 7.0 << "€ 7,00";
    QTest::newRow("pasted 12.50,3 refused") << true << true << "12.50,3" << 7.0 << "€ 7,00";
    QTest::newRow("pasted text refused") << true << true << "twaalf" << 7.0 << "€ 7,00";
    QTest::newRow("pasted beyond maximum refused") << true << true << "1.000.000,00" << 7.0 << "€ 7,00";
}

void TestInputFields::amount_typed_and_pasted() {
    QFETCH(bool, euro);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QWidget window;
    auto* field = new AmountField(0, 999999, euro, &window);
    field->setValue(7);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (paste)
        paste_into(*field, input);
    else
        type_into(*field, input);
    QCOMPARE(field->value(), value);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), value);
    QCOMPARE(field->text(), shown);
}

void TestInputFields::amount_shows_dutch_notation() {
    // Whatever the default notation: here one with a decimal point.
    const auto restore = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AmountField price(0, 999999, true);
    price.setValue(1234.5);
    QCOMPARE(price.text(), QString("€ 1234,50"));
    AmountField quantity(0, 9999, false);
    quantity.setValue(1000);
    QCOMPARE(quantity.text(), QString("1000,00"));
    QCOMPARE(quantity.decimals(), 2);
}

void TestInputFields::decimal_typed_and_pasted_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    const QChar keypad(0x2396);
    QTest::newRow("hours 3.5") << 0.0 << 24.0 << 2 << " uur" << false << "3.5" << 3.5 << "3,50 uur";
    QTest::newRow("hours, keypad key")
        << 0.0 << 24.0 << 2 << " uur" << false << QString("7") + keypad + "25" << 7.25 << "7,25 uur";
    QTest::newRow("kilometres, second decimal refused")
        << 0.0 << 9999.0 << 1 << " km" << false << "12.35" << 12.3 << "12,3 km";
    QTest::newRow("interest, three decimals")
        << 0.0 << 100.0 << 3 << " %" << false << "2.125" << 2.125 << "2,125 %";
    // A refused digit ends the number: 25.50 in a field up to 24 is not 2,50.
    QTest::newRow("hours past the maximum")
        << 0.0 << 24.0 << 2 << " uur" << false << "25.50" << 2.0 << "2,00 uur";
    QTest::newRow("a date in a number field")
        << 0.0 << 9999.0 << 2 << "" << false << "1/2/2026" << 1.0 << "1,00";
    QTest::newRow("Backspace after a refused digit")
        << 0.0 << 24.0 << 2 << " uur" << false << "125\b5" << 15.0 << "15,00 uur";
    QTest::newRow("minus refused, the digits count")
        << 0.0 << 24.0 << 2 << " uur" << false << "-5" << 5.0 << "5,00 uur";
    QTest::newRow("minus where negative is allowed")
        << -9999.0 << 9999.0 << 2 << "" << false << "-2.5" << -2.5 << "-2,50";
    QTest::newRow("pasted 1.250,50") << 0.0 << 9999.0 << 2 << "" << true << "1.250,50" << 1250.5 << "1250,50";
    QTest::newRow("pasted 1,250.50") << 0.0 << 9999.0 << 2 << "" << true << "1,250.50" << 1250.5 << "1250,50";
    QTest::newRow("pasted 1.250 refused") << 0.0 << 9999.0 << 2 << "" << true << "1.250" << 7.0 << "7,00";
    QTest::newRow("pasted 1,25 refused in one decimal")
        << 0.0 << 9999.0 << 1 << " km" << true << "1,25" << 7.0 << "7,0 km";
}

void TestInputFields::decimal_typed_and_pasted() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(QString, suffix);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QWidget window;
    auto* field = new DecimalField(minimum, maximum, decimals, &window);
    field->setSuffix(suffix);
    field->setValue(7);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (paste)
        paste_into(*field, input);
    else
        type_into(*field, input);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), value);
    QCOMPARE(field->text(), shown);
}

void TestInputFields::whole_number_typed_and_pasted_data() {
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("value");

    const QChar keypad(0x2396);
    QTest::newRow("12") << false << "12" << 12;
    // A decimal sign ends a whole number: 3.5 years is not 35.
    QTest::newRow("3.5") << false << "3.5" << 3;
    QTest::newRow("25,50") << false << "25,50" << 25;
    QTest::newRow("keypad key") << false << QString("4") + keypad + "5" << 4;
    QTest::newRow("past the maximum") << false << "60" << 6;
    QTest::newRow("minus refused, the digits count") << false << "-3" << 3;
    QTest::newRow("pasted 1.250 refused") << true << "1.250" << 5;
    QTest::newRow("pasted 30") << true << "30" << 30;
}

void TestInputFields::whole_number_typed_and_pasted() {
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(int, value);
    QWidget window;
    auto* field = new IntegerField(1, 50, &window);
    field->setValue(5);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (paste)
        paste_into(*field, input);
    else
        type_into(*field, input);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), value);
    QCOMPARE(field->text(), QString::number(value));
}

void TestInputFields::date_typed_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    QTest::newRow("hyphens") << "15-02-2026" << QDate(2026, 2, 15);
    QTest::newRow("slashes, single digits") << "1/2/2026" << QDate(2026, 2, 1);
    QTest::newRow("points") << "01.02.2026" << QDate(2026, 2, 1);
    QTest::newRow("digits only") << "15022026" << QDate(2026, 2, 15);
    QTest::newRow("hyphens, single digits") << "3-4-2025" << QDate(2025, 4, 3);
    QTest::newRow("two-digit month after one-digit day") << "5-11-2025" << QDate(2025, 11, 5);
    QTest::newRow("day 31 in a long month") << "31.12.2025" << QDate(2025, 12, 31);
    QTest::newRow("keypad comma") << "15,02,2026" << QDate(2026, 2, 15);
    // The field shows June while the day is typed; the typed month has the day.
    QTest::newRow("31 while June shows") << "31-12-2025" << QDate(2025, 12, 31);
    QTest::newRow("31 with slashes, one-digit month") << "31/1/2025" << QDate(2025, 1, 31);
    QTest::newRow("31 in a month without it") << "31-04-2025" << QDate(2025, 4, 30);
}

void TestInputFields::date_typed() {
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QWidget window;
    auto* field = new DateField(QDate(2024, 6, 15), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(field->displayFormat(), QString("dd-MM-yyyy"));
    QVERIFY(field->calendarPopup());
    field->setFocus(Qt::TabFocusReason);
    field->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->date(), date);
}

QTEST_MAIN(TestInputFields)
#include "test_input_fields.moc"
