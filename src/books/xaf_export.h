#pragma once
#include <QString>
#include <functional>

// The XML Auditfile Financieel 3.2 of one year, from the double-entry view of the documents.
struct XafResultaat {
    bool ok = false;
    QString fout; // Dutch, when not ok
    int boekingen = 0;
    int regels = 0;
    qint64 totaal_debet = 0, totaal_credit = 0; // cents
    QString proefbalans_pad;                    // the trial balance written beside the audit file
};

inline const QString XAF_NAMESPACE = QStringLiteral("http://www.auditfiles.nl/XAF/3.2");

// Progress: transactions written out of the total; answering false cancels (the target stays as it
// was). The file is written streaming to a temporary file beside the target and put in place at the
// end; a transaction that does not balance stops the export before anything is written. The trial
// balance goes beside it as "<name>_proefbalans.csv".
XafResultaat schrijf_xaf(int jaar, const QString& pad, const std::function<bool(int, int)>& voortgang = {});

// The trial balance of a year as CSV (semicolons, decimal comma, UTF-8 with a byte-order mark).
void schrijf_proefbalans_csv(int jaar, const QString& pad);
