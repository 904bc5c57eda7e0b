#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ui/page.h"
#include "sales/facturen_store.h"

class QComboBox;
class QLabel;
class RegisterTable;

// The invoices of one type ("verkoop" or "inkoop"): open ones above, paid or processed below.
class FacturenPage : public Page {
    Q_OBJECT
public:
    explicit FacturenPage(const QString& ftype = QStringLiteral("verkoop"), QWidget* parent = nullptr);
    void refresh() override;

    // What the mail dialog is opened with.
    struct MailOpdracht {
        QString to;
        QString subject;
        QString body;
        QString pdf_path;
        QString pdf_label;
    };
    // Seams for the modal windows the page opens; tests replace them to record instead of block.
    // run_editor answers true when the editor saved.
    std::function<bool(std::optional<int> factuur_id)> run_editor;
    std::function<void(const MailOpdracht&)> run_mail;

    void _nieuw();
    void _bewerk(int factuur_id);
    void _wis(int factuur_id);
    void _pdf(int factuur_id);
    void _print(int factuur_id);
    void _mail(int factuur_id);
    void _bijlage(int factuur_id);

    const QString ftype;
    RegisterTable* tbl_open = nullptr;
    RegisterTable* tbl_bet = nullptr;
    QLabel* lbl_open_totaal = nullptr;
    QLabel* lbl_bet_totaal = nullptr;
    QComboBox* maand_combo = nullptr; // sales only
    QList<int> _ids_open;
    QList<int> _ids_bet;

private:
    void _build();
    RegisterTable* _maak_tabel();
    void _open_editor(std::optional<int> factuur_id);
    void _pas_kolommen();
    void _vul(RegisterTable* tabel, const QList<FactuurRij>& rijen, QList<int>& ids);
    void _knop(const QList<int>& ids, int row, const QString& text);
};
