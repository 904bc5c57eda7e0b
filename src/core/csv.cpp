#include "core/csv.h"

#include <QSaveFile>
#include <csv.h>

namespace {

struct Collect {
    QList<QStringList> records;
    QStringList current;
};

void on_field(void* s, size_t len, void* data) {
    auto* c = static_cast<Collect*>(data);
    c->current.append(QString::fromUtf8(static_cast<const char*>(s), qsizetype(len)));
}

void on_record_end(int, void* data) {
    auto* c = static_cast<Collect*>(data);
    // A line of blanks only comes out as one empty field; it is a blank line, not a record.
    if (!(c->current.size() == 1 && c->current.first().isEmpty())) c->records.append(c->current);
    c->current.clear();
}

// Only the space counts as padding: a tab may be the separator.
int is_space(unsigned char c) {
    return c == ' ';
}

int is_term(unsigned char c) {
    return c == '\n' || c == '\r';
}

QString parse_error(const QByteArray& bytes, size_t at) {
    const qsizetype line = bytes.left(qsizetype(at)).count('\n') + 1;
    return QStringLiteral("Het CSV-bestand is onleesbaar: een aanhalingsteken staat op een verkeerde plaats "
                          "of wordt niet gesloten (regel %1).")
        .arg(line);
}

} // namespace

QList<QStringList> read_csv(const QString& text, QChar separator) {
    const QByteArray bytes = text.toUtf8();
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw CsvError(QStringLiteral("Onvoldoende geheugen om het CSV-bestand te lezen."));
    csv_set_delim(&p, static_cast<unsigned char>(separator.toLatin1()));
    csv_set_space_func(&p, is_space);
    csv_set_term_func(&p, is_term);
    Collect c;
    const size_t parsed = csv_parse(&p, bytes.constData(), size_t(bytes.size()), on_field, on_record_end, &c);
    const bool failed = parsed != size_t(bytes.size());
    const int fini = failed ? 0 : csv_fini(&p, on_field, on_record_end, &c);
    const int error = csv_error(&p);
    csv_free(&p);
    if (failed || fini != 0) {
        if (error == CSV_ENOMEM || error == CSV_ETOOBIG)
            throw CsvError(QStringLiteral("Onvoldoende geheugen om het CSV-bestand te lezen."));
        throw CsvError(parse_error(bytes, failed ? parsed : size_t(bytes.size())));
    }
    return c.records;
}

QString csv_record(const QStringList& fields, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        const QString& f = fields[i];
        const bool quote = f.contains(separator) || f.contains(QLatin1Char('"')) ||
                           f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'));
        if (quote)
            out += QLatin1Char('"') + QString(f).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        else
            out += f;
    }
    return out + QLatin1String("\r\n");
}

QString csv_text_cell(const QString& text) {
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) return QLatin1Char('\'') + text;
    return text;
}

void write_csv_file(const QString& path, const QList<QStringList>& records, QChar separator) {
    QString text;
    for (const QStringList& r : records)
        text += csv_record(r, separator);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CsvError(QStringLiteral("Kan %1 niet schrijven: %2").arg(path, file.errorString()));
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    if (!file.commit())
        throw CsvError(QStringLiteral("Kan %1 niet schrijven: %2").arg(path, file.errorString()));
}
