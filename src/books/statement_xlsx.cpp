#include "books/statement_xlsx.h"

#include "core/c_numeric_locale.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// The workbook is written beside its target and then put in place, so a failed write keeps
// the file that was there.
QString deel_pad(const QString& path) {
    return path + QStringLiteral(".part");
}
} // namespace

lxw_workbook* werkmap_nieuw(const QString& path, QString& error) {
    const QByteArray file = QFile::encodeName(deel_pad(path));
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) error = QStringLiteral("Het Excel-bestand kan niet worden aangemaakt: %1").arg(path);
    return wb;
}

std::pair<bool, QString> werkmap_sluiten(lxw_workbook* wb, const QString& path) {
    lxw_error err;
    {
        // The sheets are written here, numbers through printf: never with a decimal comma.
        CNumericLocale c_numbers;
        err = workbook_close(wb);
    }
    const QString deel = deel_pad(path);
    if (err != LXW_NO_ERROR) {
        QFile::remove(deel);
        return {false, QStringLiteral("Het Excel-bestand kan niet worden geschreven: %1 (%2)")
                           .arg(path, QString::fromUtf8(lxw_strerror(err)))};
    }
    if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(deel, path)) {
        QFile::remove(deel);
        return {false, QStringLiteral("Het Excel-bestand kan niet worden geschreven: %1").arg(path)};
    }
    return {true, path};
}

lxw_format* titel_format(lxw_workbook* wb, double size, std::uint32_t fill) {
    lxw_format* f = workbook_add_format(wb);
    format_set_bold(f);
    format_set_font_size(f, size);
    format_set_font_color(f, 0xFFFFFF);
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, fill);
    return f;
}

lxw_format* onderschrift_format(lxw_workbook* wb) {
    lxw_format* f = workbook_add_format(wb);
    format_set_italic(f);
    format_set_font_color(f, 0x666666);
    return f;
}

void schrijf_tekst(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format) {
    // Excel reads "_xHHHH_" as one escaped character (libxlsxwriter writes control characters so); typed
    // text of that form gets its underscore escaped, so it reads back as typed.
    static const QRegularExpression escape_like(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString t = QString(text).replace(escape_like, QStringLiteral("_x005F_\\1"));
    // A cell holds at most 32767 characters; libxlsxwriter would leave a longer text out altogether.
    const QList<uint> points = t.toUcs4();
    constexpr qsizetype cell_max = 32767;
    if (points.size() > cell_max)
        t = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), cell_max);
    worksheet_write_string(ws, row, col, t.toUtf8().constData(), format);
}
