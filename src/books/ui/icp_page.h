#pragma once
#include "books/icp_opgaaf.h"
#include "core/ui/page.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The ICP return of a quarter or a month: one row per customer VAT number, its total against box 3b,
// rows that need a look marked; exported as CSV or Excel.
class IcpPage : public Page {
    Q_OBJECT
public:
    explicit IcpPage(QWidget* parent = nullptr);
    void refresh() override;
    void _export_csv();
    void _export_xlsx();

    BtwPeriode _periode() const;
    const std::optional<IcpOpgaaf>& opgaaf() const { return opgaaf_; }

    QComboBox* combo = nullptr;
    QPushButton* btn_berekenen = nullptr;
    QPushButton* btn_csv = nullptr;
    QPushButton* btn_xlsx = nullptr;
    QTableWidget* table = nullptr;
    QLabel* lbl_vergelijking = nullptr;
    QLabel* lbl_fout = nullptr;

private:
    void _build();
    void _draw();
    std::optional<IcpOpgaaf> opgaaf_;
};
