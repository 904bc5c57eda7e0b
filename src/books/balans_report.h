#pragma once
#include <QSet>
#include <QString>

class Db;

// The balance at the end of a year or month. Debtors, creditors and cash use each invoice's present
// status; stock, fixed assets and the loan split are valued as of today whatever the period.
struct Balans {
    int jaar = 0;
    QString periode;
    QString bedrijf;
    double vaste_activa = 0;
    double voorraad = 0;
    double debiteuren = 0;
    double kas = 0;
    double resultaat = 0;
    double lang_vreemd = 0;
    double crediteuren = 0;
    double btw_te_betalen = 0;
    double kort_leningen = 0;
    double totaal_activa = 0;
    double totaal_passiva = 0;
    double verschil = 0;      // |activa - passiva|
    bool in_evenwicht = true; // the sides agree to the cent
};

// The imported bank lines dated up to `tot` (empty: every line): their sum, and the invoices they are
// linked to. A paid invoice among those is already counted by its bank line, so cash and the bank
// balance leave it out.
struct BankKoppelingen {
    double som = 0;
    int regels = 0;
    QSet<int> facturen;
};
BankKoppelingen bank_koppelingen(Db& db, const QString& tot = {});

// Computes the balance from the database; maand 0 is the whole year.
Balans bereken_balans(int jaar, int maand);
