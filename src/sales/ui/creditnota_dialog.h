#pragma once
#include <QDialog>
#include <optional>

class DocumentRegels;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RegelsTable;

// Edits one credit note; without an id it proposes a number and starts with one empty line.
class CreditnotaDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreditnotaDialog(QWidget* parent = nullptr, std::optional<int> creditnota_id = std::nullopt);

    void _add_regel(const QString& omschrijving = {}, double aantal = 1, double prijs = 0.0,
                    const QString& btw = QStringLiteral("21%"));
    void _update_totaal();
    void _save();

    const std::optional<int> creditnota_id;

    QLineEdit* inp_nummer = nullptr;
    QDateEdit* datum_edit = nullptr;
    QComboBox* klant_combo = nullptr;
    QLineEdit* inp_ref = nullptr;
    QLineEdit* inp_reden = nullptr;
    RegelsTable* tabel = nullptr;
    QPushButton* btn_regel = nullptr;
    QLabel* lbl_totaal = nullptr;
    QPushButton* btn_annuleren = nullptr;
    QPushButton* btn_opslaan = nullptr;

private:
    void _build();
    void _fill_klanten();
    void _init_nummer();
    void _load_cn();

    DocumentRegels* regels_ = nullptr;
};
