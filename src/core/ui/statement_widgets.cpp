#include "core/ui/statement_widgets.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/prompts.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QFrame* keuze_balk(int spacing, FlowLayout*& layout) {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("card"));
    layout = new FlowLayout(bar, spacing);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(spacing);
    return bar;
}

QComboBox* keuze_combo(int minimum_width) {
    auto* combo = new QComboBox;
    combo->setFixedHeight(30);
    combo->setMinimumWidth(minimum_width);
    return combo;
}

QComboBox* jaar_keuze() {
    QComboBox* combo = keuze_combo(80);
    const int nu = today().year();
    for (int j = nu; j >= nu - 5; --j)
        combo->addItem(QString::number(j), j);
    return combo;
}

QComboBox* maand_keuze() {
    QComboBox* combo = keuze_combo(120);
    for (int m = 0; m <= 12; ++m)
        combo->addItem(periode_tekst(m), m);
    return combo;
}

void jaar_en_maand_keuze(QLayout* bar, const QString& maand_label, QComboBox*& jaar, QComboBox*& maand) {
    bar->addWidget(new QLabel(QStringLiteral("Jaar:")));
    jaar = jaar_keuze();
    bar->addWidget(jaar);
    bar->addWidget(new QLabel(maand_label));
    maand = maand_keuze();
    bar->addWidget(maand);
}

namespace {
QPushButton* knop(const QString& tekst) {
    auto* b = new QPushButton(tekst);
    b->setFixedHeight(30);
    return b;
}
} // namespace

QPushButton* berekenen_knop() {
    QPushButton* b = knop(QStringLiteral("Berekenen"));
    b->setObjectName(QStringLiteral("btn_primary"));
    return b;
}

QPushButton* export_knop() {
    return knop(QStringLiteral("📥 Export Excel"));
}

QScrollArea* inhoud_vlak(QWidget* inhoud) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inhoud);
    return scroll;
}

void inhoud_legen(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout())
            inhoud_legen(l);
        delete item;
    }
}

bool bereken_of_fout(QVBoxLayout* inhoud, const std::function<void()>& bereken) {
    QString reden;
    try {
        bereken();
        return true;
    } catch (const std::exception& e) {
        reden = foutmelding(e);
    }
    inhoud_legen(inhoud);
    QLabel* fout = tekst_label(QStringLiteral("Fout: de cijfers konden niet worden berekend.\n\n") + reden,
                               QStringLiteral("color: " LOOK_RED_700 "; background: " LOOK_RED_50
                                              "; border: 1px solid " LOOK_RED_300 "; "
                                              "border-radius: 6px; padding: 12px 16px;"));
    fout->setObjectName(QStringLiteral("statement_fout"));
    fout->setWordWrap(true);
    inhoud->addWidget(fout);
    inhoud->addStretch();
    return false;
}

QLabel* tekst_label(const QString& tekst, const QString& stijl) {
    auto* l = new QLabel(tekst);
    l->setTextFormat(Qt::PlainText);
    if (!stijl.isEmpty()) l->setStyleSheet(stijl);
    return l;
}

QFrame* kop_paneel(const QString& achtergrond, QLabel* titel, QLabel* onderschrift) {
    auto* kop = new QFrame;
    kop->setObjectName(QStringLiteral("statement_kop"));
    kop->setStyleSheet(
        QStringLiteral("QFrame#statement_kop { background: %1; border-radius: 6px; }").arg(achtergrond));
    auto* v = new QVBoxLayout(kop);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(titel);
    v->addWidget(onderschrift);
    return kop;
}

QWidget* scheidingslijn(const QString& kleur, int hoogte, int marge) {
    auto* wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("scheiding"));
    wrap->setStyleSheet(QStringLiteral("QWidget#scheiding { background: transparent; }"));
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(0, marge, 0, marge);
    // A plain frame: the style would draw a shaded line of its own for an HLine shape.
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("lijn"));
    line->setFixedHeight(hoogte);
    line->setStyleSheet(QStringLiteral("QFrame#lijn { background: %1; border: none; }").arg(kleur));
    l->addWidget(line);
    return wrap;
}

void werkmap_opslaan(QWidget* parent, const QString& voorstel,
                     const std::function<std::pair<bool, QString>(const QString&)>& schrijf,
                     const QString& ok_titel, const QString& ok_voorvoegsel) {
    const QString pad =
        prompts::save_file(parent, QStringLiteral("Opslaan als"), voorstel, QStringLiteral("Excel (*.xlsx)"));
    if (pad.isEmpty()) return;
    const auto [ok, tekst] = schrijf(pad);
    if (ok)
        prompts::information(parent, ok_titel, ok_voorvoegsel + tekst);
    else
        prompts::critical(parent, QStringLiteral("Fout"), tekst);
}
