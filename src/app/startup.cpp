#include "app/startup.h"

#include "core/wijzigingslog.h"

#include "app/administratie_slot.h"
#include "app/backup_planner.h"
#include "app/main_window.h"
#include "app/setup_wizard.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "core/ui/style.h"
#include "settings/backup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace {
void install_palette(QApplication& app) {
    QPalette p;
    p.setColor(QPalette::Window, QColor(LOOK_PAGE));
    p.setColor(QPalette::WindowText, QColor(LOOK_TEXT));
    p.setColor(QPalette::Base, QColor(LOOK_WHITE));
    p.setColor(QPalette::AlternateBase, QColor(LOOK_FIELD));
    p.setColor(QPalette::Text, QColor(LOOK_TEXT));
    p.setColor(QPalette::Button, QColor(LOOK_WHITE));
    p.setColor(QPalette::ButtonText, QColor(LOOK_TEXT_SOFT));
    app.setPalette(p);
}

void tell_settings_set_aside(const SetAsideSettings& aside) {
    const QString file = QDir::toNativeSeparators(aside.file);
    QString text =
        aside.kept_as.isEmpty()
            ? QStringLiteral("Het instellingenbestand %1 kon niet worden gelezen en ook niet opzij worden "
                             "gezet.")
                  .arg(file)
            : QStringLiteral("Het instellingenbestand %1 kon niet worden gelezen. Het is bewaard als "
                             "%2.")
                  .arg(file, QDir::toNativeSeparators(aside.kept_as));
    if (!aside.reden.isEmpty()) text += QLatin1Char(' ') + aside.reden;
    text += QStringLiteral(
        "\n\nVelmora Pro start met de standaardinstellingen: vul uw bedrijfsgegevens opnieuw in "
        "of zet een back-up terug.");
    prompts::warning(nullptr, QStringLiteral("Instellingen"), text);
}

bool cannot_start(const QString& reason) {
    prompts::critical(nullptr, QStringLiteral("Fout"),
                      QStringLiteral("De database kan niet worden geopend.\n\n") + reason);
    return false;
}

// Opens (creates, migrates) the database. False after telling the user why the program cannot go on. A
// read-only administration that can still be read opens for reading (`read_only` set): the pages show,
// every save refuses.
bool open_database(bool folder_read_only, bool& read_only) {
    read_only = folder_read_only;
    try {
        init_db();
    } catch (const DbError& e) {
        if (folder_read_only && !QFile::exists(db_file()))
            return cannot_start(QStringLiteral("De gegevensmap %1 is alleen-lezen: er kan geen administratie "
                                               "worden aangemaakt.\n\nMelding van de database: %2")
                                    .arg(QDir::toNativeSeparators(data_dir()), e.text()));
        if (!is_alleen_lezen(e)) return cannot_start(db_foutmelding(e));
        read_only = true;
        try {
            get_db().scalar("SELECT COUNT(*) FROM facturen");
        } catch (const DbError& unreadable) {
            return cannot_start(db_foutmelding(unreadable));
        }
    }
    if (read_only)
        prompts::warning(nullptr, QStringLiteral("Alleen-lezen"),
                         alleen_lezen_melding() +
                             QStringLiteral("\n\nU kunt de administratie wel bekijken."));
    return true;
}
} // namespace

namespace {
// Once, after the migration that made the invoices that may have been sent final: how many and why.
void vertel_definitief_migratie(QWidget* window) {
    std::optional<int> aantal;
    try {
        aantal = wijzigingslog::definitief_migratie_te_melden();
    } catch (const DbError&) {
        return;
    }
    if (!aantal || *aantal == 0) return;
    prompts::information(
        window, QStringLiteral("Definitieve facturen"),
        QStringLiteral("%1 bestaande verkoopfacturen en creditnota's zijn nu definitief: alle betaalde, "
                       "verlopen en geannuleerde, en alle openstaande van vóór vandaag, omdat die al "
                       "verstuurd kunnen zijn. Nummer, datum, klant, regels en bedragen daarvan liggen nu "
                       "vast; de status en de betaaldatum kunt u nog wijzigen. Corrigeren gaat met "
                       "Crediteren.")
            .arg(*aantal));
}
} // namespace

int run_velmora(QApplication& app) {
    // Before the first widget: standard buttons, file choosers and context menus in Dutch.
    QTranslator qt_dutch;
    if (qt_dutch.load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_dutch);

    if (!ensure_data_dir()) {
        prompts::critical(nullptr, "Fout",
                          QStringLiteral("De gegevensmap %1 kan niet worden aangemaakt.").arg(data_dir()));
        return 1;
    }
    // A second copy on the same data ends here, before it has touched anything.
    const AdministratieSlot slot(data_dir());
    if (slot.uitkomst() == AdministratieSlot::Uitkomst::AlGeopend) {
        prompts::warning(
            nullptr, QStringLiteral("Velmora Pro"),
            QStringLiteral("Velmora Pro is al geopend op deze administratie (%1).\n\nGebruik het venster "
                           "dat al open is: met twee vensters zou het ene de wijzigingen van het andere "
                           "overschrijven.")
                .arg(QDir::toNativeSeparators(data_dir())));
        return 1;
    }

    // What a restore broken off last time left beside the files, dealt with before anything reads them.
    const QString herstel = herstel_melding(ruim_herstel_resten());

    const std::optional<SetAsideSettings> aside = set_aside_unreadable_settings();
    const double scale = parse_ui_scale(load_settings().value("ui_scale", "1.0"));

    // Amount and quantity fields show and accept Dutch decimal commas, whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    app.setStyle(QStyleFactory::create("Fusion"));
    install_palette(app);
    _apply_ui_scale(&app, scale);

    if (!herstel.isEmpty()) prompts::warning(nullptr, QStringLiteral("Backup terugzetten"), herstel);
    if (aside) tell_settings_set_aside(*aside);
    controleer_database_bij_start();
    bool read_only = false;
    if (!open_database(slot.uitkomst() == AdministratieSlot::Uitkomst::NietSchrijfbaar, read_only)) return 1;

    MainWindow window;
    window.show();
    // A company not set up yet gets the wizard; a read-only administration could store none of it.
    const QString naam = load_settings().value("bedrijf_naam").trimmed();
    if (!read_only && (naam.isEmpty() || naam == DEFAULT_SETTINGS().value("bedrijf_naam"))) {
        SetupWizard wizard(&window);
        prompts::exec(wizard);
    }
    bijlagen_na_start(read_only);
    if (!read_only) vertel_definitief_migratie(&window);
    window.refresh_after_start();
    BackupPlanner backups;
    if (!read_only) backups.start();
    const int uitkomst = app.exec();
    if (!read_only) backups.bij_afsluiten();
    return uitkomst;
}
