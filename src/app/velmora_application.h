#pragma once
#include <QApplication>

// Ends the current action, not the program, when an error reaches the event loop: it is shown
// in a critical box titled "Fout".
class VelmoraApplication : public QApplication {
    Q_OBJECT
public:
    VelmoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception being handled in a critical box titled "Fout". Call it only inside a catch block.
void report_current_error(QWidget* parent);
