#include "sales/herinnering_pdf.h"

#include "documents/pdf_writer.h"
#include "documents/qr_code.h"

namespace {
constexpr double MARGE = 20 * pdf::PT_PER_MM;
constexpr double REGELAFSTAND = 5 * pdf::PT_PER_MM;
constexpr double GROOTTE = 10;
constexpr pdf::Font LETTER = pdf::Font::Helvetica;

// The pieces one line of the text is drawn as, none wider than `breedte` points.
QStringList regel_stukken(const pdf::PdfWriter& writer, const QString& regel, double breedte) {
    auto past = [&](const QString& s) { return writer.text_width(s, LETTER, GROOTTE) <= breedte; };
    if (past(regel)) return {regel}; // drawn exactly as typed, leading spaces included
    QStringList stukken;
    QString rest = regel;
    while (!rest.isEmpty() && !past(rest)) {
        // The last space at which the part before it still fits; spaces stay where they were typed.
        qsizetype breuk = -1;
        for (qsizetype i = rest.indexOf(QLatin1Char(' ')); i >= 0;
             i = rest.indexOf(QLatin1Char(' '), i + 1)) {
            if (!past(rest.left(i))) break;
            breuk = i;
        }
        qsizetype volgende = breuk;
        if (breuk <= 0) {
            // One word wider than the room: as many characters as fit, at least one.
            breuk = 1;
            while (breuk < rest.size() && past(rest.left(breuk + 1)))
                ++breuk;
            volgende = breuk;
        }
        stukken << rest.left(breuk);
        while (volgende < rest.size() && rest.at(volgende) == QLatin1Char(' '))
            ++volgende;
        rest = rest.mid(volgende);
    }
    if (!rest.isEmpty()) stukken << rest;
    return stukken;
}
} // namespace

std::pair<bool, QString> schrijf_herinnering_pdf(const QString& tekst, const QString& pad,
                                                 const QByteArray& qr_payload) {
    pdf::PdfWriter writer;
    writer.new_page();
    const double breedte = writer.page_width() - 2 * MARGE;
    const double boven = writer.page_height() - MARGE;
    double basislijn = boven;
    bool pagina_leeg = true;
    for (const QString& regel : tekst.split(QLatin1Char('\n'))) {
        for (const QString& stuk : regel_stukken(writer, regel, breedte)) {
            // A new page only for a line that is still to come, so no empty page closes the letter.
            if (basislijn < MARGE && !pagina_leeg) {
                writer.new_page();
                basislijn = boven;
            }
            writer.text(MARGE, basislijn, stuk, LETTER, GROOTTE, Qt::black);
            pagina_leeg = false;
            basislijn -= REGELAFSTAND;
        }
    }
    if (const auto code = qr_payload.isEmpty() ? std::nullopt : qr_encode(qr_payload)) {
        const double zijde = HERINNERING_QR_MM * pdf::PT_PER_MM;
        // One empty line below the last line of text.
        double top = basislijn;
        if (top - zijde < MARGE) {
            writer.new_page();
            top = boven + GROOTTE;
        }
        draw_qr(writer, *code, QRectF(MARGE, top - zijde, zijde, zijde));
    }
    QString reden;
    if (!writer.save(pad, &reden)) return {false, reden};
    return {true, pad};
}
