#pragma once
#include <QByteArray>
#include <QRectF>
#include <optional>
#include <vector>

namespace pdf {
class PdfWriter;
}

// A QR code symbol: size × size modules, row by row from the top-left.
struct QrCode {
    int size = 0;
    std::vector<unsigned char> dark;
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)] != 0; }
};

// The bytes as one 8-bit segment at error correction level M, in the smallest version that holds them
// (libqrencode); nothing when they do not fit or the library fails.
std::optional<QrCode> qr_encode(const QByteArray& data);

inline constexpr int QR_QUIET_ZONE = 4; // modules of white around the symbol, as ISO/IEC 18004 asks

// Draws the symbol with its quiet zone as the largest square that fits in `area` (page points, y up),
// centred in it: a white square, then the dark modules as rectangles filled in one go, each row's run of
// dark modules one rectangle.
void draw_qr(pdf::PdfWriter& writer, const QrCode& code, const QRectF& area);
