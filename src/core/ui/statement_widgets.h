#pragma once
#include "core/ui/flow_layout.h"

#include <QString>
#include <functional>
#include <utility>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Pieces shared by the statement pages (VAT return, profit and loss, balance sheet).

// The choice bar above a statement: a `card` frame with margins 16, 10, 16, 10. Its layout comes back
// through `layout`; it wraps where the page is too narrow for one line.
QFrame* keuze_balk(int spacing, FlowLayout*& layout);
// "Jaar:" with the year choice, then the month label with the month choice, added to the bar.
void jaar_en_maand_keuze(QLayout* bar, const QString& maand_label, QComboBox*& jaar, QComboBox*& maand);
// A 30 px high choice list of the given minimum width.
QComboBox* keuze_combo(int minimum_width);
// The current year and the five before it, newest first; each item carries its year.
QComboBox* jaar_keuze();
// "Heel jaar" (0), then "Januari" … "December" (1 to 12).
QComboBox* maand_keuze();
// "Berekenen" (btn_primary) and "📥 Export Excel", both 30 px high.
QPushButton* berekenen_knop();
QPushButton* export_knop();
// A frameless, resizing scroll area around the statement's content.
QScrollArea* inhoud_vlak(QWidget* inhoud);
// Removes and deletes everything a refresh drew, nested layouts included.
void inhoud_legen(QLayout* layout);

// Runs a statement's computation; true when it went through. When it fails, the content shows "Fout"
// with the Dutch reason in place of any figures (label `statement_fout`): a computation that failed is
// never shown as € 0,00, nor as the figures of an earlier one.
bool bereken_of_fout(QVBoxLayout* inhoud, const std::function<void()>& bereken);

// A plain-text label with its own style.
QLabel* tekst_label(const QString& tekst, const QString& stijl = {});
// The dark or coloured panel at the top of a statement: a bold title and a line under it.
QFrame* kop_paneel(const QString& achtergrond, QLabel* titel, QLabel* onderschrift);
// A horizontal rule of the given colour and height with `marge` px above and below.
QWidget* scheidingslijn(const QString& kleur, int hoogte, int marge);

// The save flow of a statement workbook: asks "Opslaan als" proposing `voorstel`, writes with
// `schrijf` (answering ok and the path or the reason) and reports: a critical "Fout" with the reason,
// or an information box `ok_titel` with `ok_voorvoegsel` and the path. Cancelling does nothing.
void werkmap_opslaan(QWidget* parent, const QString& voorstel,
                     const std::function<std::pair<bool, QString>(const QString&)>& schrijf,
                     const QString& ok_titel, const QString& ok_voorvoegsel = {});
