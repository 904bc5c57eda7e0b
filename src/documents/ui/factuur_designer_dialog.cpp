#include "documents/ui/factuur_designer_dialog.h"
#include "core/ui/style.h"

#include "core/db.h"
#include "core/look.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "documents/factuur_document.h"
#include "documents/factuur_pdf.h"
#include "documents/pdf_voorbeeld.h"
#include "documents/ui/a4_canvas.h"
#include "documents/ui/block_list_panel.h"
#include "documents/ui/factuur_voorbeeld_dialog.h"
#include "documents/ui/layout_edit_command.h"
#include "documents/ui/properties_panel.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
// The designer keeps its own light look whatever the program's theme.
const QString LOOK = QStringLiteral(
    "\n"
    "QDialog { background: " LOOK_GRID "; color: " LOOK_INK "; }\n"
    "QFrame#designer_topbar { background: " LOOK_FIELD "; border-bottom: 1px solid " LOOK_BORDER "; }\n"
    "QLabel { color: " LOOK_TEXT_SOFT "; background: transparent; }\n"
    "QLabel#designer_titel { color: " LOOK_INK "; font-weight: bold; }\n"
    "QLabel#designer_hint { background: " LOOK_GRID "; color: " LOOK_TEXT_MUTED
    "; border-bottom: 1px solid " LOOK_BORDER "; }\n"
    "QWidget#designer_blokken { background: " LOOK_WHITE "; border-right: 1px solid " LOOK_BORDER "; }\n"
    "QWidget#designer_eigenschappen_inhoud { background: " LOOK_WHITE "; }\n"
    "QScrollArea#designer_werkvlak { background: " LOOK_HOVER "; border: none; }\n"
    "QScrollArea#designer_werkvlak > QWidget#qt_scrollarea_viewport { background: " LOOK_HOVER "; }\n"
    "QScrollArea#designer_eigenschappen { background: " LOOK_WHITE
    "; border: none; border-left: 1px solid " LOOK_BORDER "; }\n"
    "QPushButton { background: " LOOK_WHITE "; color: " LOOK_TEXT_SOFT "; border: 1px solid " LOOK_BORDER
    "; border-radius: 6px; padding: 6px 12px; }\n"
    "QPushButton:hover { background: " LOOK_HOVER "; color: " LOOK_INK "; }\n"
    "QPushButton:disabled { color: " LOOK_TEXT_DISABLED "; }\n"
    "QPushButton#designer_opslaan { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 " LOOK_GOLD
    ", stop:1 " LOOK_GOLD_DEEP "); color: " LOOK_GOLD_NIGHT_DEEP "; font-weight: bold; border: none; }\n"
    "QScrollBar:vertical { width: 8px; }\n"
    "QScrollBar:horizontal { height: 8px; }\n");

const QStringList STEPPED_FIELDS = {"x", "y", "w", "h", "font_size"};
} // namespace

FactuurDesignerDialog::FactuurDesignerDialog(QWidget* parent, Voorbeeld voorbeeld)
    : QDialog(parent), voorbeeld_(std::move(voorbeeld)) {
    _build();
}

void FactuurDesignerDialog::_build() {
    setWindowTitle(QStringLiteral("Factuur Template Designer — Velmora Pro"));
    resize(1300, 850);
    setMinimumSize(1000, 700);
    setStyleSheet(LOOK);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(scaled_px(13, UI_SCALE));
    setFont(font);
    undo_ = new QUndoStack(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QFrame;
    top->setObjectName(QStringLiteral("designer_topbar"));
    top->setFixedHeight(50);
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Factuur Template Designer"));
    title->setObjectName(QStringLiteral("designer_titel"));
    lettergrootte(title, 15);
    bar->addWidget(title);
    bar->addStretch();
    auto button = [bar](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setAutoDefault(false); // Enter in a spin box must not press a top-bar button
        bar->addWidget(b);
        return b;
    };
    QPushButton* undo_button = button(QStringLiteral("↶"), QStringLiteral("designer_ongedaan"));
    undo_button->setToolTip(QStringLiteral("Ongedaan maken (Ctrl+Z)"));
    QPushButton* redo_button = button(QStringLiteral("↷"), QStringLiteral("designer_opnieuw"));
    redo_button->setToolTip(QStringLiteral("Opnieuw (Ctrl+Shift+Z)"));
    QPushButton* reset =
        button(QStringLiteral("↺ Standaard herstellen"), QStringLiteral("designer_herstellen"));
    QPushButton* preview = button(QStringLiteral("👁  Voorbeeld"), QStringLiteral("designer_voorbeeld"));
    QPushButton* save = button(QStringLiteral("💾  Opslaan"), QStringLiteral("designer_opslaan"));
    QPushButton* close = button(QStringLiteral("✕ Sluiten"), QStringLiteral("designer_sluiten"));
    root->addWidget(top);

    auto* hint = new QLabel(QStringLiteral(
        "  ↕ Sleep blokken • ↔ Versleep het formaat met het blauwe hoekje • Klik een blok voor opties"));
    hint->setObjectName(QStringLiteral("designer_hint"));
    hint->setFixedHeight(26);
    lettergrootte(hint, 11);
    root->addWidget(hint);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    canvas_ = new A4Canvas;
    list_ = new BlockListPanel(canvas_->blocks());
    list_->setObjectName(QStringLiteral("designer_blokken"));
    list_->setAttribute(Qt::WA_StyledBackground);
    list_->setFixedWidth(190);
    auto* work = new QScrollArea;
    work->setObjectName(QStringLiteral("designer_werkvlak"));
    work->setWidget(canvas_);
    work->setWidgetResizable(false);
    work->setAlignment(Qt::AlignCenter);
    panel_ = new PropertiesPanel(canvas_);
    panel_->setObjectName(QStringLiteral("designer_eigenschappen_inhoud"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    auto* side = new QScrollArea;
    side->setObjectName(QStringLiteral("designer_eigenschappen"));
    side->setWidget(panel_);
    side->setWidgetResizable(true);
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side->setFixedWidth(310);
    body->addWidget(list_);
    body->addWidget(work, 1);
    body->addWidget(side);
    root->addLayout(body, 1);

    auto* undo_action = new QAction(this);
    undo_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redo_action = new QAction(this);
    redo_action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    addAction(undo_action);
    addAction(redo_action);
    connect(undo_action, &QAction::triggered, undo_, &QUndoStack::undo);
    connect(redo_action, &QAction::triggered, undo_, &QUndoStack::redo);
    connect(undo_button, &QPushButton::clicked, undo_, &QUndoStack::undo);
    connect(redo_button, &QPushButton::clicked, undo_, &QUndoStack::redo);
    undo_button->setEnabled(false);
    redo_button->setEnabled(false);
    connect(undo_, &QUndoStack::canUndoChanged, undo_button, &QPushButton::setEnabled);
    connect(undo_, &QUndoStack::canRedoChanged, redo_button, &QPushButton::setEnabled);

    connect(list_, &BlockListPanel::block_clicked, this, &FactuurDesignerDialog::_list_clicked);
    connect(canvas_, &A4Canvas::block_selected, this, &FactuurDesignerDialog::_canvas_selected);
    connect(canvas_, &A4Canvas::drag_finished, this, &FactuurDesignerDialog::_drag_finished);
    connect(panel_, &PropertiesPanel::changed, this, &FactuurDesignerDialog::_panel_changed);
    connect(reset, &QPushButton::clicked, this, &FactuurDesignerDialog::_reset);
    connect(preview, &QPushButton::clicked, this, &FactuurDesignerDialog::_preview);
    connect(save, &QPushButton::clicked, this, &FactuurDesignerDialog::_save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    recorded_ = canvas_->blocks();
}

void FactuurDesignerDialog::done(int result) {
    undo_->clear();
    QDialog::done(result);
}

void FactuurDesignerDialog::_list_clicked(const QString& id) {
    if (selecting_) return;
    selecting_ = true;
    canvas_->_select(id);
    if (const LayoutBlock* b = canvas_->get_block(id))
        panel_->load_block(*b);
    else
        panel_->clear_block();
    selecting_ = false;
}

void FactuurDesignerDialog::_canvas_selected(const QString& id) {
    if (selecting_) return;
    selecting_ = true;
    if (const LayoutBlock* b = id.isEmpty() ? nullptr : canvas_->get_block(id)) {
        list_->select(id);
        panel_->load_block(*b);
    } else {
        // A cleared selection leaves the panel nothing to edit.
        list_->deselect_all();
        panel_->clear_block();
    }
    selecting_ = false;
}

void FactuurDesignerDialog::_drag_finished() {
    // The panel still shows the values from before the drag; its next write would undo the drag.
    if (const LayoutBlock* b = canvas_->get_block(canvas_->selected())) panel_->load_block(*b);
    _record(QStringLiteral("Blok slepen"));
}

void FactuurDesignerDialog::_panel_changed(const QString& field) {
    canvas_->update();
    panel_->refresh_quick_colours();
    const QString key = STEPPED_FIELDS.contains(field) ? panel_->block_id() + '/' + field : QString();
    _record(QStringLiteral("Eigenschap wijzigen"), key);
}

void FactuurDesignerDialog::_save() {
    try {
        save_layout(canvas_->blocks());
    } catch (const std::exception& e) {
        // The layout stays in memory as it is, so that the user can try again.
        toon_fout(this, {}, e);
        return;
    }
    panel_->refresh_quick_colours();
    prompts::information(
        this, QStringLiteral("Opgeslagen"),
        QStringLiteral("Template layout opgeslagen.\nDe volgende PDF gebruikt dit ontwerp."));
    emit layout_saved();
}

void FactuurDesignerDialog::_preview() {
    const QString title = QStringLiteral("Voorbeeld");
    std::optional<FactuurDocument> doc;
    try {
        if (voorbeeld_) doc = voorbeeld_();
    } catch (const DbError& e) {
        toon_fout(this, QStringLiteral("Het voorbeeld kon niet worden gemaakt."), e, title);
        return;
    }
    if (!doc) {
        prompts::information(this, title, QStringLiteral("Maak eerst een verkoopfactuur aan."));
        return;
    }
    // The layout as it stands on the canvas, drawn by the same function as every invoice PDF.
    const QString path = platform::unique_temp_path(QStringLiteral("voorbeeld_"), QStringLiteral(".pdf"));
    const auto [ok, message] = draw_factuur_pdf(*doc, load_settings(), canvas_->blocks(), path);
    const QImage page = ok ? render_eerste_pagina(path, 1.4f) : QImage();
    QFile::remove(path);
    if (!ok) {
        prompts::critical(this, title, QStringLiteral("Fout: ") + message);
        return;
    }
    if (page.isNull()) {
        prompts::critical(this, title, QStringLiteral("Fout: het voorbeeld kon niet worden getekend."));
        return;
    }
    FactuurVoorbeeldDialog dialog(page, this);
    prompts::exec(dialog);
}

void FactuurDesignerDialog::_reset() {
    if (!prompts::question(this, QStringLiteral("Herstellen"),
                           QStringLiteral("Alle aanpassingen worden gereset naar standaard. Doorgaan?")))
        return;
    canvas_->set_blocks(DEFAULT_BLOCKS());
    canvas_->clear_selection();
    list_->_rebuild(canvas_->blocks());
    panel_->refresh_quick_colours();
    panel_->clear_block();
    _record(QStringLiteral("Standaard herstellen"));
}

void FactuurDesignerDialog::_record(const QString& text, const QString& merge_key) {
    const Layout& now = canvas_->blocks();
    if (applying_ || now == recorded_) return; // never push while the stack runs a step
    undo_->push(
        new LayoutEditCommand(text, merge_key, recorded_, now, [this](const Layout& l) { _apply(l); }));
    recorded_ = now;
}

void FactuurDesignerDialog::_apply(const Layout& blocks) {
    applying_ = true;
    recorded_ = blocks;
    canvas_->set_blocks(blocks);
    selecting_ = true;
    list_->_rebuild(blocks);
    const QString id = canvas_->selected();
    if (const LayoutBlock* b = id.isEmpty() ? nullptr : canvas_->get_block(id)) {
        list_->select(id);
        panel_->load_block(*b);
    } else {
        panel_->clear_block();
    }
    selecting_ = false;
    panel_->refresh_quick_colours();
    applying_ = false;
}
