#include "core/ui/rekening_combo.h"

#include "core/rekeningen_store.h"

#include <QComboBox>

QComboBox* rekening_combo(const QString& type) {
    auto* combo = new QComboBox;
    combo->setFixedHeight(28);
    combo->addItem(QStringLiteral("— Geen rekening —"), QVariant());
    for (const QSqlRecord& r : get_rekeningen(type))
        combo->addItem(r.value("code").toString() + QStringLiteral("  ") + r.value("naam").toString(),
                       r.value("id").toInt());
    combo->setCurrentIndex(0);
    return combo;
}

void set_rekening_combo(QComboBox* combo, const QVariant& rekening_id) {
    if (rekening_id.isNull()) return;
    for (int i = 1; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == rekening_id.toInt()) {
            combo->setCurrentIndex(i);
            return;
        }
}
