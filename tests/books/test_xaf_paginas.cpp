// Where the double-entry view shows: the audit file button of the accountant export, the trial balance
// on the ledger page, the system accounts and the RGS code on the chart of accounts.
#include "books/grootboek_rollen.h"
#include "books/ui/accountant_export_page.h"
#include "books/ui/grootboek_page.h"
#include "books/ui/proefbalans_dialog.h"
#include "books/ui/rekening_dialog.h"
#include "books/ui/rekeningen_page.h"
#include "books/ui/rollen_dialog.h"
#include "books/xaf_export.h"
#include "core/rekeningen_store.h"
#include "support/dialog_driver.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestXafPaginas : public QObject {
    Q_OBJECT
private slots:
    void auditfile_knop();
    void proefbalans_op_grootboek();
    void systeemrekeningen_kiezen();
    void rgs_code_bewaard();
};

void TestXafPaginas::auditfile_knop() {
    TestEnv env;
    AccountantExportPage page;
    page.jaar_combo->setCurrentIndex(page.jaar_combo->findData(2024));
    page.btn_xaf->click(); // cancelled
    QCOMPARE(env.prompts().last().title, QString("XAF-auditfile opslaan"));
    QCOMPARE(env.prompts().last().text, QString("Auditfile_2024.xaf"));

    QTemporaryDir dir;
    const QString pad = dir.filePath("Auditfile_2024.xaf");
    env.prompts().answer(pad);
    page.btn_xaf->click();
    QCOMPARE(env.prompts().last().title, QString("Klaar"));
    QVERIFY(env.prompts().last().text.contains(pad));
    QFile f(pad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains(XAF_NAMESPACE.toUtf8()));
    QVERIFY(QFile::exists(dir.filePath("Auditfile_2024_proefbalans.csv")));

    // An unwritable target: a Dutch message, nothing else.
    env.prompts().answer(dir.filePath("geen/map/a.xaf"));
    page.btn_xaf->click();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
}

void TestXafPaginas::proefbalans_op_grootboek() {
    TestEnv env;
    GrootboekPage page;
    page.tot->setDate(QDate(2024, 12, 31));
    int rijen = -1;
    QString totaal;
    on_dialog<ProefbalansDialog>(env.prompts(), [&](ProefbalansDialog& d) {
        QCOMPARE(d.jaar_combo->currentData().toInt(), 2024);
        rijen = d.tabel->rowCount();
        totaal = d.lbl_totaal->text();
    });
    page.btn_proefbalans->click();
    QVERIFY(rijen > 5);
    QVERIFY2(totaal.startsWith("Totaal debet: "), qPrintable(totaal));
}

void TestXafPaginas::systeemrekeningen_kiezen() {
    TestEnv env;
    RekeningenPage page;
    page.refresh();
    const QHash<QString, int> voor = rol_rekeningen();
    on_dialog<RollenDialog>(env.prompts(), [&](RollenDialog& d) {
        QComboBox* bank = d.combos.value("bank");
        QVERIFY(bank);
        bank->setCurrentIndex(bank->findData(voor.value("kas")));
        d._save();
    });
    page.btn_rollen->click();
    QCOMPARE(rol_rekeningen().value("bank"), voor.value("kas"));
}

void TestXafPaginas::rgs_code_bewaard() {
    TestEnv env;
    RekeningenPage page;
    on_dialog<RekeningDialog>(env.prompts(), [&](RekeningDialog& d) {
        QTest::keyClicks(d.inp_code, "1110");
        QTest::keyClicks(d.inp_naam, "Spaarrekening");
        d.cmb_type->setCurrentIndex(d.cmb_type->findText("balans"));
        QTest::keyClicks(d.inp_rgs, "BLimBanRba");
        d._save();
    });
    page._new();
    const QList<Rekening> balans = load_rekeningen("balans");
    QCOMPARE(balans.size(), 1);
    QCOMPARE(balans.first().rgs_code, QString("BLimBanRba"));
    QCOMPARE(rekening_soort(balans.first().type), QString("balans"));
}

QTEST_MAIN(TestXafPaginas)
#include "test_xaf_paginas.moc"
