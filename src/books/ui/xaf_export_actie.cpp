#include "books/ui/xaf_export_actie.h"

#include "books/xaf_export.h"
#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"

#include <QApplication>
#include <QProgressDialog>
#include <exception>

void exporteer_xaf_auditfile(QWidget* parent, int jaar) {
    const QString pad = prompts::save_file(parent, QStringLiteral("XAF-auditfile opslaan"),
                                           QStringLiteral("Auditfile_%1.xaf").arg(jaar),
                                           QStringLiteral("XML Auditfile (*.xaf)"));
    if (pad.isEmpty()) return;
    QProgressDialog voortgang(QStringLiteral("XAF-auditfile %1 schrijven…").arg(jaar),
                              QStringLiteral("Annuleren"), 0, 0, parent);
    voortgang.setWindowTitle(QStringLiteral("XAF-auditfile"));
    voortgang.setWindowModality(Qt::WindowModal);
    voortgang.setMinimumDuration(300);
    XafResultaat res;
    try {
        res = schrijf_xaf(jaar, pad, [&](int gedaan, int totaal) {
            voortgang.setMaximum(totaal);
            voortgang.setValue(gedaan);
            QApplication::processEvents();
            return !voortgang.wasCanceled();
        });
    } catch (const std::exception& e) {
        res.ok = false;
        res.fout = foutmelding(e);
    }
    voortgang.reset();
    if (res.ok)
        prompts::information(parent, QStringLiteral("Klaar"),
                             QStringLiteral("Auditfile opgeslagen:\n%1\n\nProefbalans:\n%2\n\n%3 boekingen.")
                                 .arg(pad, res.proefbalans_pad)
                                 .arg(res.boekingen));
    else
        prompts::warning(parent, QStringLiteral("Fout"), res.fout);
}
