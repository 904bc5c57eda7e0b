#pragma once
#include <QList>
#include <QString>
#include <optional>

struct Product {
    int id = 0;
    QString naam, categorie;
    double prijs = 0.0; // excluding VAT
    QString btw_tarief = QStringLiteral("21%");
    QString eenheid;
    QString soort = QStringLiteral("dienst"); // "dienst" or "goed": how the VAT treatments file it
};

// Every product by name in byte order, ties by id.
QList<Product> load_producten();
std::optional<Product> load_product(int id);
// Writes naam, categorie, prijs, btw_tarief, eenheid and soort; the stock columns are left alone.
int save_product(const Product& p, std::optional<int> id);
void delete_product(int id);
// The price including VAT; an unknown code counts as 21%.
double prijs_incl(const Product& p);
