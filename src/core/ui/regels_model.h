#pragma once
#include <QAbstractTableModel>
#include <QList>

#include "core/money.h"

// The two shapes of the line table: the invoice editor's eight columns, and the five columns of
// quotes and credit notes, whose VAT cell holds the code and the line's VAT amount side by side.
enum class RegelsVorm { Factuur, Offerte };

// The lines of one document being edited. Quantities and prices stay within the ranges their
// fields allow and keep two decimals; a VAT code is always one of BTW_TARIEVEN.
class RegelsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a column shows, whatever its place in the form.
    // Soort: goods or services, chosen per line ("Dienst" / "Goed"); the invoice form only.
    enum class Kolom { Omschrijving, Aantal, Prijs, Btw, BtwBedrag, Totaal, Wis, Soort };
    static constexpr int BtwBedragRole = Qt::UserRole + 1; // the line's VAT amount, as shown

    static constexpr double MAX_AANTAL = 9999;
    static constexpr double MAX_PRIJS = 999999;

    explicit RegelsModel(RegelsVorm vorm, QObject* parent = nullptr);

    RegelsVorm vorm() const { return vorm_; }
    Kolom kolom(int column) const { return kolommen_.at(column); }
    int column(Kolom kolom) const { return int(kolommen_.indexOf(kolom)); } // -1: not in this form

    void set_regels(const QList<Regel>& regels);
    const QList<Regel>& regels() const { return regels_; }
    void add_regel(const Regel& regel);
    // The document's VAT treatment: where it charges no VAT the lines show none (core/btw_regeling.h).
    void set_regeling(const QString& regeling);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    // Any change of the lines: typed, added, removed or replaced.
    void regelsChanged();

private:
    static Regel binnen_grenzen(Regel regel);

    const RegelsVorm vorm_;
    const QList<Kolom> kolommen_;
    QList<Regel> regels_;
    QString regeling_;
    Totalen regel_totalen(const Regel& r) const;
};
