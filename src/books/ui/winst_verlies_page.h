#pragma once
#include "books/winst_verlies_report.h"
#include "core/ui/page.h"

#include <optional>

class QComboBox;
class QFrame;
class QVBoxLayout;

// The profit-and-loss statement of one year or month, with a short Excel export.
class WinstVerliesPage : public Page {
    Q_OBJECT
public:
    WinstVerliesPage();
    void refresh() override;
    void _export_excel();

    const std::optional<WinstVerlies>& cijfers() const { return cijfers_; }
    QComboBox* jaar_combo() const { return jaar_; }
    QComboBox* periode_combo() const { return periode_; }
    // The expenses behind one category row of the period last computed, in a dialog.
    void _toon_bijdragen(const QString& categorie);

private:
    void _build();
    void _draw();
    QFrame* _row(const QString& tekst, std::optional<double> bedrag, int level, const QString& stijl,
                 const QString& kleur);
    void _divider();

    QComboBox* jaar_ = nullptr;
    QComboBox* periode_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    std::optional<WinstVerlies> cijfers_;
    std::pair<int, int> berekend_{0, 0}; // year and month of cijfers_
};
