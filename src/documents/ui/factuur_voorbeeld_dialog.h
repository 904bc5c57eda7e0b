#pragma once
#include <QDialog>
#include <QImage>

class QLabel;

// Shows a drawn invoice page as a picture, scaled to fit the window with its proportions kept.
class FactuurVoorbeeldDialog : public QDialog {
    Q_OBJECT

public:
    explicit FactuurVoorbeeldDialog(const QImage& page, QWidget* parent = nullptr);

    const QImage& page() const { return page_; }
    QLabel* picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fit();

    QImage page_;
    QLabel* picture_ = nullptr;
};
