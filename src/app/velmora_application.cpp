#include "app/velmora_application.h"

#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelmoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report_current_error(nullptr);
    }
    return false;
}

void report_current_error(QWidget* parent) {
    try {
        throw;
    } catch (const std::exception& e) {
        prompts::critical(parent, "Fout", foutmelding(e));
    } catch (...) {
        prompts::critical(parent, "Fout", "Er is een onverwachte fout opgetreden.");
    }
}
