#include "core/outside.h"

#include <QHash>

namespace {
QHash<QString, QString>& overrides() {
    static QHash<QString, QString> h;
    return h;
}
QHash<QString, long>& deadlines() {
    static QHash<QString, long> h;
    return h;
}
QString& ca_bundle() {
    static QString s;
    return s;
}
} // namespace

namespace outside {
QString endpoint(const QString& name, const QString& real_url) {
    return overrides().value(name, real_url);
}
void set_endpoint_for_tests(const QString& name, const QString& url) {
    if (url.isEmpty())
        overrides().remove(name);
    else
        overrides().insert(name, url);
}
QString test_ca_bundle() {
    return ca_bundle();
}
void set_test_ca_bundle(const QString& path) {
    ca_bundle() = path;
}
long deadline_ms(const QString& name, long real_ms) {
    return deadlines().value(name, real_ms);
}
void set_deadline_for_tests(const QString& name, long ms) {
    if (ms <= 0)
        deadlines().remove(name);
    else
        deadlines().insert(name, ms);
}
} // namespace outside
