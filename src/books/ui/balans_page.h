#pragma once
#include "books/balans_report.h"
#include "core/ui/page.h"

#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

// The two-column balance sheet at the end of a year or month.
class BalansPage : public Page {
    Q_OBJECT
public:
    BalansPage();
    void refresh() override;

    const std::optional<Balans>& cijfers() const { return cijfers_; }
    QComboBox* jaar_combo() const { return jaar_; }
    QComboBox* maand_combo() const { return maand_; }
    QLabel* waarschuwing() const { return waarschuwing_; } // null while the sides agree

private:
    enum class Soort { Kop, Groep, Gewoon, Totaal };
    void _build();
    void _draw();
    void _row(const QString& links, const QString& links_bedrag, const QString& rechts,
              const QString& rechts_bedrag, Soort soort);
    void _divider(bool dik);

    QComboBox* jaar_ = nullptr;
    QComboBox* maand_ = nullptr;
    QVBoxLayout* card_ = nullptr;
    QVBoxLayout* rows_ = nullptr; // the two-column table inside the card
    QLabel* waarschuwing_ = nullptr;
    std::optional<Balans> cijfers_;
};
