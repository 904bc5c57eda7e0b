#pragma once
#include "books/grootboek.h"

#include <QAbstractTableModel>

// The journal of the ledger page: a model rather than a cell per entry, since a wide range lists
// thousands of rows.
class GrootboekModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void zet(QList<JournaalPost> posten);
    const QList<JournaalPost>& posten() const { return posten_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<JournaalPost> posten_;
};
