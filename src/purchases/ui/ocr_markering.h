#pragma once
#include <QObject>
#include <QString>

class QWidget;

// Fields filled from a text recognition stand out (the application style sheet's [ocr="true"]) and
// say why in their tooltip, until the user changes them.
extern const QString OCR_CONTROLE_TEKST; // "Gelezen met OCR, controleer dit veld"

void markeer_ocr(QWidget* veld);
void wis_ocr_markering(QWidget* veld);
bool heeft_ocr_markering(const QWidget* veld);

// Marks `veld` until it sends `gewijzigd` (the user's change).
template <class Veld, class Signaal> void markeer_ocr_tot(Veld* veld, Signaal gewijzigd) {
    markeer_ocr(veld);
    QObject::connect(
        veld, gewijzigd, veld, [veld] { wis_ocr_markering(veld); }, Qt::SingleShotConnection);
}
