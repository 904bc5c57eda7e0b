#pragma once
#include "books/btw_aangifte.h"
#include "core/ui/page.h"

#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

// The turnover-tax return of a quarter or a year, as three cards of boxes, with an Excel export.
class BTWPage : public Page {
    Q_OBJECT
public:
    explicit BTWPage(QWidget* parent = nullptr);
    void refresh() override;
    void _export();

    // The period of the combo's current item.
    BtwPeriode _periode() const;
    const std::optional<BtwAangifte>& aangifte() const { return aangifte_; }
    // The lines behind one box row of the period last computed, in a dialog.
    void _toon_bijdragen(const QString& bron, const QString& titel);

    QComboBox* combo = nullptr;
    QPushButton* btn_berekenen = nullptr;
    QPushButton* btn_export = nullptr;
    QWidget* content = nullptr;

private:
    void _build();
    void _draw();
    QVBoxLayout* content_layout_ = nullptr;
    std::optional<BtwPeriode> periode_;
    std::optional<BtwAangifte> aangifte_;
};
