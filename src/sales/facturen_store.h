#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/money.h"

class Db;
class Settings;

// One invoice with its lines, as the editor reads and writes it. Nullable columns are QVariant
// so that NULL stays apart from empty text.
struct FactuurRecord {
    std::optional<int> id; // absent for a new invoice
    QString nummer;        // given at the first save
    QString type = QStringLiteral("verkoop");
    QString datum; // ISO date text
    QVariant klant_id;
    QVariant leverancier;
    QVariant leverancier_id;
    QVariant grootboek_id;
    QString status = QStringLiteral("openstaand");
    QVariant betaaldatum;
    QString notities;
    // Purchase only. Saving takes the file at bijlage_pad into the administration's attachment store,
    // unless it is the path already taken in; loading gives the path the file was taken from (or the
    // old path of a file that was gone) and bijlage_naam, the stored file's name (empty when none).
    QVariant bijlage_pad;
    QString bijlage_naam;
    QString ubl_pad;     // a received e-invoice to keep with the booking, as received (empty: none)
    QList<Regel> regels; // in stored order
    // The VAT treatment (core/btw_regeling.h); empty on a new invoice made by the program: proposed
    // from the customer by voorgestelde_regeling.
    QString btw_regeling;
    QString leverdatum;     // ISO; empty: the invoice date
    QString leverdatum_tot; // ISO end of a delivery period; empty: a single day
};

// Purchase documents: a supplier's invoice and a supplier's credit note, whose amounts reduce.
inline const QString INKOOP_CREDITNOTA = QStringLiteral("inkoop_creditnota");
bool is_inkoop_type(const QString& type);

// The treatment the editor and every conversion propose for a sales invoice to this customer on this
// date (ISO): the KOR while it applies, else from the customer's country, business and VAT number
// and whether any line is a good. Reads the customer on the caller's connection.
QString voorgestelde_regeling(Db& db, const QVariant& klant_id, const QString& datum,
                              const QList<Regel>& regels, const Settings& settings);
// The purchase treatment from a supplier's country: another EU country "eu", outside the EU
// "buiten_eu", else "binnenland".
QString voorgestelde_inkoop_regeling(const QString& land);

std::optional<FactuurRecord> load_factuur(int factuur_id);
// Writes the invoice and its lines in one transaction and returns its id. A new invoice takes its
// number on the same connection. Throws DbError or std::runtime_error; nothing is stored then.
// A null bijlage_pad leaves the stored attachment as it is.
int save_factuur(const FactuurRecord& factuur);
// Inserts a new invoice with its lines on the caller's connection, inside the caller's open
// transaction, and returns its id: numbered by genereer_factuurnummer for its type on that
// connection, unless it carries a number of its own. Quotes, hours and recurring runs make their
// invoices through here. Throws DbError; the caller's transaction then rolls everything back.
int insert_factuur(Db& db, const FactuurRecord& factuur);
// Removes the invoice and its lines; nothing else refers to it by force. Credit notes go the same way.
void delete_factuur(int factuur_id);

// Writes a credit note with its lines in one transaction and returns its id. It keeps the number as
// typed, also on an update; a new one gets type "creditnota" and status "betaald", which an update
// leaves alone. A number any document already has, a credit note deleted meanwhile or a chosen
// customer that is gone throw DbError; nothing is stored then.
int save_creditnota(const FactuurRecord& creditnota);

// Refuses a chosen customer that no longer exists, unless the stored document already pointed there
// (`bewaard`; null for a new one): an editor left open while its customer was deleted must not save a
// link to nothing. Throws DbError with the reason the editors show.
void check_gekozen_klant(Db& db, const QVariant& klant_id, const QVariant& bewaard);

// Entries of a choice list: id and shown text.
struct Keuze {
    int id;
    QString naam;
};
QList<Keuze> klant_keuzes();       // by name
QList<Keuze> leverancier_keuzes(); // by name
// The customer's stored VAT number (null when the customer or the number is absent).
QVariant klant_btwnr(int klant_id);

// The legal-check warnings for a sales invoice, in the order they are shown.
QStringList wettelijke_waarschuwingen(const Settings& settings, std::optional<int> klant_id);

// The stored invoice number, or nothing when the invoice is gone.
std::optional<QString> factuur_nummer(int factuur_id);
// A read-only copy of the stored attachment of a purchase booking, to open (empty when none is stored).
QString factuur_bijlage(int factuur_id);

// One row of an invoice list.
struct FactuurRij {
    int id = 0;
    QString nummer;
    QString datum;
    QString naam; // customer name (sales) or the stored supplier text (purchase); "–" when none
    QString status;
    Totalen totalen;
    QString type;     // "inkoop_creditnota" among the purchases
    QString regeling; // the VAT treatment, "binnenland" for most
};

// Open and paid-or-processed invoices of a type, newest first; the purchases ("inkoop") with the
// suppliers' credit notes. maand 1..12 keeps only invoices
// dated in that month of any year; 0 keeps all.
struct FactuurLijsten {
    QList<FactuurRij> open;
    QList<FactuurRij> betaald;
};
FactuurLijsten load_facturen_lijsten(const QString& type, int maand = 0);
bool is_betaald_of_verwerkt(const QString& status);
// "— 2 facturen  € 2.371,60"; credit notes among purchases count negatively.
QString facturen_totaal_tekst(const QList<FactuurRij>& rijen);

// The prepared e-mail of a sales invoice.
struct FactuurMail {
    QString to;
    QString subject;
    QString body;
    QString pdf_label;
};
FactuurMail factuur_mail(int factuur_id, const Settings& settings);

// The id of the newest sales invoice (the highest id), which previews draw; nothing when there is
// none. Throws DbError when the database cannot be read.
std::optional<int> laatste_verkoopfactuur_id();
