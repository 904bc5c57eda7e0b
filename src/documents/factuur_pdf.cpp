// STANDIN: replaced by the real implementation at merge
#include "documents/factuur_pdf.h"

#include <QFile>

std::pair<bool, QString> generate_factuur_pdf(int factuur_id, const QString& filepath) {
    QFile f(filepath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {false, f.errorString()};
    f.write("%PDF-1.4\n% factuur " + QByteArray::number(factuur_id) + "\n%%EOF\n");
    return {true, filepath};
}
