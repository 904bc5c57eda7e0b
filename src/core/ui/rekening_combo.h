#pragma once
#include <QString>
#include <QVariant>

class QComboBox;

// A choice of active accounts: "— Geen rekening —" (data null) first, then "code  naam" with the id as data.
QComboBox* rekening_combo(const QString& type = {});
// Makes the account current when the combo offers it; otherwise leaves the choice as it was.
void set_rekening_combo(QComboBox* combo, const QVariant& rekening_id);
