// The shared line table driven with mouse and keys: both forms' columns, the quote form's VAT cell
// with its choice and amount, "Wis" on the line it stands in, and typed amounts.
#include "core/ui/regels_delegate.h"
#include "core/ui/regels_table.h"
#include "support/regel_cells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(RegelsVorm)

namespace {
using Kolom = RegelsModel::Kolom;

QStringList omschrijvingen(const RegelsTable& t) {
    QStringList out;
    for (const Regel& r : t.regels())
        out << r.omschrijving;
    return out;
}
} // namespace

class TestRegelsTable : public QObject {
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void quote_vat_cell_has_choice_and_amount();
    void wis_removes_the_line_it_stands_in();
    void typed_values_data();
    void typed_values();
};

void TestRegelsTable::forms_data() {
    QTest::addColumn<RegelsVorm>("vorm");
    QTest::addColumn<QStringList>("koppen");
    QTest::addColumn<QList<int>>("breedtes"); // after the stretching first column
    QTest::addColumn<int>("rij");
    QTest::addColumn<QString>("knop");
    QTest::newRow("invoice") << RegelsVorm::Factuur
                             << QStringList{"Omschrijving", "Aantal",       "Prijs excl.", "BTW %",
                                            "BTW bedrag",   "Totaal incl.", "Soort",       ""}
                             << QList<int>{70, 110, 70, 100, 110, 76, 36} << 38 << "✕";
    QTest::newRow("quote") << RegelsVorm::Offerte << QStringList{"Omschrijving", "Aantal", "Prijs", "BTW", ""}
                           << QList<int>{75, 110, 155, 50} << 34 << "Wis";
}

void TestRegelsTable::forms() {
    QFETCH(RegelsVorm, vorm);
    QFETCH(QStringList, koppen);
    QFETCH(QList<int>, breedtes);
    QFETCH(int, rij);
    QFETCH(QString, knop);
    RegelsTable t(vorm);
    t.add_regel({"Werk", 3, 25, "21%"});
    QStringList gezien;
    for (int c = 0; c < t.model()->columnCount(); ++c)
        gezien << t.model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(gezien, koppen);
    QCOMPARE(t.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    for (int c = 1; c < koppen.size(); ++c)
        QCOMPARE(t.columnWidth(c), breedtes[c - 1]);
    QCOMPARE(t.rowHeight(0), rij);
    QCOMPARE(regel_cell_text(&t, 0, t.column(Kolom::Wis)), knop);
    // The same Dutch notation in both forms.
    QCOMPARE(regel_cell_text(&t, 0, t.column(Kolom::Aantal)), QString("3,00"));
    QCOMPARE(regel_cell_text(&t, 0, t.column(Kolom::Prijs)), QString("€ 25,00"));
}

void TestRegelsTable::quote_vat_cell_has_choice_and_amount() {
    RegelsTable t(RegelsVorm::Offerte);
    t.resize(700, 300);
    t.set_regels({{"Ontwerp", 2, 100, "21%"}, {"Drukwerk", 1, 50, "9%"}});
    const int btw = t.column(Kolom::Btw);
    const auto bedrag = [&](int row) {
        return t.model()->index(row, btw).data(RegelsModel::BtwBedragRole).toString();
    };
    QCOMPARE(regel_cell_text(&t, 0, btw), QString("21%"));
    QCOMPARE(bedrag(0), QString("€ 42,00"));
    QCOMPARE(bedrag(1), QString("€ 4,50"));

    // The choice opens in the cell, beside the VAT amount field, and a pick reaches the line at once.
    QSignalSpy changed(&t, &RegelsTable::regelsChanged);
    auto* keuze = qobject_cast<QComboBox*>(open_regel_cell(&t, 1, btw));
    QVERIFY(keuze);
    QCOMPARE(keuze->currentText(), QString("9%"));
    QCOMPARE(keuze->count(), 3);
    QCOMPARE((QStringList{keuze->itemText(0), keuze->itemText(1), keuze->itemText(2)}),
             (QStringList{"21%", "9%", "0%"}));
    const QRect veld = t.regels_delegate()->btw_bedrag_rect(t.visualRect(t.model()->index(1, btw)));
    QVERIFY(keuze->geometry().right() < veld.left());
    QVERIFY(t.visualRect(t.model()->index(1, btw)).contains(veld));
    QTest::keyClicks(keuze, "0");
    QCOMPARE(t.regels().at(1).btw_tarief, QString("0%"));
    QCOMPARE(bedrag(1), QString("€ 0,00"));
    QCOMPARE(changed.count(), 1);

    // Tab leaves the choice for the next line's description; only the invoice form adds a line there.
    QWidget* eerste = open_regel_cell(&t, 0, btw);
    QVERIFY(qobject_cast<QComboBox*>(eerste));
    QTest::keyClick(eerste, Qt::Key_Tab);
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.currentIndex(), t.model()->index(1, t.column(Kolom::Omschrijving)));
    QVERIFY(qobject_cast<QLineEdit*>(t.indexWidget(t.currentIndex())));
}

void TestRegelsTable::wis_removes_the_line_it_stands_in() {
    RegelsTable t(RegelsVorm::Offerte);
    t.resize(700, 300);
    t.set_regels({{"a", 1, 10, "21%"}, {"b", 1, 20, "21%"}, {"c", 1, 30, "21%"}});
    QSignalSpy changed(&t, &RegelsTable::regelsChanged);

    // Beside the button in its cell is no click on it.
    const QRect knop = t.wis_rect(0);
    t.show();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, QPoint(knop.left() - 3, knop.center().y()));
    QCOMPARE(t.rowCount(), 3);

    click_regel_wis(&t, 0);
    QCOMPARE(omschrijvingen(t), (QStringList{"b", "c"}));
    click_regel_wis(&t, 1); // the former third line
    QCOMPARE(omschrijvingen(t), QStringList{"b"});
    QCOMPARE(changed.count(), 2);
}

void TestRegelsTable::typed_values_data() {
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QVariant>("opgeslagen");
    QTest::addColumn<QString>("getoond");
    const int aantal = int(Kolom::Aantal), prijs = int(Kolom::Prijs);
    QTest::newRow("quantity with a decimal comma") << aantal << "2,5" << QVariant(2.5) << "2,50";
    QTest::newRow("price in thousands") << prijs << "1234,5" << QVariant(1234.5) << "€ 1.234,50";
    // A minus sign is refused as it is typed: the field shows the digits alone, never a negative value.
    QTest::newRow("no negative quantity") << aantal << "-3" << QVariant(3.0) << "3,00";
    QTest::newRow("no negative price") << prijs << "-7" << QVariant(7.0) << "€ 7,00";
    QTest::newRow("no quantity past 9999") << aantal << "12000" << QVariant(1200.0) << "1.200,00";
    // A typed "." is the decimal comma, never a thousands separator.
    QTest::newRow("price 25.50") << prijs << "25.50" << QVariant(25.5) << "€ 25,50";
    QTest::newRow("quantity 1.5") << aantal << "1.5" << QVariant(1.5) << "1,50";
    QTest::newRow("price 1250.5") << prijs << "1250.5" << QVariant(1250.5) << "€ 1.250,50";
    QTest::newRow("description as typed") << int(Kolom::Omschrijving) << " <b>Levering</b>"
                                          << QVariant(" <b>Levering</b>") << " <b>Levering</b>";
}

void TestRegelsTable::typed_values() {
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(QVariant, opgeslagen);
    QFETCH(QString, getoond);
    RegelsTable t(RegelsVorm::Offerte);
    t.resize(700, 300);
    t.add_regel();
    const int c = t.column(Kolom(kolom));
    QVERIFY(type_in_regel_cell(&t, 0, c, getypt));
    QCOMPARE(t.model()->index(0, c).data(Qt::EditRole), opgeslagen);
    QCOMPARE(regel_cell_text(&t, 0, c), getoond);
}

QTEST_MAIN(TestRegelsTable)
#include "test_regels_table.moc"
