#pragma once
#include "core/ui/page.h"

class RegisterTable;

// Every open sales invoice with its days open; each row's "Herinnering" writes a reminder letter.
class HerinneringenPage : public Page {
    Q_OBJECT
public:
    explicit HerinneringenPage(QWidget* parent = nullptr);
    void refresh() override;

    RegisterTable* table = nullptr;

    void _herinnering(int factuur_id);

private:
    void _build();
};
