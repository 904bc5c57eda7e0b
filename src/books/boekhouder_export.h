#pragma once
#include "core/zip_archive.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

class Db;

// The accountant's bundle of a year: README.txt, samenvatting.txt, the sales, purchase, expense and
// mileage CSV files of the year, all customers and the year's VAT returns, in that order.
QList<ZipEntry> boekhouder_bestanden(Db& db, int jaar, const QDateTime& gegenereerd);

// Reads the year on one connection and writes the bundle; (true, path) or (false, the reason).
std::pair<bool, QString> schrijf_boekhouder_zip(const QString& path, int jaar, const QDateTime& gegenereerd);

// An amount for the CSV files: a decimal comma, no thousands separator, an ASCII minus, the exact
// binary value rounded with ties to even ("1234,50", "-12,50", "0,12").
QString csv_decimaal(double waarde, int decimalen);
