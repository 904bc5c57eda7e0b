#include "assets/voorraad_waarde.h"

#include "core/db.h"

double voorraad_waarde(const QVariant& voorraad_aantal, const QVariant& prijs) {
    return voorraad_aantal.toDouble() * prijs.toDouble();
}

double totale_voorraad_waarde(Db& db) {
    double totaal = 0;
    for (const QSqlRecord& r : db.rows("SELECT voorraad_aantal, prijs FROM producten ORDER BY id"))
        totaal += voorraad_waarde(r.value("voorraad_aantal"), r.value("prijs"));
    return totaal;
}
