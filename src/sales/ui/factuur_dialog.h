#pragma once
#include <QDialog>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/money.h"
#include "sales/facturen_store.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RegelsTable;

// The editor of one sales invoice ("verkoop") or purchase booking ("inkoop").
class FactuurDialog : public QDialog {
    Q_OBJECT
public:
    // ftype "inkoop" opens the purchase editor, where the supplier's credit note ("inkoop_creditnota")
    // is a choice of its own.
    explicit FactuurDialog(QWidget* parent = nullptr, const QString& ftype = QStringLiteral("verkoop"),
                           std::optional<int> factuur_id = std::nullopt);

    void _add_regel(const QString& omschrijving = {}, double aantal = 1, double prijs = 0.0,
                    const QString& btw = QStringLiteral("21%"));
    void _update_totalen();
    QList<Regel> regels() const;
    void _save();
    // "Importeer uit PDF": fills the date and the lines from the attached PDF; writes nothing.
    void _importeer_pdf();
    // "Importeer e-factuur": fills the editor from a supplier's UBL file (asked for when pad is
    // empty), its PDF as the attachment; writes nothing to the database.
    void _importeer_efactuur(const QString& pad = {});

    const QString ftype;
    const std::optional<int> factuur_id;
    QVariant _bijlage_pad; // purchase only: the attached file, null until chosen or loaded
    QString _ubl_pad;      // purchase only: the e-invoice imported, kept with the booking at saving

    QComboBox* klant_combo = nullptr;       // sales
    QComboBox* leverancier_combo = nullptr; // purchase
    QPushButton* btn_nieuwe_leverancier = nullptr;
    QComboBox* grootboek_combo = nullptr;
    QComboBox* soort_combo = nullptr;         // purchase: invoice or the supplier's credit note
    QComboBox* regeling_combo = nullptr;      // the VAT treatment; its data is the code
    QDateEdit* leverdatum_edit = nullptr;     // "–": the invoice date
    QDateEdit* leverdatum_tot_edit = nullptr; // "–": a single delivery day
    QDateEdit* datum_edit = nullptr;
    QComboBox* status_combo = nullptr;
    QDateEdit* betaaldatum_edit = nullptr;
    QLabel* lbl_bijlage = nullptr;
    QPushButton* btn_uploaden = nullptr;
    QPushButton* btn_openen = nullptr;
    QPushButton* btn_importeer = nullptr;     // purchase only
    QPushButton* btn_importeer_ubl = nullptr; // purchase only
    QPushButton* btn_regel = nullptr;
    RegelsTable* tabel = nullptr;
    QLabel* lbl_subtotaal = nullptr;
    QLabel* lbl_btw = nullptr;
    QLabel* lbl_totaal = nullptr;
    QPlainTextEdit* notities = nullptr;
    QPushButton* btn_pdf = nullptr;
    QPushButton* btn_print = nullptr;
    QPushButton* btn_ubl = nullptr; // sales only
    QPushButton* btn_annuleren = nullptr;
    QPushButton* btn_opslaan = nullptr;

private:
    void _build();
    void _load();
    bool _opslaan(); // false when stopped by a check or a No
    void _vul_leveranciers();
    void _nieuwe_leverancier();
    void _status_gewijzigd(const QString& status);
    void _uploaden();
    void _openen();
    void _toon_bijlage();
    QString _bijlage_leesbaar() const; // the file to open or read: the new choice or the stored copy
    void _stel_regeling_voor();
    void _zet_regeling(const QString& code);
    bool _eu_controle(std::optional<int> klant); // false: refused or not confirmed
    void _pdf_opslaan();
    void _afdrukken();

    QList<int> klant_ids_;
    QList<QVariant> leverancier_ids_;
    bool leverancier_gekozen_ = false; // the user picked a supplier by hand
    QString geladen_pad_;              // the path the stored attachment came from, as loaded
    QString bijlage_naam_;             // the stored attachment's name (empty when none is stored)
    bool regeling_gekozen_ = false;    // the user picked the treatment by hand
};
