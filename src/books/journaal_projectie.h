#pragma once
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

// The documents of one year seen as double-entry journal entries. Amounts are whole cents; a positive
// amount is a debit, a negative one a credit.
struct BoekingRegel {
    int rekening = 0; // account id
    qint64 bedrag = 0;
    QString omschrijving;
    QString relatie;  // "K<klant id>" or "L<leverancier id>", empty when none
    QString btw_code; // on a revenue or purchase line: the VAT code of its rate
    qint64 btw_bedrag = 0;
};

struct Boeking {
    QChar dagboek;  // 'S' sales, 'P' purchases, 'B' bank, 'M' memorial
    QString nummer; // stable: the document number (or a letter and the row id)
    QString datum;  // ISO
    QString omschrijving;
    QList<BoekingRegel> regels;
};

// A transaction whose lines do not add up to zero; the text names its document.
class ProjectieFout : public std::runtime_error {
public:
    explicit ProjectieFout(const QString& tekst);
    QString tekst() const;
};

struct BeginbalansRegel {
    int rekening = 0;
    qint64 bedrag = 0;
};

// One year of the books. The opening balance is last year's closing balance sheet (the program's own
// balance at 31 December of the year before), its equity the difference; the year's documents follow
// in journals S (sales and credit notes), P (purchases and expenses), B (bank lines) and M (mileage,
// depreciation and the year-end alignment with the balance sheet's as-of-today values).
class JaarProjectie {
public:
    explicit JaarProjectie(int jaar);

    int jaar() const { return jaar_; }
    const QHash<QString, int>& rollen() const { return rollen_; }
    const QList<BeginbalansRegel>& beginbalans() const { return begin_; }

    // Walks every transaction once, journal by journal in the order S, P, B, M, and in document order
    // within each; nieuw_dagboek is told before each journal's first transaction. Throws ProjectieFout
    // at the first transaction that does not balance, before handing it on.
    void doorloop(const std::function<void(const Boeking&)>& per_boeking,
                  const std::function<void(QChar)>& nieuw_dagboek = {});

    // Opening plus the movements walked so far, per account.
    const QHash<int, qint64>& saldi() const { return saldi_; }

    // Checks one transaction: its lines add up to zero; throws ProjectieFout otherwise.
    static void controleer(const Boeking& b);

private:
    int jaar_;
    QHash<QString, int> rollen_;
    QList<BeginbalansRegel> begin_;
    QHash<int, qint64> saldi_;
};

// The journals' codes and Dutch names, in their order.
const QList<std::pair<QChar, QString>>& DAGBOEKEN();

// The trial balance of a year: per account its opening, debits, credits and closing balance.
struct ProefbalansRij {
    int rekening = 0;
    QString code, naam;
    bool balans = true;
    qint64 begin = 0, debet = 0, credit = 0, eind = 0; // cents; eind = begin + debet - credit
};
struct Proefbalans {
    int jaar = 0;
    QList<ProefbalansRij> rijen; // by code, ties by id; accounts without any amount left out
    qint64 totaal_debet = 0, totaal_credit = 0;
    qint64 resultaat = 0; // profit: minus the sum of the profit-and-loss accounts' closing balances
    int boekingen = 0;
    int regels = 0;
};
Proefbalans bereken_proefbalans(int jaar);
