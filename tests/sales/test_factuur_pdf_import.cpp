// "Importeer uit PDF" in the purchase editor: what the attached PDF puts into the date and the lines,
// and what it leaves alone.
#include "core/clock.h"
#include "core/db.h"
#include "core/ui/prompts.h"
#include "core/ui/regels_table.h"
#include "purchases/ui/ocr_markering.h"
#include "purchases/ui/ocr_voortgang_dialog.h"
#include "purchases/ui/pdf_import_dialog.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/invoice_pdfs.h"
#include "support/test_env.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {
// Answers the summary the import shows at its end, and says whether it came.
struct SamenvattingSluiter {
    bool getoond = false;
    void arm(prompts::Responder& r) {
        on_dialog<PdfImportDialog>(r, [this](PdfImportDialog& dlg) {
            getoond = true;
            dlg.accept();
        });
    }
};

QString regels_tekst(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& r : regels)
        out << QStringLiteral("%1 x %2 %3").arg(r.aantal).arg(r.prijs).arg(r.btw_tarief);
    return out.join("; ");
}
} // namespace

class TestFactuurPdfImport : public QObject {
    Q_OBJECT
private slots:
    void without_attachment_or_figures_nothing_changes_data();
    void without_attachment_or_figures_nothing_changes();
    void mixed_rates_split_over_two_lines();
    void date_only_on_a_new_invoice();
    void photo_read_by_ocr_is_marked_for_checking();
    void cancelled_ocr_changes_nothing();
};

void TestFactuurPdfImport::without_attachment_or_figures_nothing_changes_data() {
    QTest::addColumn<QString>("bestand"); // "": no attachment
    QTest::addColumn<QString>("melding");
    QTest::newRow("no attachment") << ""
                                   << "Upload eerst een PDF bijlage.";
    QTest::newRow("scanned page without figures") << "scan.pdf"
                                                  << "Geen bedragen herkend in PDF.";
    QTest::newRow("text file named .pdf") << "tekst.pdf"
                                          << "Geen bedragen herkend in PDF.";
}

void TestFactuurPdfImport::without_attachment_or_figures_nothing_changes() {
    QFETCH(QString, bestand);
    QFETCH(QString, melding);
    TestEnv env;
    prompts::Responder& responder = env.prompts();
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._add_regel("Bestaand", 2, 10, "9%");
    const QList<Regel> voor = dlg.regels();
    const QDate datum = dlg.datum_edit->date();
    if (!bestand.isEmpty()) {
        const QString pad = env.path(bestand);
        if (bestand == "scan.pdf") {
            invoice_pdfs::write_scan(pad, QString());
            // The page is read by OCR first, behind its progress dialog.
            on_dialog<OcrVoortgangDialog>(
                responder, [](OcrVoortgangDialog& d) { QTRY_VERIFY_WITH_TIMEOUT(d.is_klaar(), 60000); });
        } else {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Geen PDF\nTotaal 121,00\n");
        }
        dlg._bijlage_pad = pad;
    }
    dlg.btn_importeer->click();
    QCOMPARE(responder.last().text, melding);
    QCOMPARE(regels_tekst(dlg.regels()), regels_tekst(voor));
    QCOMPARE(dlg.datum_edit->date(), datum);
}

void TestFactuurPdfImport::mixed_rates_split_over_two_lines() {
    TestEnv env;
    prompts::Responder& responder = env.prompts();
    const QString pad = env.path("gemengd.pdf");
    invoice_pdfs::write(
        pad,
        {{60, 500, "Subtotaal 100,00"}, {60, 520, "Totaal btw 15,00"}, {60, 540, "Totaal incl. BTW 115,00"}});
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._add_regel("Weg ermee", 1, 1, "21%");
    dlg._bijlage_pad = pad;
    SamenvattingSluiter sluiter;
    sluiter.arm(responder);
    dlg.btn_importeer->click();
    QVERIFY(sluiter.getoond);
    QCOMPARE(regels_tekst(dlg.regels()), QString("1 x 50 21%; 1 x 50 9%"));
    QVERIFY(dlg.lbl_btw->text().endsWith("€ 15,00"));
    QVERIFY(dlg.lbl_totaal->text().endsWith("€ 115,00"));
}

void TestFactuurPdfImport::date_only_on_a_new_invoice() {
    TestEnv env;
    prompts::Responder& responder = env.prompts();
    const QString pad = env.path("gedateerd.pdf");
    invoice_pdfs::write(pad, {{330, 40, "Factuurnummer: F2024-0042\nFactuurdatum: 05-03-2024"},
                              {60, 500, "Subtotaal 100,00"},
                              {60, 520, "21% BTW 21,00"},
                              {60, 540, "Totaal 121,00"}});
    FactuurDialog nieuw(nullptr, "inkoop");
    nieuw._bijlage_pad = pad;
    SamenvattingSluiter a;
    a.arm(responder);
    nieuw.btn_importeer->click();
    QVERIFY(a.getoond);
    QCOMPARE(nieuw.datum_edit->date(), QDate(2024, 3, 5));
    QCOMPARE(regels_tekst(nieuw.regels()), QString("1 x 100 21%"));

    const int id = get_db().scalar("SELECT MIN(id) FROM facturen WHERE type = 'inkoop'").toInt();
    QVERIFY(id > 0);
    FactuurDialog bestaand(nullptr, "inkoop", id);
    const QDate eigen = bestaand.datum_edit->date();
    bestaand._bijlage_pad = pad;
    SamenvattingSluiter b;
    b.arm(responder);
    bestaand.btn_importeer->click();
    QVERIFY(b.getoond);
    QCOMPARE(bestaand.datum_edit->date(), eigen);
}

namespace {
// A phone's photo of a supplier's invoice, slightly turned and compressed.
QString photo(TestEnv& env) {
    const QString pdf = env.path("acme.pdf");
    invoice_pdfs::write(pdf, invoice_pdfs::sample_invoice(0));
    const QString pad = env.path("bon acme.jpg");
    [&] { QVERIFY(invoice_pdfs::degrade(invoice_pdfs::render_page(pdf), -1.0).save(pad, "JPG", 70)); }();
    return pad;
}
} // namespace

void TestFactuurPdfImport::photo_read_by_ocr_is_marked_for_checking() {
    TestEnv env;
    prompts::Responder& responder = env.prompts();
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._bijlage_pad = photo(env);
    bool gelezen = false, samenvatting = false;
    on_dialog<OcrVoortgangDialog>(responder, [&](OcrVoortgangDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Tekst herkennen"));
        QCOMPARE(d.btn_annuleren->text(), QString("Annuleren"));
        QTRY_VERIFY_WITH_TIMEOUT(d.is_klaar(), 60000);
        QCOMPARE(d.balk->value(), 100);
        QCOMPARE(d.lbl_pagina->text(), QString("Pagina 1 van 1 wordt gelezen…"));
        gelezen = true;
    });
    on_dialog<PdfImportDialog>(responder, [&](PdfImportDialog& s) {
        QVERIFY(s.lbl_ocr);
        QCOMPARE(s.lbl_ocr->text(), QString("Tekst herkend met OCR: controleer de gemarkeerde velden."));
        QCOMPARE(s.lbl_totaal->text(), QString("€ 121.00"));
        QVERIFY(heeft_ocr_markering(s.lbl_totaal));
        QCOMPARE(s.lbl_totaal->toolTip(), QString("Gelezen met OCR, controleer dit veld"));
        samenvatting = true;
        s.btn_ok->click();
    });
    dlg.btn_importeer->click();
    QVERIFY(gelezen && samenvatting);
    QCOMPARE(dlg.datum_edit->date(), QDate(2024, 3, 5));
    QCOMPARE(regels_tekst(dlg.regels()), QString("1 x 100 21%"));
    for (QWidget* veld : {static_cast<QWidget*>(dlg.datum_edit), static_cast<QWidget*>(dlg.tabel)}) {
        QVERIFY(heeft_ocr_markering(veld));
        QCOMPARE(veld->toolTip(), QString("Gelezen met OCR, controleer dit veld"));
    }
    // The user checks the date and moves it a day: that field has been looked at, the lines not yet.
    dlg.datum_edit->setFocus();
    QTest::keyClick(dlg.datum_edit, Qt::Key_Up);
    QVERIFY(dlg.datum_edit->date() != QDate(2024, 3, 5));
    QVERIFY(!heeft_ocr_markering(dlg.datum_edit));
    QVERIFY(dlg.datum_edit->toolTip().isEmpty());
    QVERIFY(heeft_ocr_markering(dlg.tabel));
}

void TestFactuurPdfImport::cancelled_ocr_changes_nothing() {
    TestEnv env;
    prompts::Responder& responder = env.prompts();
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._add_regel("Bestaand", 2, 10, "9%");
    const QList<Regel> voor = dlg.regels();
    dlg._bijlage_pad = photo(env);
    on_dialog<OcrVoortgangDialog>(responder, [&](OcrVoortgangDialog& d) {
        QTest::mouseClick(d.btn_annuleren, Qt::LeftButton);
        QVERIFY(d.annuleren_gevraagd());
        QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 60000); // closes once the reading has stopped
    });
    dlg.btn_importeer->click();
    QCOMPARE(responder.pending_dialogs(), 0);
    // Nothing was said after the wait, and the editor is as it was.
    QCOMPARE(responder.last().kind, prompts::Kind::Dialog);
    QCOMPARE(responder.last().text, QString("OcrVoortgangDialog"));
    QCOMPARE(responder.last().answer.toInt(), int(QDialog::Rejected));
    QCOMPARE(regels_tekst(dlg.regels()), regels_tekst(voor));
    QCOMPARE(dlg.datum_edit->date(), QDate(2024, 6, 15));
    QVERIFY(!heeft_ocr_markering(dlg.tabel));
}

QTEST_MAIN(TestFactuurPdfImport)
#include "test_factuur_pdf_import.moc"
