#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The settings mapping: text keys to text values, in the order the keys were first set.
class Settings {
public:
    bool contains(const QString& key) const { return values_.contains(key); }
    QString value(const QString& key, const QString& fallback = {}) const {
        return values_.value(key, fallback);
    }
    QString operator[](const QString& key) const { return values_.value(key); }
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    const QStringList& keys() const { return keys_; }
    bool operator==(const Settings& other) const = default;

private:
    QStringList keys_;
    QHash<QString, QString> values_;
};

// The sixteen built-in defaults, in their order.
const Settings& DEFAULT_SETTINGS();

// Keys kept in the credential store instead of the settings file.
const QStringList& CREDENTIAL_KEYS();

Settings load_settings();
// Writes the whole mapping (two-space indent, ASCII only); throws std::runtime_error with a Dutch
// reason when the file cannot be written. Credentials go to the credential store.
void save_settings(const Settings& settings);
