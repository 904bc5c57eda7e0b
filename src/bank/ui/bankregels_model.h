#pragma once
#include "bank/bank_store.h"

#include <QAbstractTableModel>
#include <QList>

// The bank lines of the reconciliation page: date, description, signed amount and whether the line
// is linked. A model rather than a cell per line, since the list grows with every statement.
class BankregelsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void zet(QList<BankregelRij> regels);
    const QList<BankregelRij>& regels() const { return regels_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BankregelRij> regels_;
};
