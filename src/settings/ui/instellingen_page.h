#pragma once
#include "core/settings.h"
#include "core/ui/page.h"

#include <QHash>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class DateField;
class KorVelden;

class InstellingenPage : public Page {
    Q_OBJECT
public:
    explicit InstellingenPage(QWidget* parent = nullptr);
    // Reloads working copy and fields from the file unless the page holds unsaved edits.
    void refresh() override;
    // The form shows the settings file and the backup list, which change without a notice (start-up,
    // the daily backup, the designer).
    bool refresh_on_every_visit() const override { return true; }

    void _save();
    void _ververs_preview();
    void _test_smtp();
    void _logo_uploaden();
    void _logo_wissen();
    void _set_scale(double factor);
    void _open_designer();
    void _boekjaar_afsluiten();
    void _backup_maken();
    void _backup_terugzetten();
    void _alles_wissen();
    void _kies_backup_map();
    void _toon_backups();                     // the automatic backups in the chosen folder
    void _herstel_backup(const QString& pad); // "Herstel" on one of them

    Settings settings; // the working copy
    QMap<QString, QLineEdit*> fields;
    QComboBox* btw_periode = nullptr;
    QComboBox* betaaltermijn = nullptr;
    QComboBox* bedrijfsvorm = nullptr;
    QComboBox* pdf_import_methode = nullptr;
    DateField* startdatum = nullptr;
    KorVelden* kor = nullptr; // the small-business scheme's dates (kor_vanaf, kor_tot)
    QMap<double, QPushButton*> scale_btns;
    QLabel* logo_preview = nullptr;
    QLabel* logo_label = nullptr;
    QLabel* backup_status = nullptr;
    QLineEdit* backup_map_edit = nullptr; // "backup_map"; empty: "backups" in the data directory
    QTableWidget* backup_lijst = nullptr; // date, size, checked, "Herstel"
    QLabel* preview = nullptr;
    QScrollArea* preview_scroll = nullptr;
    QString preview_pdf; // the last one drawn, removed when the next one is

private:
    void _build();
    void _fill();
    void _show_logo();
    void _show_scale();
    // Restores the backup at `pad` after the user agreed to `vraag`; the page then shows the files' state.
    void _zet_terug(const QString& pad, const QString& vraag);
    Settings with_fields(Settings base) const; // the fields' texts laid over base
    void reload();
    bool dirty() const;
    QHash<QString, QString> snapshot() const;
    QHash<QString, QString> filled_; // what the fields held after the last fill or save
    Settings loaded_;                // the working copy as last loaded or saved
};
