#include "core/ui/regels_delegate.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/amount_field.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

using Kolom = RegelsModel::Kolom;

constexpr int BTW_BEDRAG_BREEDTE = 70; // the quote form's read-only VAT field beside the choice

struct Uiterlijk {
    QColor achtergrond;
    QColor rand;
    QColor tekst;
    int radius;
    int px;
    QFont::Weight gewicht = QFont::Normal;
};

const Uiterlijk INVOER{QColor(LOOK_WHITE), QColor(LOOK_BORDER), QColor(LOOK_INK), 4, 13};
const Uiterlijk INVOER_OFFERTE{QColor(LOOK_WHITE), QColor(LOOK_BORDER), QColor(LOOK_INK), 4, 12};
const Uiterlijk KEUZE_OFFERTE{QColor(LOOK_WHITE), QColor(LOOK_BORDER), QColor(LOOK_INK), 4, 11};
const Uiterlijk BTW_VELD{QColor(LOOK_SLATE_100), QColor(LOOK_BORDER), QColor(LOOK_SLATE_700), 4, 11};
const Uiterlijk KNOP_FACTUUR{QColor(LOOK_RED_TINT), QColor(LOOK_RED_300), QColor(LOOK_RED_600), 6, 13};
const Uiterlijk KNOP_OFFERTE{QColor(LOOK_RED_100), QColor(LOOK_RED_300), QColor(LOOK_RED_700), 4, 11,
                             QFont::DemiBold};
const QColor FOCUS_RAND(LOOK_GOLD);

QFont lettertype(QFont f, int px, QFont::Weight gewicht) {
    f.setPixelSize(scaled_px(px, UI_SCALE));
    f.setWeight(gewicht);
    return f;
}

QRect midden(const QRect& cell, int x, int w, int h) {
    return QRect(x, cell.top() + (cell.height() - h) / 2, w, h);
}

// A field or button: a rounded box with its text, `padding` from the left edge or centred.
void vak(QPainter* p, const QRect& r, const Uiterlijk& u, const QFont& basis, const QString& text,
         int padding, bool focus = false) {
    QPainterPath pad;
    pad.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), u.radius, u.radius);
    p->fillPath(pad, u.achtergrond);
    p->setPen(QPen(focus ? FOCUS_RAND : u.rand, 1));
    p->drawPath(pad);
    p->setPen(u.tekst);
    const QFont f = lettertype(basis, u.px, u.gewicht);
    p->setFont(f);
    if (padding < 0) {
        p->drawText(r, Qt::AlignCenter, text);
        return;
    }
    const QRect binnen = r.adjusted(padding, 0, -padding, 0);
    p->drawText(binnen, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(f).elidedText(text, Qt::ElideRight, binnen.width()));
}

} // namespace

RegelsDelegate::RegelsDelegate(RegelsVorm vorm, QObject* parent) : QStyledItemDelegate(parent), vorm_(vorm) {}

QRect RegelsDelegate::veld_rect(const QRect& cell, Kolom kolom) const {
    if (vorm_ == RegelsVorm::Factuur) return midden(cell, cell.left() + 2, cell.width() - 4, 34);
    if (kolom == Kolom::Btw) // margins 2, spacing 4, the VAT field on the right
        return midden(cell, cell.left() + 2, cell.width() - 4 - 4 - BTW_BEDRAG_BREEDTE, 26);
    return midden(cell, cell.left() + 2, cell.width() - 4, 28);
}

QRect RegelsDelegate::btw_bedrag_rect(const QRect& cell) const {
    return midden(cell, cell.right() - 1 - BTW_BEDRAG_BREEDTE, BTW_BEDRAG_BREEDTE, 26);
}

QRect RegelsDelegate::knop_rect(const QRect& cell, const QString& text) const {
    if (vorm_ == RegelsVorm::Factuur) return midden(cell, cell.left() + (cell.width() - 28) / 2, 28, 28);
    const QFont f = lettertype(QFont(), KNOP_OFFERTE.px, KNOP_OFFERTE.gewicht);
    const int w = std::min(cell.width() - 4, QFontMetrics(f).horizontalAdvance(text) + 2 * 6 + 2);
    return midden(cell, cell.left() + (cell.width() - w) / 2, w, 28);
}

void RegelsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const RegelsModel*>(index.model());
    if (!model) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    const Kolom kolom = model->kolom(index.column());
    const QRect cell = option.rect;
    const QString text = index.data().toString();
    const bool offerte = vorm_ == RegelsVorm::Offerte;
    const bool focus = option.state & QStyle::State_HasFocus;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(cell);
    switch (kolom) {
    case Kolom::Omschrijving:
    case Kolom::Aantal:
    case Kolom::Prijs:
        vak(p, veld_rect(cell, kolom), offerte ? INVOER_OFFERTE : INVOER, option.font, text,
            !offerte && kolom == Kolom::Omschrijving ? 8 : 6, focus);
        break;
    case Kolom::Soort:
        vak(p, veld_rect(cell, kolom), INVOER, option.font, text, 6, focus);
        break;
    case Kolom::Btw:
        vak(p, veld_rect(cell, kolom), offerte ? KEUZE_OFFERTE : INVOER, option.font, text, 6, focus);
        if (offerte)
            vak(p, btw_bedrag_rect(cell), BTW_VELD, option.font,
                index.data(RegelsModel::BtwBedragRole).toString(), 4);
        break;
    case Kolom::BtwBedrag:
        p->setPen(QColor(LOOK_TEXT_MUTED));
        p->setFont(lettertype(option.font, 12, QFont::Normal));
        p->drawText(cell.adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignVCenter, text);
        break;
    case Kolom::Totaal:
        p->setPen(QColor(LOOK_INK));
        p->setFont(lettertype(option.font, 13, QFont::Bold));
        p->drawText(cell.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        break;
    case Kolom::Wis:
        vak(p, knop_rect(cell, text), offerte ? KNOP_OFFERTE : KNOP_FACTUUR, QFont(), text, -1, focus);
        break;
    }
    p->restore();
}

QDoubleSpinBox* RegelsDelegate::getal_editor(QWidget* parent, double max) const {
    // The shared amount field: Dutch notation, a typed "." is the decimal comma.
    auto* e = new AmountField(0, max, false, parent);
    // No arrows: in a narrow column they leave no room for the number.
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* self = const_cast<RegelsDelegate*>(this);
    connect(e, &QDoubleSpinBox::valueChanged, self, [self, e] { emit self->commitData(e); });
    return e;
}

QDoubleSpinBox* RegelsDelegate::bedrag_editor(QWidget* parent) const {
    QDoubleSpinBox* e = getal_editor(parent, RegelsModel::MAX_PRIJS);
    e->setPrefix(QStringLiteral("€ "));
    return e;
}

QWidget* RegelsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    const auto* model = qobject_cast<const RegelsModel*>(index.model());
    if (!model) return nullptr;
    auto* self = const_cast<RegelsDelegate*>(this);
    switch (model->kolom(index.column())) {
    case Kolom::Omschrijving: {
        auto* e = new QLineEdit(parent);
        connect(e, &QLineEdit::textChanged, self, [self, e] { emit self->commitData(e); });
        return e;
    }
    case Kolom::Aantal:
        return getal_editor(parent, RegelsModel::MAX_AANTAL);
    case Kolom::Prijs:
        return bedrag_editor(parent);
    case Kolom::Btw: {
        auto* e = new QComboBox(parent);
        e->addItems(btw_codes());
        connect(e, &QComboBox::currentTextChanged, self, [self, e] { emit self->commitData(e); });
        return e;
    }
    case Kolom::Soort: {
        auto* e = new QComboBox(parent);
        e->addItems({QStringLiteral("Dienst"), QStringLiteral("Goed")});
        connect(e, &QComboBox::currentTextChanged, self, [self, e] { emit self->commitData(e); });
        return e;
    }
    default:
        return nullptr;
    }
}

void RegelsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // An editor that already holds the value is left alone: setting it again while the user types
    // would move the cursor or reformat a half-typed number.
    const QMetaProperty p = editor->metaObject()->userProperty();
    if (p.isValid() && p.read(editor) == index.data(Qt::EditRole)) return;
    // What comes from the model need not go back to it.
    const QSignalBlocker stil(editor);
    QStyledItemDelegate::setEditorData(editor, index);
}

void RegelsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const auto* model = qobject_cast<const RegelsModel*>(index.model());
    if (model) editor->setGeometry(veld_rect(option.rect, model->kolom(index.column())));
}

bool RegelsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    const auto* regels = qobject_cast<const RegelsModel*>(model);
    if (!regels || regels->kolom(index.column()) != Kolom::Wis)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool wis = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        wis = me->button() == Qt::LeftButton &&
              knop_rect(option.rect, index.data().toString()).contains(me->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        wis = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    // The row the button stands in now, whatever was added or removed before.
    return wis && model->removeRows(index.row(), 1);
}

bool RegelsDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (vorm_ == RegelsVorm::Factuur && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && qobject_cast<QComboBox*>(editor)) {
        emit tabOpBtw();
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
