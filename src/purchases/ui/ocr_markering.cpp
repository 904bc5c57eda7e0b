#include "purchases/ui/ocr_markering.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

const QString OCR_CONTROLE_TEKST = QStringLiteral("Gelezen met OCR, controleer dit veld");

namespace {
void zet(QWidget* veld, bool aan) {
    veld->setProperty("ocr", aan);
    veld->setToolTip(aan ? OCR_CONTROLE_TEKST : QString());
    // A style sheet reads a property only when the widget is polished again.
    veld->style()->unpolish(veld);
    veld->style()->polish(veld);
    veld->update();
}
} // namespace

void markeer_ocr(QWidget* veld) {
    if (veld) zet(veld, true);
}

void wis_ocr_markering(QWidget* veld) {
    if (veld && heeft_ocr_markering(veld)) zet(veld, false);
}

bool heeft_ocr_markering(const QWidget* veld) {
    return veld && veld->property("ocr").toBool();
}
