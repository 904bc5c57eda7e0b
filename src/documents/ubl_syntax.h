#pragma once
#include <QString>
#include <QtGlobal>

// What the UBL writer and reader share: the document namespaces and the amounts in whole cents.
namespace ubl {

// The namespaces UBL 2.1 gives its documents; the prefix is the standard's own fixed name.
inline QString ns(const char* schema) {
    return QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:") + QLatin1String(schema);
}
inline const QString NS_INVOICE = ns("Invoice-2");
inline const QString NS_CREDITNOTE = ns("CreditNote-2");
inline const QString NS_CAC = ns("CommonAggregateComponents-2");
inline const QString NS_CBC = ns("CommonBasicComponents-2");

// An amount in whole cents, rounded as the printed figures are (exact decimal value, ties to even).
qint64 centen(double bedrag);

} // namespace ubl
