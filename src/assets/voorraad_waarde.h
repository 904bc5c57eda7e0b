#pragma once
#include <QVariant>

class Db;

// Value of a product's stock at its sales price; a missing level or price counts as 0.
double voorraad_waarde(const QVariant& voorraad_aantal, const QVariant& prijs);
// The stock value of every product together, summed in id order.
double totale_voorraad_waarde(Db& db);
