#pragma once
#include <QFrame>

// A statement row that opens what lies behind it on a double click.
class DubbelklikRij : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
