#pragma once
#include <QString>
#include <exception>

class QWidget;

// The one way a failed action is shown: a critical box whose text is a Dutch sentence, `wat` (what did
// not happen, may be empty) followed by why and what to do (foutmelding, core/db_foutmelding.h); the
// driver's or library's own words come last, only as detail.
void toon_fout(QWidget* parent, const QString& wat, const std::exception& e,
               const QString& title = QStringLiteral("Fout"));
