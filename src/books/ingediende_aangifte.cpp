#include "books/ingediende_aangifte.h"

#include "core/db.h"
#include "core/money.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

long long in_centen(double bedrag) {
    return std::llround(rond_centen(bedrag) * 100);
}

BtwVakken aangifte_vakken(const BtwAangifte& a) {
    // Every box of the return, 1a to 5g, as the return computed it.
    BtwVakken v;
    for (const QString& code : btw_rubriek_codes()) {
        const BtwRubriek r = a.rubriek(code);
        v.insert(code, {r.grondslag, r.btw});
    }
    return v;
}

QString vak_naam(const QString& code) {
    static const QMap<QString, QString> namen = {
        {QStringLiteral("1a"), QStringLiteral("Leveringen/diensten belast met hoog tarief")},
        {QStringLiteral("1b"), QStringLiteral("Leveringen/diensten belast met laag tarief")},
        {QStringLiteral("1c"), QStringLiteral("Leveringen/diensten belast met overige tarieven")},
        {QStringLiteral("1d"), QStringLiteral("Privégebruik")},
        {QStringLiteral("1e"), QStringLiteral("Leveringen/diensten belast met 0% of niet bij u belast")},
        {QStringLiteral("2a"), QStringLiteral("Leveringen/diensten waarbij de btw naar u is verlegd")},
        {QStringLiteral("3a"), QStringLiteral("Leveringen naar landen buiten de EU")},
        {QStringLiteral("3b"), QStringLiteral("Leveringen naar of diensten in landen binnen de EU")},
        {QStringLiteral("3c"), QStringLiteral("Installatie/afstandsverkopen binnen de EU")},
        {QStringLiteral("4a"), QStringLiteral("Leveringen/diensten uit landen buiten de EU")},
        {QStringLiteral("4b"), QStringLiteral("Leveringen/diensten uit landen binnen de EU")},
        {QStringLiteral("5a"), QStringLiteral("Verschuldigde btw")},
        {QStringLiteral("5b"), QStringLiteral("Voorbelasting")},
        {QStringLiteral("5c"), QStringLiteral("Subtotaal")},
        {QStringLiteral("5d"), QStringLiteral("Vermindering volgens de kleineondernemersregeling")},
        {QStringLiteral("5e"), QStringLiteral("Schatting vorige aangifte(n)")},
        {QStringLiteral("5f"), QStringLiteral("Schatting deze aangifte")},
        {QStringLiteral("5g"), QStringLiteral("Totaal te betalen of terug te vragen")},
    };
    return namen.value(code, code);
}

QString vakken_naar_json(const BtwVakken& v) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        j[it.key().toStdString()] = {rond_centen(it->grondslag), rond_centen(it->btw)};
    return QString::fromStdString(j.dump());
}

BtwVakken vakken_uit_json(const QString& json) {
    BtwVakken v;
    const auto j = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (!j.is_object()) return v;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            v.insert(QString::fromStdString(it.key()), {(*it)[0].get<double>(), (*it)[1].get<double>()});
    return v;
}

namespace {
QString aangifte_hash(const QString& periode, const QString& van, const QString& tot, const QString& op,
                      const QString& vakken) {
    const QByteArray b = (periode + '\x1f' + van + '\x1f' + tot + '\x1f' + op + '\x1f' + vakken).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

IngediendeAangifte uit_rij(const QSqlRecord& r) {
    IngediendeAangifte a;
    a.id = r.value(QStringLiteral("id")).toInt();
    a.periode = r.value(QStringLiteral("periode")).toString();
    a.van = r.value(QStringLiteral("van")).toString();
    a.tot = r.value(QStringLiteral("tot")).toString();
    a.ingediend_op = r.value(QStringLiteral("ingediend_op")).toString();
    const QString json = r.value(QStringLiteral("vakken")).toString();
    a.vakken = vakken_uit_json(json);
    a.hash = r.value(QStringLiteral("hash")).toString();
    a.hash_klopt = a.hash == aangifte_hash(a.periode, a.van, a.tot, a.ingediend_op, json);
    return a;
}
} // namespace

IngediendeAangifte dien_aangifte_in(const BtwPeriode& p, const QString& ingediend_op) {
    Db db = get_db();
    Transaction tx(db);
    if (db.row("SELECT 1 FROM ingediende_aangiften WHERE van <= ? AND tot >= ?", {p.tot, p.van}))
        throw DbError(QStringLiteral("De aangifte over %1 (of een periode die ermee overlapt) is al als "
                                     "ingediend vastgelegd.")
                          .arg(p.label));
    const QString json = vakken_naar_json(aangifte_vakken(bereken_btw_aangifte(db, p)));
    const QString hash = aangifte_hash(p.label, p.van, p.tot, ingediend_op, json);
    db.exec("INSERT INTO ingediende_aangiften (periode, van, tot, ingediend_op, vakken, hash) VALUES "
            "(?,?,?,?,?,?)",
            {p.label, p.van, p.tot, ingediend_op, json, hash});
    tx.commit();
    return *ingediende_aangifte(p);
}

std::optional<IngediendeAangifte> ingediende_aangifte(Db& db, const QString& van, const QString& tot) {
    const auto r = db.row("SELECT * FROM ingediende_aangiften WHERE van = ? AND tot = ?", {van, tot});
    if (!r) return std::nullopt;
    return uit_rij(*r);
}

std::optional<IngediendeAangifte> ingediende_aangifte(const BtwPeriode& p) {
    Db db = get_db();
    return ingediende_aangifte(db, p.van, p.tot);
}

QList<IngediendeAangifte> ingediende_aangiften() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM ingediende_aangiften ORDER BY van, id"), uit_rij);
}

AangifteVergelijking vergelijk(const BtwVakken& ingediend, const BtwVakken& nu) {
    AangifteVergelijking v;
    QStringList codes = ingediend.keys();
    for (const QString& c : nu.keys())
        if (!codes.contains(c)) codes.append(c);
    std::sort(codes.begin(), codes.end());
    for (const QString& c : codes) {
        const BtwVak a = ingediend.value(c);
        const BtwVak b = nu.value(c);
        if (in_centen(a.grondslag) == in_centen(b.grondslag) && in_centen(a.btw) == in_centen(b.btw))
            continue;
        v.vakken.append({c, a, b});
    }
    v.gewijzigd = !v.vakken.isEmpty();
    v.te_betalen_verschil = nu.value(QStringLiteral("5g")).btw - ingediend.value(QStringLiteral("5g")).btw;
    return v;
}

std::optional<AangifteVergelijking> vergelijk_met_ingediend(const BtwPeriode& p) {
    Db db = get_db();
    const auto a = ingediende_aangifte(db, p.van, p.tot);
    if (!a) return std::nullopt;
    return vergelijk(a->vakken, aangifte_vakken(bereken_btw_aangifte(db, p)));
}
