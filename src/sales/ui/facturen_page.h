#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/ui/page.h"
#include "sales/facturen_store.h"

class QComboBox;
class QLabel;
class RegisterCard;
class RegisterTable;

// The invoices of one type ("verkoop" or "inkoop"): open ones above, paid or processed below.
class FacturenPage : public Page {
    Q_OBJECT
public:
    explicit FacturenPage(const QString& ftype = QStringLiteral("verkoop"), QWidget* parent = nullptr);
    void refresh() override;

    void _nieuw();
    void _bewerk(int factuur_id);
    void _wis(int factuur_id);
    void _pdf(int factuur_id);
    void _print(int factuur_id);
    void _mail(int factuur_id);
    void _bijlage(int factuur_id);

    const QString ftype;
    RegisterCard* card_open = nullptr;
    RegisterCard* card_bet = nullptr;
    RegisterTable* tbl_open = nullptr;
    RegisterTable* tbl_bet = nullptr;
    QLabel* lbl_open_totaal = nullptr;
    QLabel* lbl_bet_totaal = nullptr;
    QComboBox* maand_combo = nullptr; // sales only

private:
    void _build();
    RegisterCard* _maak_kaart(const QString& titel, const QString& kleur, QLabel*& totaal);
    void _open_editor(std::optional<int> factuur_id);
    void _vul(RegisterTable* tabel, const QList<FactuurRij>& rijen);
    void _actie(const QString& key, int factuur_id);
};
