#pragma once
#include <QStringList>
#include <optional>

class QWidget;

// The question before a document or an expense changes in a period whose VAT return was filed.

// When one of the dates falls in a period whose VAT return was filed, asks whether the user wants to
// make a correction; true when none is filed or the user confirmed. The caller then saves under a
// wijzigingslog::CorrectieBevestigd.
bool correctie_bevestigen(QWidget* parent, const QStringList& datums);
// The same for a document about to be saved with this date (and its stored date, when it has an id).
bool correctie_bevestigen_document(QWidget* parent, std::optional<int> factuur_id, const QString& datum);
// The same for an expense (kosten) with this date and its stored one.
bool correctie_bevestigen_kosten(QWidget* parent, std::optional<int> kosten_id, const QString& datum);
