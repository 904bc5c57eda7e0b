#include "documents/ui/block_list_panel.h"
#include "core/look.h"
#include "core/ui/style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString SELECTED =
    QStringLiteral("QPushButton { background: " LOOK_BLUE_SELECTED "; color: " LOOK_BLUE_600
                   "; border: 1px solid " LOOK_BLUE_SELECTED_BORDER "; border-radius: 5px; "
                   "text-align: left; padding: 0 10px; }");
const QString OTHER = QStringLiteral("QPushButton { background: " LOOK_WHITE "; color: " LOOK_TEXT_SOFT
                                     "; border: 1px solid transparent; border-radius: 5px; "
                                     "text-align: left; padding: 0 10px; }");
} // namespace

BlockListPanel::BlockListPanel(const Layout& blocks, QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(8, 10, 8, 10);
    layout_->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("BLOKKEN"));
    heading->setObjectName(QStringLiteral("blokken_kop"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; letter-spacing: 2px;"));
    lettergrootte(heading, 10);
    layout_->addWidget(heading);
    layout_->addStretch();
    _rebuild(blocks);
}

void BlockListPanel::_rebuild(const Layout& blocks) {
    for (auto& [id, button] : buttons_)
        delete button;
    buttons_.clear();
    int at = 1; // after the heading, before the free space
    for (const LayoutBlock& b : blocks) {
        const QString id = block_text(b, "id");
        // A label is the file's text; "&" would otherwise turn into a shortcut mark.
        auto* button = new QPushButton(block_text(b, "label").replace('&', QStringLiteral("&&")));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFixedHeight(30);
        button->setStyleSheet(OTHER);
        lettergrootte(button, 12);
        layout_->insertWidget(at++, button);
        connect(button, &QPushButton::clicked, this, [this, id] { select(id); });
        buttons_.emplace_back(id, button);
    }
}

void BlockListPanel::_mark(const QString& id) {
    for (auto& [bid, button] : buttons_) {
        const bool on = !id.isEmpty() && bid == id;
        button->setChecked(on);
        button->setStyleSheet(on ? SELECTED : OTHER);
    }
}

void BlockListPanel::select(const QString& id) {
    _mark(id);
    emit block_clicked(id);
}

void BlockListPanel::deselect_all() {
    _mark(QString());
}

QList<QPushButton*> BlockListPanel::buttons() const {
    QList<QPushButton*> list;
    for (const auto& [id, button] : buttons_)
        list << button;
    return list;
}
