// The widgets of the PDF import: the summary dialog, and an editor that takes no input while it waits
// for the AI service.
#include "core/clock.h"
#include "core/settings.h"
#include "core/ui/bezig_wachten.h"
#include "purchases/ui/pdf_import_dialog.h"
#include "support/gemini_server.h"
#include "support/invoice_pdfs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A press and release on the middle of a button, as the window system delivers them later.
void post_click(QPushButton* button) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

class TestPdfImportDialog : public QObject {
    Q_OBJECT

private slots:
    void summary_data() {
        QTest::addColumn<QString>("lezer");
        QTest::addColumn<double>("sub"); // 0: none
        QTest::addColumn<double>("btw");
        QTest::addColumn<double>("tot");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QStringList>("texts"); // badge, subtotal, VAT, total, status
        QTest::newRow("AI, validated") << "Gemini AI" << 1000.0 << 210.0 << 1210.0 << true
                                       << QStringList{"  Verwerkt via: Gemini AI  ", "€ 1000.00", "€ 210.00",
                                                      "€ 1210.00", "✓  Subtotaal + BTW = Totaal"};
        QTest::newRow("rules, only a total")
            << "eigen parser" << 0.0 << 0.0 << 1200.0 << false
            << QStringList{"  Verwerkt via: eigen parser  ", "onbekend", "onbekend", "€ 1200.00",
                           "⚠  Controleer bedragen"};
    }
    void summary() {
        QFETCH(QString, lezer);
        QFETCH(double, sub);
        QFETCH(double, btw);
        QFETCH(double, tot);
        QFETCH(bool, validated);
        QFETCH(QStringList, texts);
        auto opt = [](double v) { return v ? std::optional<double>(v) : std::nullopt; };
        PdfImportDialog dlg(nullptr, PdfSamenvatting{lezer, opt(sub), opt(btw), opt(tot), validated});
        QCOMPARE(dlg.windowTitle(), QString("PDF import"));
        QCOMPARE(dlg.minimumWidth(), 360);
        QCOMPARE(dlg.maximumWidth(), 360);
        QCOMPARE(QStringList({dlg.lbl_lezer->text(), dlg.lbl_subtotaal->text(), dlg.lbl_btw->text(),
                              dlg.lbl_totaal->text(), dlg.lbl_status->text()}),
                 texts);
        QVERIFY(dlg.lbl_lezer->styleSheet().contains(lezer == "Gemini AI" ? "#eff6ff" : "#f0fdf4"));
        QVERIFY(dlg.lbl_status->styleSheet().contains(validated ? "#16a34a" : "#b45309"));
        QCOMPARE(dlg.lbl_totaal->alignment() & Qt::AlignRight, Qt::AlignRight);
        dlg.show();
        QTest::mouseClick(dlg.btn_ok, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
    }

    void summary_amounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("no thousands separator") << 1234567.891 << "€ 1234567.89";
        QTest::newRow("exact binary value, ties to even") << 0.125 << "€ 0.12";
        QTest::newRow("negative") << -5.0 << "€ -5.00";
        QTest::newRow("zero") << 0.0 << "onbekend";
    }
    void summary_amounts() {
        QFETCH(double, amount);
        QTEST(samenvatting_bedrag(amount), "text");
        QCOMPARE(samenvatting_bedrag(std::nullopt), QString("onbekend"));
    }

    // The editor is disabled under a busy cursor while the service is asked; clicks made meanwhile
    // reach the disabled editor and start nothing once it is enabled again.
    void clicks_during_the_wait_start_nothing() {
        GeminiServer server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        server.use();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("inkoop.pdf");
        invoice_pdfs::write(pdf, {{60, 500, "Te betalen € 121,00"}}); // does not validate: the AI is asked

        QDialog editor;
        auto* lay = new QVBoxLayout(&editor);
        auto* importeer = new QPushButton(QStringLiteral("Importeer uit PDF"));
        lay->addWidget(new QLineEdit);
        lay->addWidget(importeer);
        Settings settings = DEFAULT_SETTINGS();
        settings.set("gemini_api_key", "goed");
        int runs = 0;
        bool disabled_meanwhile = false;
        Qt::CursorShape cursor_meanwhile = Qt::ArrowCursor;
        bool click_during_wait = true;
        QObject::connect(importeer, &QPushButton::clicked, &editor, [&] {
            ++runs;
            PdfImportInvoer in;
            in.bijlage_pad = pdf;
            in.datum = today();
            in.wacht = [&](const std::function<void()>& call) {
                bezig_wachten(&editor, [&] {
                    disabled_meanwhile = !editor.isEnabled() && !importeer->isEnabled();
                    if (QApplication::overrideCursor())
                        cursor_meanwhile = QApplication::overrideCursor()->shape();
                    if (click_during_wait) {
                        post_click(importeer);
                        post_click(importeer);
                    }
                    call();
                });
            };
            importeer_pdf(settings, in);
        });
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        QTest::mouseClick(importeer, Qt::LeftButton);
        QTest::qWait(100); // whatever is still queued gets its chance
        QCOMPARE(runs, 1);
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(disabled_meanwhile);
        QCOMPARE(cursor_meanwhile, Qt::WaitCursor);
        QVERIFY(editor.isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(QApplication::focusWidget(), importeer); // where the click put it, not lost to the disabling

        // The same posted click on the enabled editor does start an import.
        click_during_wait = false;
        post_click(importeer);
        QTRY_COMPARE(runs, 2);
        QCOMPARE(server.requests().size(), 2);
    }
};

QTEST_MAIN(TestPdfImportDialog)
#include "test_pdf_import_dialog.moc"
