#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The desktop hand-over: open a file with its default application, print a file, and temporary
// file names. Commands always run as a program with an argument list, never through a shell.
namespace platform {
bool open_file(const QString& path);
bool print_file(const QString& path);

// This run's own folder in the system's temporary directory, made on first use and removed with
// everything in it when the program ends.
QString run_temp_dir();

// A new, unique path in this run's temporary folder, e.g. unique_temp_path("factuur_", ".pdf").
// The file is created empty so the name stays taken; it goes when the run's folder goes.
QString unique_temp_path(const QString& prefix, const QString& suffix);

// Replaces the characters a file name cannot hold (/ \ : * ? " < > |) with "-".
QString safe_file_name(const QString& name);

// Tests record hand-overs instead of running them: action is "open" or "print".
using HandOver = std::function<void(const QString& action, const QString& path)>;
void set_hand_over_for_tests(HandOver recorder); // an empty function restores the real desktop
} // namespace platform
