#pragma once
#include <QString>

// Certificates for the local TLS servers of the tests, made with openssl once per test process:
// a test CA, a second CA that signed nothing we serve, and a server certificate for localhost and
// 127.0.0.1 signed by the first.
namespace test_certificates {
QString error(); // empty when everything was made
QString ca_file();
QString other_ca_file();
QString server_cert();
QString server_key();
} // namespace test_certificates
