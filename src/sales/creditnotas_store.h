#pragma once
#include <QList>
#include <QString>

// A credit note keeps the number of the invoice it credits and its reason together in its notes:
// the reference, " | ", the reason. The reference is text only; nothing links it to an invoice.
QString creditnota_notities(const QString& referentie, const QString& reden);
struct CreditnotaNotities {
    QString referentie;
    QString reden;
};
// Split at the first bar, both parts trimmed; without a bar the whole text is the reference.
CreditnotaNotities split_creditnota_notities(const QString& notities);

// One row of the credit-note list.
struct CreditnotaRij {
    int id = 0;
    QString nummer;
    QString datum;
    QString klant; // "–" when there is none or it is gone
    QString referentie;
    double bruto = 0;
};
// Every credit note, newest date first, the one entered last first on a date.
QList<CreditnotaRij> load_creditnotas_lijst();
// "2 creditnota's  |  Totaal: € 121,00"
QString creditnotas_samenvatting(const QList<CreditnotaRij>& rijen);
