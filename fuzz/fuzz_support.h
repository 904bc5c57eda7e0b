#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a Qt application object, a data directory and a working directory of
// their own in a temporary folder (removed when the process ends), and the credential file store, so no
// input ever reaches the machine's data or its credential store.
namespace fuzz {

// Sets everything up once; every target calls it first.
void start();
// The input as bytes (copied) and written to a file in the temporary folder, whose path it returns.
QByteArray bytes(const uint8_t* data, size_t size);
QString bestand(const uint8_t* data, size_t size, const QString& naam = QStringLiteral("invoer"));

} // namespace fuzz
