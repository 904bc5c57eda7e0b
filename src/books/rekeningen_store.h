#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>

// Active accounts, of one type or of all types when type is empty, ordered by code as text.
QList<QSqlRecord> get_rekeningen(const QString& type = {});
