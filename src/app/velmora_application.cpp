#include "app/velmora_application.h"

#include "core/db.h"
#include "core/prompts.h"

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelmoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        prompts::critical(nullptr, "Fout", e.text());
    } catch (const std::exception& e) {
        prompts::critical(nullptr, "Fout", QString::fromUtf8(e.what()));
    } catch (...) {
        prompts::critical(nullptr, "Fout", "Er is een onverwachte fout opgetreden.");
    }
    return false;
}
