// The small-business scheme on the settings page: ticked with its dates and saved as kor_vanaf /
// kor_tot, read back into the fields, and cleared again; the scheme then applies on exactly those days.
#include "core/btw_regeling.h"
#include "core/settings.h"
#include "core/ui/date_field.h"
#include "settings/ui/instellingen_page.h"
#include "settings/ui/kor_velden.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QtTest>

class TestKorInstellingen : public QObject {
    Q_OBJECT
private slots:
    void ticked_typed_and_saved();
    void stored_dates_fill_the_fields();
};

void TestKorInstellingen::ticked_typed_and_saved() {
    TestEnv env;
    InstellingenPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!page.kor->kor->isChecked());
    QVERIFY(!page.kor->datum_vanaf->isEnabled());

    QTest::mouseClick(page.kor->kor, Qt::LeftButton, {}, QPoint(6, page.kor->kor->height() / 2));
    QVERIFY(page.kor->kor->isChecked());
    QVERIFY(page.kor->datum_vanaf->isEnabled());
    QVERIFY(!page.kor->datum_tot->isEnabled()); // no end until asked for
    page.kor->datum_vanaf->setFocus(Qt::TabFocusReason);
    page.kor->datum_vanaf->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(page.kor->datum_vanaf, "01-03-2024");
    page._save();
    Settings s = load_settings();
    QCOMPARE(s.value("kor_vanaf"), QString("2024-03-01"));
    QCOMPARE(s.value("kor_tot"), QString());
    QVERIFY(!btw::kor_actief(s, QDate(2024, 2, 29)));
    QVERIFY(btw::kor_actief(s, QDate(2030, 1, 1)));

    QTest::mouseClick(page.kor->met_einde, Qt::LeftButton, {}, QPoint(6, page.kor->met_einde->height() / 2));
    page.kor->datum_tot->setFocus(Qt::TabFocusReason);
    page.kor->datum_tot->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(page.kor->datum_tot, "31-12-2025");
    page._save();
    s = load_settings();
    QCOMPARE(s.value("kor_tot"), QString("2025-12-31"));
    QVERIFY(btw::kor_actief(s, QDate(2025, 12, 31)));
    QVERIFY(!btw::kor_actief(s, QDate(2026, 1, 1)));

    // Unticking the scheme clears both dates.
    page.kor->kor->click();
    page._save();
    s = load_settings();
    QCOMPARE(s.value("kor_vanaf"), QString());
    QCOMPARE(s.value("kor_tot"), QString());
}

void TestKorInstellingen::stored_dates_fill_the_fields() {
    TestEnv env;
    Settings s = load_settings();
    s.set("kor_vanaf", "2023-07-01");
    s.set("kor_tot", "geen datum"); // unreadable: an open end
    save_settings(s);
    InstellingenPage page;
    QVERIFY(page.kor->kor->isChecked());
    QCOMPARE(page.kor->datum_vanaf->date(), QDate(2023, 7, 1));
    QVERIFY(!page.kor->met_einde->isChecked());
    QCOMPARE(page.kor->tot(), QString());
    // Nothing changed: a refresh may reload, the page holds no edits.
    page.refresh();
    QCOMPARE(page.kor->vanaf(), QString("2023-07-01"));
}

QTEST_MAIN(TestKorInstellingen)
#include "test_kor_instellingen.moc"
