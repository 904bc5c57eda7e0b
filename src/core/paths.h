#pragma once
#include <QString>

// Where the program keeps its files. The data directory is fixed for users; tests point it
// at a temporary folder with set_data_dir_for_tests before anything touches the database.
QString data_dir();
QString db_file();       // DB_FILE
QString settings_file(); // SETTINGS_FILE
QString credentials_file();
bool ensure_data_dir(); // creates the directory with its parents; false when it cannot
void set_data_dir_for_tests(const QString& dir);
