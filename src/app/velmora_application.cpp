#include "app/velmora_application.h"

#include "core/db.h"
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
    } catch (const DbError& e) {
        prompts::critical(parent, "Fout", e.text());
    } catch (const std::exception& e) {
        prompts::critical(parent, "Fout", QString::fromUtf8(e.what()));
    } catch (...) {
        prompts::critical(parent, "Fout", "Er is een onverwachte fout opgetreden.");
    }
}
