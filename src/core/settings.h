#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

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

// Values of another JSON type than text or number (an object where a name belongs) read as absent, so
// the key keeps its default. A file that is no JSON object, or nests deeper or holds more keys than
// lees_json allows, loads as the defaults.
Settings load_settings();
// Writes the whole mapping (two-space indent, ASCII only); throws std::runtime_error with a Dutch
// reason when the file cannot be written. Credentials go to the credential store.
void save_settings(const Settings& settings);

// A settings file that cannot be read as settings (no JSON object, random bytes, an unreadable file) is
// renamed with the date and time, so the defaults the program then runs on never overwrite it. Called at
// start; nullopt when the file reads or is absent. `kept_as` is empty when it could not be renamed.
struct SetAsideSettings {
    QString file;
    QString kept_as;
    QString reden; // why it does not read, in Dutch ("Het bestand heeft meer dan 10.000 sleutels.")
};
std::optional<SetAsideSettings> set_aside_unreadable_settings();
