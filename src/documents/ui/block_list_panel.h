#pragma once
#include "documents/factuur_layout.h"

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

// The left-hand column of the designer: "BLOKKEN" and one checkable button per block in list
// order, hidden blocks included.
class BlockListPanel : public QWidget {
    Q_OBJECT

public:
    explicit BlockListPanel(const Layout& blocks, QWidget* parent = nullptr);

    // Marks the block's button as the only selected one and sends block_clicked.
    void select(const QString& id);
    void deselect_all(); // without a signal
    // Replaces every button by one per block of the list.
    void _rebuild(const Layout& blocks);

    QList<QPushButton*> buttons() const;

signals:
    void block_clicked(const QString& id);

private:
    void _mark(const QString& id);

    QVBoxLayout* layout_ = nullptr;
    std::vector<std::pair<QString, QPushButton*>> buttons_; // block id and its button, in list order
};
