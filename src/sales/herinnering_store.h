#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The record of reminder letters that stated collection costs: what they said, when and how they went.
struct VerstuurdeHerinnering {
    int id = 0;
    int factuur_id = 0;
    QString niveau;
    QDate briefdatum;
    QDate verzonden_op;
    QString verzendwijze; // "mail", "print" or "pdf"
    bool veertiendagenbrief = false;
    QDate termijn_vanaf; // 14-day letters: the first and last day of the term
    QDate termijn_tot_en_met;
    double hoofdsom = 0;
    double kosten = 0; // the costs stated, without VAT
    double kosten_btw = 0;
    double rente = 0;
    double te_voldoen = 0;
};

// Returns the new row's id.
int log_herinnering(const VerstuurdeHerinnering& brief);
// The letters of one invoice, oldest first.
QList<VerstuurdeHerinnering> load_verstuurde_herinneringen(int factuur_id);
// Per open sales invoice whether its customer buys as a business (klant_is_zakelijk).
QHash<int, bool> load_zakelijke_facturen();
// Per invoice the last day of its earliest 14-day term: the day after it, costs may be charged.
QHash<int, QDate> load_veertiendagen_termijnen();
