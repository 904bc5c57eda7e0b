#pragma once
#include "core/ui/flow_layout.h"
#include "core/ui/page.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class RegisterTable;

// The first page: four figure cards, the estimated bank balance, this week's and a month's sales,
// the latest sales invoices and two summaries. Every figure is computed afresh on each refresh.
class DashboardPage : public Page {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);
    void refresh() override;

    FlowLayout* kaarten = nullptr;     // the four figure cards, made anew on every refresh; they wrap
    QLabel* lbl_backup_fout = nullptr; // the failed automatic backup, hidden once one succeeds
    QLabel* lbl_bank = nullptr;
    QLabel* lbl_bank_sub = nullptr;
    QComboBox* maand_combo = nullptr; // "Huidig", then "Januari" … "December"
    QLabel* lbl_week = nullptr;
    QLabel* lbl_week_sub = nullptr;
    QLabel* lbl_maand = nullptr;
    QLabel* lbl_maand_sub = nullptr;
    RegisterTable* recent = nullptr;
    QLabel* lbl_omzet = nullptr;
    QLabel* lbl_kosten = nullptr;
    QLabel* lbl_winst = nullptr;
    QLabel* lbl_btw_ontvangen = nullptr;
    QLabel* lbl_btw_betaald = nullptr;
    QLabel* lbl_btw_saldo = nullptr;
    QLabel* lbl_kor = nullptr; // the small-business scheme's turnover warning; hidden when none

private:
    void _build();
    QWidget* _bank_kaart();
    QWidget* _omzet_kaart();
    QWidget* _recent_kaart();
    QWidget* _samenvattingen();
};
