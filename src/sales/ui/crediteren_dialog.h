#pragma once
#include <QDialog>
#include <QList>

class QListWidget;

// "Crediteren": the lines of a final invoice with ticks, all ticked; the credit note takes the ticked ones.
class CrediterenDialog : public QDialog {
    Q_OBJECT
public:
    CrediterenDialog(QWidget* parent, int factuur_id);
    QList<int> gekozen() const; // indexes of the ticked lines, in order
    void _save();               // makes the credit note; stays open with a message when it fails
    int creditnota_id() const { return creditnota_id_; }

    QListWidget* lijst = nullptr;

private:
    int factuur_id_;
    int creditnota_id_ = 0;
};
