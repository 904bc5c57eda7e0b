#pragma once
#include "core/ui/page.h"

class QLabel;
class RegisterTable;

// Every open sales invoice with its days open and the collection costs and interest it bears today;
// each row's "Herinnering" writes a reminder letter.
class HerinneringenPage : public Page {
    Q_OBJECT
public:
    explicit HerinneringenPage(QWidget* parent = nullptr);
    void refresh() override;

    RegisterTable* table = nullptr;
    QLabel* rente_melding = nullptr; // why the data directory's interest rates were left out

    void _herinnering(int factuur_id);

private:
    void _build();
};
