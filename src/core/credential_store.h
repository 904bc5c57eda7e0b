#pragma once
#include <QString>
#include <optional>

// Protected storage for the two credentials. The platform credential store is asked first, with a
// bounded wait; where it does not answer, a file in the data directory that only the user's account
// can read (mode 0600) holds them.
namespace credentials {
std::optional<QString> read(const QString& key);      // nullopt when nothing is stored
void write(const QString& key, const QString& value); // throws std::runtime_error when nothing can hold it
// Removes the key from the platform store and from the file; false when the file could not be rewritten.
bool remove(const QString& key);
// Tests never touch the machine's real credential store.
void use_file_store_only(bool on);
} // namespace credentials
