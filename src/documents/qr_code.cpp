#include "documents/qr_code.h"

#include "documents/pdf_writer.h"

#include <QList>
#include <algorithm>
#include <qrencode.h>

std::optional<QrCode> qr_encode(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    QRcode* q = QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                                  0, QR_ECLEVEL_M);
    if (!q) return std::nullopt;
    QrCode code;
    code.size = q->width;
    code.dark.resize(std::size_t(q->width) * std::size_t(q->width));
    for (std::size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = q->data[i] & 1; // the lowest bit: a dark module
    QRcode_free(q);
    return code;
}

void draw_qr(pdf::PdfWriter& writer, const QrCode& code, const QRectF& area) {
    if (code.size <= 0) return;
    const int modules = code.size + 2 * QR_QUIET_ZONE;
    const double side = std::min(area.width(), area.height());
    if (!(side > 0)) return;
    const double m = side / modules;
    const double left = area.x() + (area.width() - side) / 2;
    const double bottom = area.y() + (area.height() - side) / 2;
    writer.fill_rect(QRectF(left, bottom, side, side), Qt::white);
    QList<QRectF> runs;
    for (int y = 0; y < code.size; ++y) {
        const double top = bottom + side - (QR_QUIET_ZONE + y) * m;
        for (int x = 0; x < code.size;) {
            if (!code.at(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < code.size && code.at(end, y))
                ++end;
            runs << QRectF(left + (QR_QUIET_ZONE + x) * m, top - m, (end - x) * m, m);
            x = end;
        }
    }
    writer.fill_rects(runs, Qt::black);
}
