#include "core/db.h"

#include "core/paths.h"
#include "core/wijzigingslog.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr int DEFAULT_BUSY_TIMEOUT_MS = 5000;

int& busy_timeout_ms() {
    static int ms = DEFAULT_BUSY_TIMEOUT_MS;
    return ms;
}

bool& disk_sync() {
    static bool on = true;
    return on;
}

QString next_connection_name() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("velmora_%1").arg(counter.fetchAndAddRelaxed(1));
}

QString error_text(const QSqlError& e) {
    QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.trimmed();
}

DbError db_error(const QSqlError& e) {
    return DbError(error_text(e), e.nativeErrorCode().toInt());
}
} // namespace

Db::Db(const QString& path) : name_(next_connection_name()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_timeout_ms()));
    if (!db.open()) {
        DbError error = db_error(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        if (error.text().isEmpty())
            throw DbError(QStringLiteral("Database kan niet worden geopend: ") + path);
        throw error;
    }
    if (!disk_sync()) QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    wijzigingslog::registreer_functies(db); // the change log's triggers call these
}

Db::Db(Db&& other) noexcept : name_(std::move(other.name_)), in_transaction_(other.in_transaction_) {
    other.name_.clear();
    other.in_transaction_ = false;
}

Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        close();
        name_ = std::move(other.name_);
        in_transaction_ = other.in_transaction_;
        other.name_.clear();
        other.in_transaction_ = false;
    }
    return *this;
}

Db::~Db() {
    close();
}

void Db::close() {
    if (name_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (in_transaction_) db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    in_transaction_ = false;
}

QSqlDatabase Db::handle() const {
    return QSqlDatabase::database(name_, false);
}

QSqlQuery Db::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw db_error(q.lastError());
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec()) throw db_error(q.lastError());
    return q;
}

QList<QSqlRecord> Db::rows(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    QList<QSqlRecord> out;
    while (next_row(q))
        out.append(q.record());
    return out;
}

std::optional<QSqlRecord> Db::row(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    if (next_row(q)) return q.record();
    return std::nullopt;
}

QVariant Db::scalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    return next_row(q) ? q.value(0) : QVariant();
}

qint64 Db::insert(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = exec(sql, binds);
    return q.lastInsertId().toLongLong();
}

void Db::begin() {
    if (!handle().transaction()) throw db_error(handle().lastError());
    in_transaction_ = true;
}

void Db::commit() {
    if (!handle().commit()) throw db_error(handle().lastError());
    in_transaction_ = false;
}

void Db::rollback() {
    handle().rollback();
    in_transaction_ = false;
}

Transaction::Transaction(Db& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (!done_) db_.rollback();
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}

void set_busy_timeout_for_tests(int milliseconds) {
    busy_timeout_ms() = milliseconds < 0 ? DEFAULT_BUSY_TIMEOUT_MS : milliseconds;
}

void set_disk_sync_for_tests(bool on) {
    disk_sync() = on;
}

Db get_db() {
    return Db(db_file());
}

bool next_row(QSqlQuery& q) {
    if (q.next()) return true;
    if (q.lastError().isValid()) throw db_error(q.lastError());
    return false;
}
