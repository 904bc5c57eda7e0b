#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The asset categories, in the order the dialog and the page filter offer them.
const QStringList& INVENTARIS_CATS();

// One fixed asset as stored; null columns stay null.
struct Actief {
    int id = 0; // 0 for a new asset
    QVariant naam;
    QVariant categorie;
    QVariant aanschafdatum;
    QVariant aanschafwaarde;
    QVariant afschrijving_jaren;
    QVariant restwaarde;
    QVariant serienummer;
    QVariant locatie;
    QVariant omschrijving;
    QVariant actief;

    double jaarlijkse_afschrijving() const;
    double boekwaarde(const QDate& peildatum) const;
};

std::optional<Actief> load_actief(int id);
// Every asset, or those of one category when categorie is not empty; by name (ties by id), active
// and inactive alike.
QList<Actief> list_inventaris(const QString& categorie = {});
// Inserts (id 0) or updates the ten data columns as given; returns the id. An update of an asset
// deleted meanwhile throws DbError "Actief niet gevonden".
int save_actief(const Actief& actief);
void delete_actief(int id);
