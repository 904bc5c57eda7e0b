#pragma once
#include <QDialog>

class QComboBox;
class QLabel;

class BoekjaarDialog : public QDialog {
    Q_OBJECT
public:
    explicit BoekjaarDialog(QWidget* parent = nullptr);
    void _update_summary();
    void _sluit_af();

    QComboBox* jaar_combo = nullptr;
    QLabel* summary = nullptr;
};
