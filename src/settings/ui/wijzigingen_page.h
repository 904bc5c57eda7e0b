#pragma once
#include "core/ui/page.h"
#include "core/wijzigingslog.h"

class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class RegisterCard;

// "Wijzigingen": the change log, newest first, filtered by table and date range, with a check of its
// hash chain. The page only reads the log; nothing in the program edits or removes its rows.
class WijzigingenPage : public Page {
    Q_OBJECT
public:
    explicit WijzigingenPage(QWidget* parent = nullptr);
    void refresh() override;
    // The change log records every change, also those to names and settings that announce nothing.
    bool refresh_on_every_visit() const override { return true; }
    void _controleer();
    wijzigingslog::WijzigingFilter _filter() const;

    QComboBox* tabel_combo = nullptr;
    QCheckBox* met_datum = nullptr;
    DateField* van_edit = nullptr;
    DateField* tot_edit = nullptr;
    QPushButton* btn_controleer = nullptr;
    QLabel* lbl_keten = nullptr;
    QLabel* lbl_aantal = nullptr;
    RegisterCard* card = nullptr;
};
