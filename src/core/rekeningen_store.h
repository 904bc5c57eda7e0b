#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// Active accounts, of one type or of all types when type is empty, ordered by code as text.
QList<QSqlRecord> get_rekeningen(const QString& type = {});

// The account types, in the order the dialog offers them: the three that documents are tagged with,
// and "balans" for the balance accounts of the double-entry view (debtors, bank, VAT, ...).
const QStringList& REKENING_TYPES();
// "balans" for a balance account, "winst_verlies" for every other type.
QString rekening_soort(const QString& type);

struct Rekening {
    int id = 0;
    QString code, naam;
    QString type = QStringLiteral("kosten");
    bool actief = true;
    QString rgs_code; // optional reference code of the standard chart (RGS)
};

// Every account, active or not, of one type (all when empty), ordered by code as text, ties by id.
QList<Rekening> load_rekeningen(const QString& type = {});
std::optional<Rekening> load_rekening(int id);
// Writes code, naam, type, actief and the RGS code as given (the kind follows the type); updates the row with
// the id or inserts. Returns the id.
int save_rekening(const Rekening& r, std::optional<int> id);
// Invoices plus expenses tagged with the account.
int count_rekening_links(int id);
void delete_rekening(int id);
