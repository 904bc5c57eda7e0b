#pragma once
#include <QObject>
#include <functional>

// On a line's VAT choice: Tab adds a new line instead of moving the focus on. Other keys pass.
class TabFilter : public QObject {
    Q_OBJECT
public:
    TabFilter(std::function<void()> on_tab, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> on_tab_;
};
