#include "app/startup.h"

#include "app/main_window.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "core/ui/style.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

namespace {
void install_palette(QApplication& app) {
    QPalette p;
    p.setColor(QPalette::Window, QColor("#f2f4f7"));
    p.setColor(QPalette::WindowText, QColor("#2c2f3a"));
    p.setColor(QPalette::Base, QColor("#ffffff"));
    p.setColor(QPalette::AlternateBase, QColor("#f5f6f9"));
    p.setColor(QPalette::Text, QColor("#2c2f3a"));
    p.setColor(QPalette::Button, QColor("#ffffff"));
    p.setColor(QPalette::ButtonText, QColor("#4a5068"));
    app.setPalette(p);
}
} // namespace

int run_velmora(QApplication& app) {
    if (!ensure_data_dir()) {
        prompts::critical(nullptr, "Fout",
                          QStringLiteral("De gegevensmap %1 kan niet worden aangemaakt.").arg(data_dir()));
        return 1;
    }
    try {
        init_db();
    } catch (const DbError& e) {
        prompts::critical(nullptr, "Fout",
                          QStringLiteral("De database kan niet worden geopend:\n%1").arg(e.text()));
        return 1;
    }
    const double scale = parse_ui_scale(load_settings().value("ui_scale", "1.0"));

    // Amount and quantity fields show and accept Dutch decimal commas, whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    app.setStyle(QStyleFactory::create("Fusion"));
    install_palette(app);
    _apply_ui_scale(&app, scale);

    MainWindow window;
    window.show();
    window.refresh_after_start();
    return app.exec();
}
