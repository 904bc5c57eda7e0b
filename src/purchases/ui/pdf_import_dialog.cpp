#include "purchases/ui/pdf_import_dialog.h"
#include "core/look.h"
#include "core/ui/statement_widgets.h"
#include "core/ui/style.h"
#include "purchases/ui/ocr_markering.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

namespace {
QLabel* label(const QString& text, const QString& style, bool right = false) {
    QLabel* l = tekst_label(text, style);
    if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

QString samenvatting_bedrag(const std::optional<double>& bedrag) {
    if (!bedrag || *bedrag == 0) return QStringLiteral("onbekend");
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, *bedrag, std::chars_format::fixed, 2).ptr;
    return QStringLiteral("€ ") + QString::fromLatin1(buf, end - buf);
}

PdfImportDialog::PdfImportDialog(QWidget* parent, const PdfSamenvatting& s) : QDialog(parent) {
    setWindowTitle(QStringLiteral("PDF import"));
    setFixedWidth(360);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(12);

    const bool ai = s.lezer == QLatin1String("Gemini AI");
    lbl_lezer = lettergrootte(
        label(QStringLiteral("  Verwerkt via: ") + s.lezer + QStringLiteral("  "),
              QStringLiteral("background:%1; color:%2; border:1px solid %3; border-radius:10px; "
                             "font-weight:600; padding:4px 10px;")
                  .arg(ai ? LOOK_BLUE_50 : LOOK_GREEN_50, ai ? LOOK_BLUE_700 : LOOK_GREEN_700,
                       ai ? LOOK_BLUE_200 : LOOK_GREEN_200)),
        12);
    lbl_lezer->setAlignment(Qt::AlignCenter);
    lay->addWidget(lbl_lezer, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const QString naam_stijl = QStringLiteral("color:" LOOK_SLATE_500 ";");
    const QString waarde_stijl = QStringLiteral("color:" LOOK_INK "; font-weight:600;");
    lbl_subtotaal = lettergrootte(label(samenvatting_bedrag(s.subtotaal), waarde_stijl, true), 12);
    lbl_btw = lettergrootte(label(samenvatting_bedrag(s.btw), waarde_stijl, true), 12);
    lbl_totaal = lettergrootte(
        label(samenvatting_bedrag(s.totaal), QStringLiteral("color:" LOOK_GOLD "; font-weight:700;"), true),
        13);
    grid->addWidget(lettergrootte(label(QStringLiteral("Subtotaal excl. BTW:"), naam_stijl), 12), 0, 0);
    grid->addWidget(lbl_subtotaal, 0, 1);
    grid->addWidget(lettergrootte(label(QStringLiteral("BTW:"), naam_stijl), 12), 1, 0);
    grid->addWidget(lbl_btw, 1, 1);
    auto* lijn = new QFrame;
    lijn->setFixedHeight(1);
    lijn->setStyleSheet(QStringLiteral("background:" LOOK_SLATE_200 ";"));
    grid->addWidget(lijn, 2, 0, 1, 2);
    grid->addWidget(
        lettergrootte(label(QStringLiteral("Totaal incl. BTW:"), QStringLiteral("font-weight:700;")), 13), 3,
        0);
    grid->addWidget(lbl_totaal, 3, 1);
    lay->addLayout(grid);

    lbl_status = s.validated ? lettergrootte(label(QStringLiteral("✓  Subtotaal + BTW = Totaal"),
                                                   QStringLiteral("color:" LOOK_GREEN_600 ";")),
                                             11)
                             : lettergrootte(label(QStringLiteral("⚠  Controleer bedragen"),
                                                   QStringLiteral("color:" LOOK_AMBER_700 ";")),
                                             11);
    lay->addWidget(lbl_status);

    if (s.ocr) {
        lbl_ocr =
            lettergrootte(label(QStringLiteral("Tekst herkend met OCR: controleer de gemarkeerde velden."),
                                QStringLiteral("color:" LOOK_AMBER_800 ";")),
                          11);
        lbl_ocr->setWordWrap(true);
        lay->addWidget(lbl_ocr);
        for (QLabel* l : {lbl_subtotaal, lbl_btw, lbl_totaal})
            markeer_ocr(l);
    }

    btn_ok = new QPushButton(QStringLiteral("OK"));
    btn_ok->setFixedHeight(30);
    btn_ok->setStyleSheet(QStringLiteral("QPushButton { background:" LOOK_GOLD "; color:" LOOK_WHITE
                                         "; border:none; "
                                         "border-radius:5px; font-weight:600; }"));
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(btn_ok);
}
