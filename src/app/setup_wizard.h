#pragma once
#include "core/settings.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The four steps a new administration walks through before its first invoice: company particulars,
// invoice choices, colour and logo, done. Everything goes into a working copy of the settings that
// reaches the file only when the last step finishes.
class SetupWizard : public QDialog {
    Q_OBJECT

public:
    explicit SetupWizard(QWidget* parent = nullptr);

    void _next();
    void _back();
    void _set_kleur(const QString& kleur);
    void _kies_kleur();
    void _logo_uploaden();

    Settings settings; // the working copy
    int step = 0;
    QHash<QString, QLineEdit*> fields;
    QComboBox* betaaltermijn = nullptr;
    QComboBox* btw_periode = nullptr;
    QComboBox* bedrijfsvorm = nullptr;
    QList<QPushButton*> presets;
    QLabel* logo_label = nullptr;
    QFrame* demo_panel = nullptr;
    QCheckBox* chk_demo = nullptr;
    QPushButton* btn_terug = nullptr;
    QPushButton* btn_volgende = nullptr;

private:
    QWidget* _stap_bedrijf();
    QWidget* _stap_factuur();
    QWidget* _stap_stijl();
    QWidget* _stap_klaar();
    // A field showing `shown`; only what the user types afterwards reaches the copy.
    QLineEdit* _field(const QString& key, const QString& placeholder, const QString& shown);
    QComboBox* _choice(const QString& key, const QStringList& items, const QString& fallback);
    void _show_step();
    void _show_kleur();
    void _show_logo();
    void _finish();
    void _kleur_in_opmaak();

    bool kleur_gekozen_ = false; // an accent picked in this run, for the invoice layout
    QStackedWidget* stack_ = nullptr;
    QLabel* step_label_ = nullptr;
    QLabel* title_label_ = nullptr;
    QList<QLabel*> dots_;
    QList<QLabel*> captions_;
    QFrame* swatch_ = nullptr;
};
