#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <stdexcept>

// A CSV text that cannot be read, or a CSV file that cannot be written; the text is Dutch.
class CsvError : public std::runtime_error {
public:
    explicit CsvError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The records of a CSV text: quoted fields, doubled quotes and separators and line breaks inside
// quotes are read; blank lines are skipped. Spaces around unquoted fields are dropped, nothing else
// is trimmed. Throws CsvError when a quote is out of place or never closed.
QList<QStringList> read_csv(const QString& text, QChar separator);

// More fields than this in one record is no table a bank or a spreadsheet writes.
inline constexpr qsizetype MAX_CSV_FIELDS = 1000;

// The same records one at a time, in order, without holding them all: `record` gets each and answers
// whether to go on (it must not throw: the parser is C). The text is converted piece by piece, so the
// reading needs little more memory than the text itself. Throws CsvError as read_csv does, and when a
// record has more than MAX_CSV_FIELDS fields.
void read_csv_records(QStringView text, QChar separator,
                      const std::function<bool(const QStringList&)>& record);

// One record as this program writes it: a field holding the separator, a quote or a line break is
// quoted, its quotes doubled; the record ends in CRLF.
QString csv_record(const QStringList& fields, QChar separator = QLatin1Char(';'));

// A text for a cell of a file that opens in a spreadsheet: one starting with "=", "+", "-" or "@"
// would be taken for a formula there, so it gets a leading apostrophe.
QString csv_text_cell(const QString& text);

// Writes the records as UTF-8 with a byte-order mark. A failed write keeps an older file as it was
// and throws CsvError.
void write_csv_file(const QString& path, const QList<QStringList>& records,
                    QChar separator = QLatin1Char(';'));
