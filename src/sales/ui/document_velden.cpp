#include "sales/ui/document_velden.h"

#include "core/dates.h"
#include "core/ui/date_field.h"

#include "sales/facturen_store.h"

#include <QComboBox>

void vul_klanten_combo(QComboBox* combo, const QString& geen) {
    combo->clear();
    combo->addItem(geen, QVariant());
    for (const Keuze& k : klant_keuzes())
        combo->addItem(k.naam, k.id);
}

void kies_klant(QComboBox* combo, const QVariant& klant_id) {
    combo->setCurrentIndex(0);
    if (klant_id.isNull() || !klant_id.isValid()) return;
    for (int i = 1; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == klant_id.toInt()) {
            combo->setCurrentIndex(i);
            return;
        }
}

QVariant gekozen_klant(const QComboBox* combo) {
    const QVariant id = combo->currentData();
    return id.isValid() ? id : QVariant(QMetaType(QMetaType::Int));
}

DateField* document_datum_veld(const QDate& datum) {
    return new DateField(datum);
}

void zet_datum(QDateEdit* veld, const QString& iso) {
    if (const QDate d = parse_iso_datum(iso); d.isValid()) veld->setDate(d);
}
