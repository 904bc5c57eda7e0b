#pragma once
#include <QByteArray>
#include <QString>
#include <utility>

// The reminder letter as a plain A4 text PDF: Helvetica 10 pt, each line of the text on its own
// baseline 20 mm from the left edge, the first 20 mm below the top and each next one 5 mm lower, a
// new page before a baseline would come within 20 mm of the bottom. A line too wide for the page is
// wrapped at spaces so that nothing comes within 20 mm of the right edge; a single word wider than
// that is broken where the room ends. With a payment QR payload (herinnering_qr) the code follows the
// text, HERINNERING_QR_MM square against the left margin, on a new page when the last one has no room.
// Answers (true, path) or (false, a Dutch reason).
inline constexpr double HERINNERING_QR_MM = 35;
std::pair<bool, QString> schrijf_herinnering_pdf(const QString& tekst, const QString& pad,
                                                 const QByteArray& qr_payload = {});
