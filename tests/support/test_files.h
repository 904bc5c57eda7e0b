#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Small file and settings helpers shared by the tests.
void write_file(const QString& path, const QByteArray& bytes); // fails the running test when it cannot
QByteArray read_file(const QString& path);                     // empty when the file cannot be read
// Loads the settings, sets these keys and saves them.
void set_settings(const QList<std::pair<QString, QString>>& values);
