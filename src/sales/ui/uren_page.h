#pragma once
#include "core/ui/page.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RegisterCard;
class RegisterTable;

// The hours register: a customer and project filter, the entries with their status, and the
// conversion of ticked billable entries of one customer into a sales invoice.
class UrenPage : public Page {
    Q_OBJECT
public:
    explicit UrenPage(QWidget* parent = nullptr);
    void refresh() override;

    // The table's columns.
    enum Kolom { Vink, Datum, Klant, Project, Omschrijving, Uren, Tarief, Bedrag, Btw, Status, Knoppen };

    QComboBox* klant_filter = nullptr;
    QLineEdit* project_filter = nullptr;
    QPushButton* btn_filter = nullptr;
    QPushButton* btn_factuur = nullptr;
    QPushButton* btn_nieuw = nullptr;
    QLabel* lbl_samenvatting = nullptr;
    RegisterCard* lijst = nullptr;
    RegisterTable* table = nullptr;

    void _build();
    void _fill_klanten_filter();
    void _new();
    void _edit(int uren_id);
    void _delete(int uren_id, const QString& omschrijving);
    void _naar_factuur();
    // The ids of the ticked rows, top to bottom.
    QList<int> aangevinkt() const;
};
