#pragma once
#include <QPushButton>
#include <QString>

// One 22 × 22 colour button of the palette; picks its colour on press, not on release.
class ColorSwatch : public QPushButton {
    Q_OBJECT

public:
    explicit ColorSwatch(const QString& color, QWidget* parent = nullptr);
    QString color() const { return color_; }

signals:
    void color_picked(const QString& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString color_;
};
