#pragma once
#include <QMap>
#include <QString>

class Settings;

// What the layout designer writes inside each block, by `content` key: the user's own company details
// from the settings (name, address, phone, e-mail, KvK, VAT number, IBAN, footer), with the samples of
// CONTENT_LABELS only where a field is empty, and those samples for what each invoice fills in.
QMap<QString, QString> ontwerp_teksten(const Settings& settings);
