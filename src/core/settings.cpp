#include "core/settings.h"

#include "core/credential_store.h"
#include "core/json_lezen.h"
#include "core/look.h"
#include "core/paths.h"
#include "core/wijzigingslog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>
#include <stdexcept>

using ordered_json = nlohmann::ordered_json;

void Settings::set(const QString& key, const QString& value) {
    if (!values_.contains(key)) keys_.append(key);
    values_.insert(key, value);
}

void Settings::remove(const QString& key) {
    if (values_.remove(key)) keys_.removeOne(key);
}

const Settings& DEFAULT_SETTINGS() {
    static const Settings defaults = [] {
        Settings s;
        s.set("app_naam", "Velmora");
        s.set("app_subtitel", "BOEKHOUDING PRO");
        s.set("bedrijf_naam", "Mijn Bedrijf");
        s.set("bedrijf_adres", "Straat 1");
        s.set("bedrijf_postcode", "1234 AB");
        s.set("bedrijf_stad", "Amsterdam");
        s.set("bedrijf_telefoon", "");
        s.set("bedrijf_email", "");
        s.set("bedrijf_kvk", "");
        s.set("bedrijf_btwnr", "");
        s.set("bedrijf_iban", "");
        s.set("factuur_kleur", LOOK_GOLD);
        s.set("factuur_footer", "Betaling binnen 14 dagen o.v.v. factuurnummer. Bedankt voor uw opdracht.");
        s.set("logo_pad", "");
        s.set("gemini_api_key", "");
        s.set("pdf_import_methode", "fallback");
        return s;
    }();
    return defaults;
}

const QStringList& CREDENTIAL_KEYS() {
    static const QStringList keys{"smtp_pass", "gemini_api_key"};
    return keys;
}

namespace {
// Every setting is text; a number is its own text ("ui_scale": 1.5). Anything else (true, null, a list,
// an object) would be printed raw on an invoice, so it counts as absent.
std::optional<QString> json_to_text(const ordered_json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number()) return QString::fromStdString(v.dump());
    return std::nullopt;
}

// The settings file's object, or why the file does not read as settings.
struct SettingsObject {
    std::optional<ordered_json> doc;
    QString reden;
};
SettingsObject read_settings_object(QFile& f) {
    if (!f.open(QIODevice::ReadOnly)) return {std::nullopt, f.errorString()};
    const QByteArray bytes = f.readAll();
    JsonGelezen j = lees_json(bytes.constData(), bytes.constData() + bytes.size());
    if (!j.waarde) return {std::nullopt, j.fout};
    if (!j.waarde->is_object()) return {std::nullopt, QStringLiteral("Het bestand bevat geen JSON-object.")};
    return {std::move(j.waarde), {}};
}
} // namespace

Settings load_settings() {
    Settings s = DEFAULT_SETTINGS();
    QFile f(settings_file());
    // A missing or corrupt file loads as the defaults.
    if (const std::optional<ordered_json> doc = read_settings_object(f).doc)
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (const std::optional<QString> text = json_to_text(it.value()))
                s.set(QString::fromStdString(it.key()), *text);
    // Credentials live in the credential store. A save never leaves one in the file, so a value in clear
    // there was written since (an older version, a restored file) and wins; the next save moves it out.
    for (const QString& key : CREDENTIAL_KEYS()) {
        if (!s.value(key).isEmpty()) continue;
        std::optional<QString> stored = credentials::read(key);
        if (stored && !stored->isEmpty()) s.set(key, *stored);
    }
    return s;
}

std::optional<SetAsideSettings> set_aside_unreadable_settings() {
    QFile f(settings_file());
    if (!f.exists()) return std::nullopt;
    const SettingsObject gelezen = read_settings_object(f);
    if (gelezen.doc) return std::nullopt;
    f.close();
    const QFileInfo info(f.fileName());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target =
        info.dir().filePath(QStringLiteral("%1.onleesbaar-%2.json").arg(info.completeBaseName(), stamp));
    for (int n = 2; QFile::exists(target); ++n)
        target = info.dir().filePath(
            QStringLiteral("%1.onleesbaar-%2-%3.json").arg(info.completeBaseName(), stamp).arg(n));
    return SetAsideSettings{f.fileName(), f.rename(target) ? target : QString(), gelezen.reden};
}

void save_settings(const Settings& settings) {
    // What the invoices show, as the file held it, for the change log.
    QHash<QString, QString> vorige;
    {
        QFile oud(settings_file());
        if (oud.exists())
            if (const std::optional<ordered_json> d = read_settings_object(oud).doc)
                for (auto it = d->begin(); it != d->end(); ++it)
                    if (const std::optional<QString> t = json_to_text(it.value()))
                        vorige.insert(QString::fromStdString(it.key()), *t);
    }
    ordered_json doc = ordered_json::object();
    for (const QString& key : settings.keys()) {
        QString value = settings.value(key);
        if (CREDENTIAL_KEYS().contains(key)) {
            credentials::write(key, value);
            value.clear(); // the key stays in the file for its place, never its value
        }
        doc[key.toStdString()] = value.toStdString();
    }
    const std::string text = doc.dump(2, ' ', true);
    QSaveFile f(settings_file());
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !f.commit())
        throw std::runtime_error(QStringLiteral("Instellingen konden niet worden opgeslagen: %1")
                                     .arg(f.errorString())
                                     .toStdString());
    wijzigingslog::log_instellingen(vorige, settings);
}
