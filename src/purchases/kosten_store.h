#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

// The twelve expense categories, in the order the dialog and the page filter offer them.
const QStringList& KOSTEN_CATS();

// Payment methods in combo order: (shown, stored). Stored in lower case.
const QList<std::pair<QString, QString>>& BETAALWIJZEN();
// The shown form of a stored payment method: first letter upper case, the rest lower case.
QString betaalwijze_label(const QString& stored);

// One expense as stored. Null columns stay null (an invalid or null QVariant).
struct Kosten {
    int id = 0; // 0 for a new expense
    QVariant datum;
    QVariant categorie;
    QVariant omschrijving;
    QVariant leverancier;
    QVariant bedrag;
    QVariant btw_tarief;
    QVariant betaalwijze;
    QVariant aftrekbaar;
    QVariant grootboek_id;
    QString btw_regeling = QStringLiteral("binnenland"); // a purchase treatment (core/btw_regeling.h)
};

std::optional<Kosten> load_kosten(int id);
// Every expense, or only those of one category when categorie is not empty; newest date first.
QList<Kosten> list_kosten(const QString& categorie = {});
// Inserts (id 0) or updates all ten data columns (the treatment as a known purchase code); returns the
// row's id.
int save_kosten(const Kosten& k);
void delete_kosten(int id);

// Sum of bedrag (null as 0) in list order.
double kosten_totaal(const QList<Kosten>& rows);
// A stored date as the lists show it: 2024-03-07 as 07-03-2024; anything else as stored.
QString kosten_datum_label(const QVariant& datum);
