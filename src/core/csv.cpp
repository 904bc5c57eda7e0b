#include "core/csv.h"

#include <QSaveFile>
#include <csv.h>

namespace {

struct Collect {
    const std::function<bool(const QStringList&)>* record = nullptr;
    QStringList current;
    bool stopped = false;  // the caller wants no more
    bool too_many = false; // a record passed MAX_CSV_FIELDS
};

void on_field(void* s, size_t len, void* data) {
    auto* c = static_cast<Collect*>(data);
    if (c->stopped || c->too_many) return;
    if (c->current.size() >= MAX_CSV_FIELDS) {
        c->too_many = true;
        return;
    }
    c->current.append(QString::fromUtf8(static_cast<const char*>(s), qsizetype(len)));
}

void on_record_end(int, void* data) {
    auto* c = static_cast<Collect*>(data);
    // A line of blanks only comes out as one empty field; it is a blank line, not a record.
    if (!c->stopped && !c->too_many && !(c->current.size() == 1 && c->current.first().isEmpty()))
        c->stopped = !(*c->record)(c->current);
    c->current.clear();
}

// Only the space counts as padding: a tab may be the separator.
int is_space(unsigned char c) {
    return c == ' ';
}

int is_term(unsigned char c) {
    return c == '\n' || c == '\r';
}

QString parse_error(qsizetype line) {
    return QStringLiteral("Het CSV-bestand is onleesbaar: een aanhalingsteken staat op een verkeerde plaats "
                          "of wordt niet gesloten (regel %1).")
        .arg(line);
}

QString out_of_memory() {
    return QStringLiteral("Onvoldoende geheugen om het CSV-bestand te lezen.");
}

// Frees the parser however the reading ends.
struct Parser {
    csv_parser p;
    bool ready = false;
    ~Parser() {
        if (ready) csv_free(&p);
    }
};

} // namespace

void read_csv_records(QStringView text, QChar separator,
                      const std::function<bool(const QStringList&)>& record) {
    Parser parser;
    if (csv_init(&parser.p, CSV_STRICT | CSV_STRICT_FINI) != 0) throw CsvError(out_of_memory());
    parser.ready = true;
    csv_parser* p = &parser.p;
    csv_set_delim(p, static_cast<unsigned char>(separator.toLatin1()));
    csv_set_space_func(p, is_space);
    csv_set_term_func(p, is_term);
    Collect c;
    c.record = &record;
    const auto failed = [&](qsizetype line) {
        const int error = csv_error(p);
        if (error == CSV_ENOMEM || error == CSV_ETOOBIG) throw CsvError(out_of_memory());
        throw CsvError(parse_error(line));
    };
    const auto check_fields = [&] {
        if (c.too_many)
            throw CsvError(QStringLiteral("Een regel van het CSV-bestand heeft meer dan %1 velden; zo'n "
                                          "bestand wordt niet ingelezen.")
                               .arg(MAX_CSV_FIELDS));
    };
    // Fed in pieces of UTF-8, never splitting a surrogate pair, so no second copy of the whole text exists.
    constexpr qsizetype PIECE = 1 << 16;
    qsizetype lines_before = 0; // line breaks in the pieces already parsed
    for (qsizetype at = 0; at < text.size() && !c.stopped;) {
        qsizetype n = std::min(PIECE, text.size() - at);
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) --n;
        const QByteArray bytes = text.mid(at, n).toUtf8();
        const size_t parsed =
            csv_parse(p, bytes.constData(), size_t(bytes.size()), on_field, on_record_end, &c);
        check_fields();
        if (parsed != size_t(bytes.size()))
            failed(lines_before + bytes.left(qsizetype(parsed)).count('\n') + 1);
        lines_before += bytes.count('\n');
        at += n;
    }
    if (c.stopped) return;
    if (csv_fini(p, on_field, on_record_end, &c) != 0) failed(lines_before + 1);
    check_fields();
}

QList<QStringList> read_csv(const QString& text, QChar separator) {
    QList<QStringList> records;
    read_csv_records(text, separator, [&](const QStringList& r) {
        records.append(r);
        return true;
    });
    return records;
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
