#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <type_traits>

// A failed statement: carries the driver's text and SQLite's result code (0 when none is known);
// db_foutmelding (core/db_foutmelding.h) says in Dutch what it means for the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, int code = 0)
        : std::runtime_error(text.toStdString()), text_(text), code_(code) {}
    const QString& text() const { return text_; }
    int code() const { return code_; }

private:
    QString text_;
    int code_;
};

// One connection to the database file, for one piece of work. Move-only; the connection closes
// when the object goes, and an open transaction that was not committed rolls back then.
// Every statement is prepared with bound values.
class Db {
public:
    explicit Db(const QString& path);
    Db(Db&& other) noexcept;
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    QList<QSqlRecord> rows(const QString& sql, const QVariantList& binds = {});
    std::optional<QSqlRecord> row(const QString& sql, const QVariantList& binds = {});
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    qint64 insert(const QString& sql, const QVariantList& binds = {}); // returns the new row id

    void begin();
    void commit();
    void rollback();
    bool in_transaction() const { return in_transaction_; }

    QSqlDatabase handle() const;

private:
    void close();
    QString name_;
    bool in_transaction_ = false;
};

// Explicit commit; whatever is not committed rolls back when the guard goes.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

Db get_db();

// How long a connection waits for a lock another connection or program holds before the statement
// fails with "database is locked". Users get 5 s; tests that lock the file on purpose need not wait.
void set_busy_timeout_for_tests(int milliseconds); // a negative value returns to the 5 s

// Whether each commit waits until the disk has it. Tests on a throw-away folder switch it off (a
// killed process still leaves every committed row in the operating system's hands); users always sync.
void set_disk_sync_for_tests(bool on);

// QSqlQuery::next that tells a failed step (a damaged page, a lost disk) from the end of the rows: it
// throws DbError, so no figure is ever made of part of the rows.
bool next_row(QSqlQuery& q);

// A stored value as text: NULL (of any column type) as empty text, never "0".
inline QString als_tekst(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A text to bind as typed: a null QString would bind as NULL, this binds it as empty text.
inline QVariant bind_text(const QString& s) {
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

// Records made into values by `from` (a function of one QSqlRecord), in their order.
template <class F> auto map_records(const QList<QSqlRecord>& records, F from) {
    QList<std::invoke_result_t<F, const QSqlRecord&>> out;
    out.reserve(records.size());
    for (const QSqlRecord& r : records)
        out.append(from(r));
    return out;
}
template <class F> auto map_record(const std::optional<QSqlRecord>& record, F from) {
    using T = std::invoke_result_t<F, const QSqlRecord&>;
    return record ? std::optional<T>(from(*record)) : std::optional<T>();
}
void init_db(); // creates or migrates the schema; throws DbError when the database cannot be prepared
