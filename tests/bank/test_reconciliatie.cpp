// Reconciliation: the automatic run links each payment to its own invoice of the right kind; the page
// lists bank lines and candidates and links by hand, all or nothing.
#include "bank/ui/bank_reconciliate_page.h"
#include "bank/ui/bankregels_model.h"
#include "core/db.h"
#include "core/ui/register_table.h"
#include "core/ui/style.h"
#include "support/test_env.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

namespace {

void leeg_facturen() {
    Db db = get_db();
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
}

// "nummer|type|gross[|status]"; the one line at 0% makes the gross exact.
int factuur(const QString& regel) {
    const QStringList d = regel.split('|');
    Db db = get_db();
    const int id =
        int(db.insert("INSERT INTO facturen (nummer, datum, type, status) VALUES (?, '2024-10-01', ?, ?)",
                      {d[0], d[1], d.value(3, "openstaand")}));
    db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
            "VALUES (?, 'x', 1, ?, '0%')",
            {id, d[2].toDouble()});
    return id;
}

// "omschrijving|bedrag|verwerkt" with verwerkt 0, 1 or null.
int bankregel(const QString& regel, const QString& datum = "2024-11-05") {
    const QStringList d = regel.split('|');
    const QVariant verwerkt = d[2] == "null" ? QVariant(QMetaType(QMetaType::Int)) : QVariant(d[2].toInt());
    return int(get_db().insert(
        "INSERT INTO bankimport (datum, omschrijving, bedrag, type, verwerkt) VALUES (?,?,?,?,?)",
        {datum, d[0], d[1].toDouble(), d[1].toDouble() > 0 ? "inkomst" : "uitgave", verwerkt}));
}

// "line index:invoice number" for every linked line, in line order.
QStringList koppelingen() {
    QStringList out;
    const QList<QSqlRecord> rows =
        get_db().rows("SELECT b.gekoppeld_type, b.verwerkt, f.nummer, f.status FROM bankimport b "
                      "LEFT JOIN facturen f ON f.id = b.gekoppeld_id ORDER BY b.id");
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].value("gekoppeld_type").isNull()) continue;
        out << QStringLiteral("%1:%2").arg(i).arg(rows[i].value("nummer").toString());
        if (rows[i].value("verwerkt").toInt() != 1 || rows[i].value("status").toString() != "betaald")
            out << QStringLiteral("%1 not marked").arg(i);
    }
    return out;
}

// The colour painted just inside a cell's left edge, with the program's style sheet in force.
QColor geschilderd(QAbstractItemView* view, const QModelIndex& index) {
    _apply_ui_scale(qApp, 1.0);
    view->resize(900, 400);
    const QImage beeld = view->viewport()->grab().toImage();
    const QRect cel = view->visualRect(index);
    return QColor(beeld.pixel(cel.left() + 3, cel.top() + cel.height() / 2));
}

void kies_regel(BankReconciliatePage& page, int row) {
    page.bank_tabel->selectionModel()->select(
        page.bank_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class TestReconciliatie : public QObject {
    Q_OBJECT
private slots:
    void auto_match_data();
    void auto_match();
    void auto_match_failure_links_nothing();
    void link_sets_payment_date_data();
    void link_sets_payment_date();
    void page_lists_lines_and_counts();
    void hand_link_by_double_click();
    void hand_link_failure_links_nothing();
};

void TestReconciliatie::auto_match_data() {
    QTest::addColumn<QStringList>("facturen");
    QTest::addColumn<QStringList>("regels");
    QTest::addColumn<QStringList>("verwacht");

    QTest::newRow("money in pays a sales invoice, not an older purchase one")
        << QStringList{"INK-1|inkoop|121", "F-1|verkoop|121"} << QStringList{"Ontvangst|121|0"}
        << QStringList{"0:F-1"};
    QTest::newRow("money out pays a purchase invoice")
        << QStringList{"F-1|verkoop|121", "INK-1|inkoop|121"} << QStringList{"Betaling|-121|0"}
        << QStringList{"0:INK-1"};
    QTest::newRow("two payments of 60,50 pay two invoices")
        << QStringList{"F-1|verkoop|60.5", "F-2|verkoop|60.5"} << QStringList{"A|60.5|0", "B|60.5|0"}
        << QStringList{"0:F-1", "1:F-2"};
    QTest::newRow("a number counts only as a whole token")
        << QStringList{"F2024-100|verkoop|5", "F2024-1001|verkoop|7"}
        << QStringList{"xF2024-100|5.5|0", "Betaling F2024-1001|99|0", "ref f2024-100. dank|99|0"}
        << QStringList{"1:F2024-1001", "2:F2024-100"};
    QTest::newRow("the invoice the text names beats an older one of the same amount")
        << QStringList{"F-1|verkoop|50", "F-2|verkoop|50"} << QStringList{"Factuur F-2|50|0"}
        << QStringList{"0:F-2"};
    QTest::newRow("the number named pays whatever the amount")
        << QStringList{"F2024-002|verkoop|999"} << QStringList{"ref f2024-002 dank|10|0"}
        << QStringList{"0:F2024-002"};
    QTest::newRow("the difference in whole cents: 120,99 matches, 120,98 not")
        << QStringList{"F-1|verkoop|121", "F-2|verkoop|121"} << QStringList{"A|120.99|0", "B|120.98|0"}
        << QStringList{"0:F-1"};
    QTest::newRow("lines marked by hand or without a flag are passed over")
        << QStringList{"F-1|verkoop|121"} << QStringList{"A|121|1", "B|121|null"} << QStringList{};
    QTest::newRow("an empty number names nothing")
        << QStringList{" |verkoop|30"} << QStringList{"Betaling  dank|99|0"} << QStringList{};
    QTest::newRow("a paid invoice is no candidate")
        << QStringList{"F-1|verkoop|121|betaald"} << QStringList{"A|121|0"} << QStringList{};
    QTest::newRow("nothing to link") << QStringList{} << QStringList{"A|121|0"} << QStringList{};
    QTest::newRow("a later line naming an invoice keeps it from an earlier line of its amount")
        << QStringList{"F8|verkoop|70", "F9|verkoop|60.5"}
        << QStringList{"zonder kenmerk|60.5|0", "Factuur F9|60.5|0"} << QStringList{"1:F9"};
    QTest::newRow("the line without a reference then takes another invoice of its amount")
        << QStringList{"F9|verkoop|60.5", "F10|verkoop|60.5"}
        << QStringList{"zonder kenmerk|60.5|0", "Factuur F9|60.5|0"} << QStringList{"0:F10", "1:F9"};
    QTest::newRow("an invoice named twice goes to the first line; the second matches by amount")
        << QStringList{"F9|verkoop|60.5", "F10|verkoop|25"}
        << QStringList{"F9 deel 1|35.5|0", "F9 deel 2|25|0"} << QStringList{"0:F9", "1:F10"};
}

void TestReconciliatie::link_sets_payment_date_data() {
    QTest::addColumn<QVariant>("betaaldatum"); // the invoice's before the link
    QTest::addColumn<QString>("bankdatum");
    QTest::addColumn<QVariant>("verwacht");
    const QVariant null = QVariant(QMetaType(QMetaType::QString));
    QTest::newRow("none yet: the bank line's day") << null << "2024-11-05" << QVariant("2024-11-05");
    QTest::newRow("empty: the bank line's day") << QVariant("") << "2024-11-05" << QVariant("2024-11-05");
    QTest::newRow("one set by hand stays")
        << QVariant("2024-10-30") << "2024-11-05" << QVariant("2024-10-30");
    QTest::newRow("a bank date that did not read stays out") << null << "Jan 31" << null;
}

void TestReconciliatie::link_sets_payment_date() {
    QFETCH(QVariant, betaaldatum);
    QFETCH(QString, bankdatum);
    QFETCH(QVariant, verwacht);
    TestEnv env;
    leeg_facturen();
    const int f = factuur("F-1|verkoop|121");
    get_db().exec("UPDATE facturen SET betaaldatum = ? WHERE id = ?", {betaaldatum, f});
    bankregel("Betaling F-1|121|0", bankdatum);
    BankReconciliatePage page;
    page.refresh();
    page._auto_match();
    QCOMPARE(koppelingen(), QStringList{"0:F-1"});
    const QVariant stored = get_db().scalar("SELECT betaaldatum FROM facturen WHERE id = ?", {f});
    QCOMPARE(stored.isNull(), verwacht.isNull());
    QCOMPARE(stored.toString(), verwacht.toString());
}

void TestReconciliatie::auto_match() {
    QFETCH(QStringList, facturen);
    QFETCH(QStringList, regels);
    QFETCH(QStringList, verwacht);
    TestEnv env;
    leeg_facturen();
    for (const QString& f : facturen)
        factuur(f);
    for (const QString& r : regels)
        bankregel(r);
    BankReconciliatePage page;
    page.refresh();
    page._auto_match();
    QCOMPARE(koppelingen(), verwacht);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Information);
    QCOMPARE(env.prompts().last().title, QString("Auto-koppelen"));
    QCOMPARE(env.prompts().last().text, QStringLiteral("%1 koppeling(en) gemaakt.").arg(verwacht.size()));
    QCOMPARE(page.lbl_gekoppeld->text(),
             QStringLiteral("Gekoppeld: %1")
                 .arg(get_db().scalar("SELECT COUNT(*) FROM bankimport WHERE verwerkt = 1").toInt()));
}

void TestReconciliatie::auto_match_failure_links_nothing() {
    TestEnv env;
    leeg_facturen();
    factuur("F-1|verkoop|10");
    const int tweede = factuur("F-2|verkoop|20");
    bankregel("A|10|0");
    bankregel("B|20|0");
    get_db().exec(QStringLiteral("CREATE TRIGGER weiger BEFORE UPDATE ON facturen WHEN OLD.id = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'factuur op slot'); END")
                      .arg(tweede));
    BankReconciliatePage page;
    page.refresh();
    page._auto_match();
    QCOMPARE(env.prompts().asked().size(), 1);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains("factuur op slot"), qPrintable(env.prompts().last().text));
    QCOMPARE(koppelingen(), QStringList{});
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM facturen WHERE status = 'betaald'").toInt(), 0);
}

void TestReconciliatie::page_lists_lines_and_counts() {
    TestEnv env;
    BankReconciliatePage page;
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: –"));
    QCOMPARE(page.lbl_gekoppeld->text(), QString("Gekoppeld: –"));
    QCOMPARE(page.lbl_ongekoppeld->text(), QString("Ongekoppeld: –"));
    QCOMPARE(page.lbl_koppel->text(), QString("Selecteer een bankreegel om te koppelen"));
    bankregel("Oud|-5|0", "2024-10-01");
    bankregel("Eerste|121|1", "2024-11-05");
    bankregel("Tweede|-12.5|0", "2024-11-05");
    get_db().exec("UPDATE bankimport SET omschrijving = '<b>vet</b>' WHERE omschrijving = 'Tweede'");
    page.refresh();
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal bankregels: 3"));
    QCOMPARE(page.lbl_gekoppeld->text(), QString("Gekoppeld: 1"));
    QCOMPARE(page.lbl_ongekoppeld->text(), QString("Ongekoppeld: 2"));

    // Latest date first, the later line of a day first.
    const BankregelsModel* m = page.bank_model;
    QCOMPARE(m->rowCount(), 3);
    auto cel = [m](int r, int c, int role = Qt::DisplayRole) { return m->data(m->index(r, c), role); };
    QCOMPARE(cel(0, 1).toString(), QString("<b>vet</b>"));
    QCOMPARE(cel(0, 0).toString(), QString("05-11-2024"));
    QCOMPARE(cel(0, 2).toString(), QString("€ -12,50"));
    QCOMPARE(cel(0, 2, Qt::ForegroundRole).value<QColor>(), QColor("#dc2626"));
    QCOMPARE(cel(0, 3).toString(), QString("– Open"));
    QCOMPARE(cel(0, 3, Qt::ForegroundRole).value<QColor>(), QColor("#d97706"));
    QVERIFY(!cel(0, 1, Qt::BackgroundRole).isValid());
    QCOMPARE(cel(1, 1).toString(), QString("Eerste"));
    QCOMPARE(cel(1, 2, Qt::ForegroundRole).value<QColor>(), QColor("#16a34a"));
    QCOMPARE(cel(1, 3).toString(), QString("✓ Gekoppeld"));
    for (int c = 0; c < 4; ++c)
        QCOMPARE(cel(1, c, Qt::BackgroundRole).value<QColor>(), QColor("#f0fdf4"));
    QCOMPARE(cel(2, 1).toString(), QString("Oud"));
    QCOMPARE(geschilderd(page.bank_tabel, m->index(1, 0)), QColor("#f0fdf4"));
    QCOMPARE(geschilderd(page.bank_tabel, m->index(2, 0)), QColor("#ffffff"));

    // The heading shows the description as text, never as markup.
    kies_regel(page, 0);
    QCOMPARE(page.lbl_koppel->text(), QString("Koppelen: <b>vet</b>  |  € -12,50"));
    QCOMPARE(page.lbl_koppel->textFormat(), Qt::PlainText);
    // A refresh keeps the candidates and the chosen line.
    const std::optional<int> gekozen = page.gekozen_bankregel();
    QVERIFY(gekozen);
    page.refresh();
    QCOMPARE(page.gekozen_bankregel(), gekozen);
    QCOMPARE(page.lbl_koppel->text(), QString("Koppelen: <b>vet</b>  |  € -12,50"));
}

void TestReconciliatie::hand_link_by_double_click() {
    TestEnv env;
    leeg_facturen();
    get_db().exec("INSERT INTO klanten (id, naam) VALUES (900, 'Klant BV')");
    get_db().exec("INSERT INTO leveranciers (id, naam) VALUES (900, 'Leverancier BV')");
    const int f1 = factuur("F-1|verkoop|121");
    const int ink = factuur("INK-1|inkoop|125.99");
    const int f3 = factuur("F-3|verkoop|126");
    factuur("F-4|verkoop|1|betaald");
    get_db().exec("UPDATE facturen SET klant_id = 900 WHERE id = ?", {f1});
    get_db().exec("UPDATE facturen SET leverancier_id = 900, leverancier = 'Vrije tekst' WHERE id = ?",
                  {ink});
    get_db().exec("UPDATE facturen SET leverancier = 'Vrije tekst' WHERE id = ?", {f3});
    const int regel = bankregel("Betaling|-121|0");

    BankReconciliatePage page;
    page.refresh();
    page._koppel(0); // nothing chosen yet
    QCOMPARE(koppelingen(), QStringList{});

    kies_regel(page, 0);
    QCOMPARE(page.gekozen_bankregel(), std::optional<int>(regel));
    QCOMPARE(page.lbl_koppel->text(), QString("Koppelen: Betaling  |  € -121,00"));
    RegisterTable* t = page.kandidaten;
    QCOMPARE(t->rowCount(), 3); // every open invoice, whatever its type, in order of creation
    QStringList rijen;
    for (int r = 0; r < t->rowCount(); ++r)
        rijen << QStringList{t->item(r, 0)->text(), t->item(r, 1)->text(), t->item(r, 2)->text(),
                             t->item(r, 3)->text()}
                     .join(" | ");
    QCOMPARE(rijen,
             (QStringList{"F-1 | Klant BV | € 121,00 | € 0,00", "INK-1 | Leverancier BV | € 125,99 | € 4,99",
                          "F-3 | Vrije tekst | € 126,00 | € 5,00"}));
    QCOMPARE(t->item(0, 3)->foreground().color(), QColor("#16a34a"));
    QCOMPARE(t->item(1, 3)->foreground().color(), QColor("#d97706"));
    QCOMPARE(t->item(2, 3)->foreground().color(), QColor("#dc2626"));
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(t->item(0, c)->background().color(), QColor("#f0fdf4"));
        QCOMPARE(t->item(1, c)->background().style(), Qt::NoBrush);
    }
    QCOMPARE(geschilderd(t, t->model()->index(0, 1)), QColor("#f0fdf4"));

    // A double-click links, whatever the difference or the type; a second one links again.
    page._koppel(2);
    QCOMPARE(koppelingen(), QStringList{"0:F-3"});
    QCOMPARE(page.lbl_gekoppeld->text(), QString("Gekoppeld: 1"));
    QCOMPARE(t->rowCount(), 3);
    page._koppel(1);
    QCOMPARE(koppelingen(), QStringList{"0:INK-1"});
    QCOMPARE(get_db().scalar("SELECT status FROM facturen WHERE id = ?", {f3}).toString(),
             QString("betaald"));
    // The bank line's day is the payment date of both.
    QCOMPARE(get_db().scalar("SELECT betaaldatum FROM facturen WHERE id = ?", {f3}).toString(),
             QString("2024-11-05"));
    QCOMPARE(env.prompts().asked().size(), 0);
}

void TestReconciliatie::hand_link_failure_links_nothing() {
    TestEnv env;
    leeg_facturen();
    const int f = factuur("F-1|verkoop|121");
    bankregel("Betaling|121|0");
    BankReconciliatePage page;
    page.refresh();
    kies_regel(page, 0);
    get_db().exec("DELETE FROM facturen WHERE id = ?", {f}); // gone while the list was shown
    page._koppel(0);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("De factuur bestaat niet meer."));
    const QSqlRecord r = *get_db().row("SELECT verwerkt, gekoppeld_id FROM bankimport");
    QCOMPARE(r.value("verwerkt").toInt(), 0);
    QVERIFY(r.value("gekoppeld_id").isNull());
}

QTEST_MAIN(TestReconciliatie)
#include "test_reconciliatie.moc"
