#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Reads the QR code on one page of a PDF the way a phone would see a print: the page rendered at
// 300 dpi by `pdftoppm` (poppler-utils), the code decoded by `zbarimg` (zbar-tools), its bytes as they
// are. Nothing when no code is found; *fout then says why.
std::optional<QByteArray> scan_qr(const QString& pdf, int page = 0, QString* fout = nullptr);
