#pragma once
#include <QString>

// Endpoints of the outside parties (SMTP is the user's own setting; VIES and the AI service are
// fixed addresses). Tests redirect an endpoint to a local stub and name the CA bundle that signed
// the stub's certificate; users always get the real endpoint and the system's trusted certificates.
namespace outside {
QString endpoint(const QString& name, const QString& real_url);
void set_endpoint_for_tests(const QString& name, const QString& url); // empty url removes it
QString test_ca_bundle();                                             // empty for users
void set_test_ca_bundle(const QString& path);

// How long a whole exchange with a party may take. Tests of the cut-off need not wait the real
// deadline: they set a short one (0 removes it again).
long deadline_ms(const QString& name, long real_ms);
void set_deadline_for_tests(const QString& name, long ms);
} // namespace outside
