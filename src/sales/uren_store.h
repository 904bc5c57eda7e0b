#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One hours entry as the dialog shows and writes it.
struct UrenInvoer {
    QString datum;     // ISO date text as stored
    QVariant klant_id; // null: no customer
    QString project;
    QString omschrijving;
    double uren = 1;
    double tarief = 95;
    QString btw_tarief = QStringLiteral("21%");
    bool factureerbaar = true;
};

// The entry as the dialog opens it: hours null or 0 read as 1, a rate null or 0 as 95, a VAT code
// that is null or not one of the three as "21%"; null texts as empty. Nothing when it is gone.
std::optional<UrenInvoer> load_uren(int id);
// Updates the entry with the id or inserts a new one (not invoiced); returns its id. An entry
// deleted meanwhile is refused ("Urenregel niet gevonden"). Invoicing flags are never touched.
int save_uren(const UrenInvoer& invoer, std::optional<int> id);
// Removes the entry only; an invoice made from it stays.
void delete_uren(int id);

enum class UrenStatus { Gefactureerd, Factureerbaar, Intern };

// One listed entry.
struct UrenRij {
    int id = 0;
    QString datum; // as stored
    QString klant; // the customer's name, empty when none
    QString project;
    QString omschrijving;
    double uren = 0;
    double tarief = 0;
    QString btw_tarief; // "21%" when null
    UrenStatus status = UrenStatus::Intern;
    double bedrag() const { return uren * tarief; }
    bool aan_te_vinken() const { return status == UrenStatus::Factureerbaar; }
};

// The entries of one customer (none: all), whose lower-cased project contains the lower-cased,
// trimmed filter as a LIKE pattern (so % and _ act as wildcards); newest date first, then newest id.
QList<UrenRij> list_uren(const QVariant& klant_id, const QString& project_filter);

struct UrenTotaal {
    double uren = 0;
    double bedrag = 0;
};
UrenTotaal uren_totaal(const QList<UrenRij>& rijen);

// Turns entries into one open sales invoice, in one transaction: one line per entry in id order,
// each entry then invoiced and linked to it. Only entries still billable and not invoiced are taken.
// Entries of more than one customer are refused and nothing is written; entries without a customer
// go with those of the one customer. Throws DbError or std::runtime_error (numbering, a taken
// number, a locked database); nothing is stored then.
struct UrenFactuur {
    enum class Uitkomst { Geen, MeerdereKlanten, Aangemaakt };
    Uitkomst uitkomst = Uitkomst::Geen;
    int factuur_id = 0;
    QString nummer;
    int regels = 0;
};
UrenFactuur uren_naar_factuur(const QList<int>& ids);
