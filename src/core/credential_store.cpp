#include "core/credential_store.h"

#include "core/paths.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <memory>
#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>
#include <stdexcept>

namespace {
const QString SERVICE = QStringLiteral("Velmora Pro");
constexpr int KEYCHAIN_WAIT_MS = 3000;

bool& file_only() {
    static bool on = false;
    return on;
}
// Once the platform store failed to answer, the rest of the run uses the file.
bool& keychain_broken() {
    static bool broken = false;
    return broken;
}

enum class Outcome { Ok, NotFound, Unavailable };

// Runs a keychain job and waits for it at most KEYCHAIN_WAIT_MS.
Outcome run_job(QKeychain::Job* job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(KEYCHAIN_WAIT_MS, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec();
    if (!finished) {
        // The job may still answer later; let it clean up after itself then.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        keychain_broken() = true;
        return Outcome::Unavailable;
    }
    if (job->error() == QKeychain::NoError) return Outcome::Ok;
    if (job->error() == QKeychain::EntryNotFound) return Outcome::NotFound;
    keychain_broken() = true;
    job->deleteLater();
    return Outcome::Unavailable;
}

bool keychain_usable() {
    return !file_only() && !keychain_broken();
}

nlohmann::json read_file() {
    QFile f(credentials_file());
    if (!f.open(QIODevice::ReadOnly)) return nlohmann::json::object();
    try {
        auto j = nlohmann::json::parse(f.readAll().toStdString());
        return j.is_object() ? j : nlohmann::json::object();
    } catch (const std::exception&) {
        return nlohmann::json::object();
    }
}

void write_file(const nlohmann::json& j) {
    const std::string text = j.dump(2, ' ', true);
    QSaveFile f(credentials_file());
    bool ok = f.open(QIODevice::WriteOnly);
    ok = ok && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && f.write(text.data(), qint64(text.size())) == qint64(text.size());
    ok = ok && f.commit();
    if (!ok)
        throw std::runtime_error(QStringLiteral("Wachtwoorden konden niet worden opgeslagen: %1")
                                     .arg(f.errorString())
                                     .toStdString());
    QFile::setPermissions(credentials_file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<QString> read_from_file(const QString& key) {
    auto j = read_file();
    auto it = j.find(key.toStdString());
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

void remove_from_file(const QString& key) {
    auto j = read_file();
    if (j.erase(key.toStdString()) > 0) write_file(j);
}
} // namespace

namespace credentials {

std::optional<QString> read(const QString& key) {
    if (keychain_usable()) {
        auto* job = new QKeychain::ReadPasswordJob(SERVICE);
        job->setAutoDelete(false);
        job->setKey(key);
        Outcome o = run_job(job);
        if (o != Outcome::Unavailable) {
            std::unique_ptr<QKeychain::ReadPasswordJob> owned(job);
            if (o == Outcome::Ok) return owned->textData();
        }
    }
    return read_from_file(key);
}

void write(const QString& key, const QString& value) {
    if (keychain_usable()) {
        auto* job = new QKeychain::WritePasswordJob(SERVICE);
        job->setAutoDelete(false);
        job->setKey(key);
        job->setTextData(value);
        Outcome o = run_job(job);
        if (o != Outcome::Unavailable) delete job;
        if (o == Outcome::Ok) {
            remove_from_file(key);
            return;
        }
    }
    auto j = read_file();
    j[key.toStdString()] = value.toStdString();
    write_file(j);
}

bool remove(const QString& key) {
    if (keychain_usable()) {
        auto* job = new QKeychain::DeletePasswordJob(SERVICE);
        job->setAutoDelete(false);
        job->setKey(key);
        if (run_job(job) != Outcome::Unavailable) delete job;
    }
    try {
        remove_from_file(key);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

void use_file_store_only(bool on) {
    file_only() = on;
}

} // namespace credentials
