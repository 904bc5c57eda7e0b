#pragma once
#include "books/accountant_export.h"
#include "core/ui/page.h"

#include <functional>

class QComboBox;
class QCheckBox;
class QPushButton;

// The year's bookkeeping as workbooks for the accountant: the package of five sheets, or one sheet
// on its own.
class AccountantExportPage : public Page {
    Q_OBJECT
public:
    explicit AccountantExportPage(QWidget* parent = nullptr);

    void _export_all();
    void _export_journaal();
    void _export_verkoop();
    void _export_kosten();
    void _export_btw_jaar();

    QComboBox* jaar_combo = nullptr;
    QPushButton* btn_pakket = nullptr;
    QCheckBox* chk_bijlagen = nullptr; // the year's attachments beside the package, on by default
    QList<QPushButton*> losse_knoppen; // "Journaalposten", "Verkoop", "Kosten", "BTW"
    QPushButton* btn_xaf = nullptr;    // the year's XAF audit file with its trial balance

private:
    void _build();
    void _export_blad(const QString& voorvoegsel, const std::function<AccountantBlad(int)>& blad);
};
