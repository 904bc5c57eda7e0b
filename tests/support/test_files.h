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

// A path in dir that a file named name cannot be written to, of one of the kinds of
// unwritable_target_rows: "dir" (a folder of that name holding binnen.txt with "oud"), "underfile"
// (below a file "bestand" holding "oud"), "oldfile" (an old file holding "oud" whose neighbour for the
// new one, the path with ".part", is taken by a folder).
QString unwritable_target(const QString& dir, const QString& kind, const QString& name);
void unwritable_target_rows(); // a "kind" column with the three kinds, for a _data function

// A "naam" column of texts that trip up writers of files: markup, emoji, line breaks, control
// characters, escape lookalikes, 500 and 40000 characters. For a _data function.
void awkward_text_rows();
