#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The movement types, in the order the dialog offers them. A type is a label only: the sign of the
// quantity decides whether stock goes up or down.
const QStringList& MUTATIE_TYPES();

// A product with its stock, as the stock page lists it.
struct VoorraadProduct {
    int id = 0;
    QString naam;
    QString categorie;
    double voorraad = 0; // a null level as 0
    double minimum = 0;  // a null minimum as 0
    double waarde = 0;   // at the sales price
};
// Every product by name (ties by id).
QList<VoorraadProduct> load_voorraad_producten();
// Low: a minimum above 0 and a level at or below it.
bool is_laag(const VoorraadProduct& product);

struct Mutatie {
    QVariant datum;
    QString type;
    double aantal = 0;
    double prijs_per_stuk = 0; // a null price as 0
    QString omschrijving;
    double waarde() const { return aantal * prijs_per_stuk; }
};
// A product's movements, newest date first (ties by id, newest first).
QList<Mutatie> load_mutaties(int product_id);

// Logs the movement and adds its quantity to the product's level in one transaction. A product
// deleted meanwhile throws DbError "Product niet gevonden" and nothing is stored.
void save_mutatie(int product_id, const QString& datum, const QString& type, double aantal,
                  double prijs_per_stuk, const QString& omschrijving);
