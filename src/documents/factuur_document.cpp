#include "documents/factuur_document.h"

QString creditnota_referentie(const QString& notities) {
    return notities.section(QStringLiteral(" | "), 0, 0).trimmed();
}
