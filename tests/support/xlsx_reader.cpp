#include "support/xlsx_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

namespace {
// Text as Excel shows it: "_xHHHH_" in a stored string stands for the character HHHH.
QString ooxml_text(const QString& stored) {
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    for (auto it = escaped.globalMatch(stored); it.hasNext();) {
        const auto m = it.next();
        out += stored.mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        at = m.capturedEnd();
    }
    return out + stored.mid(at);
}
} // namespace

namespace {
QByteArray read_member(zip_t* z, const QString& name, bool* found) {
    *found = false;
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, n.constData(), 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f) return {};
    QByteArray data(qsizetype(st.size), '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) return {};
    *found = true;
    return data;
}

QString rgb(const QXmlStreamAttributes& a) {
    QString v = a.value("rgb").toString().toUpper();
    if (v.size() == 8) v = v.mid(2);
    if (v.isEmpty() && a.hasAttribute("theme")) v = "theme:" + a.value("theme").toString();
    if (v.isEmpty() && a.hasAttribute("indexed")) v = "indexed:" + a.value("indexed").toString();
    return v;
}

} // namespace

XlsxReader::XlsxReader(const QString& path) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) {
        error_ = QStringLiteral("cannot open %1 as a zip (libzip error %2)").arg(path).arg(err);
        return;
    }
    bool found = false;

    // Shared strings: the text of every <t> inside one <si>, joined (rich text runs included).
    const QByteArray sst = read_member(z, "xl/sharedStrings.xml", &found);
    if (found) {
        QXmlStreamReader x(sst);
        QString cur;
        bool in_si = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                in_si = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == u"t" && in_si) {
                cur += ooxml_text(x.readElementText());
            } else if (x.isEndElement() && x.name() == u"si") {
                shared_.append(cur);
                in_si = false;
            }
        }
    }

    const QByteArray styles = read_member(z, "xl/styles.xml", &found);
    if (found) {
        QXmlStreamReader x(styles);
        enum { None, Fonts, Fills, CellXfs } section = None;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == u"fonts")
                    section = Fonts;
                else if (n == u"fills")
                    section = Fills;
                else if (n == u"cellXfs")
                    section = CellXfs;
                else if (n == u"cellStyleXfs" || n == u"cellStyles" || n == u"dxfs")
                    section = None;
                else if (section == Fonts && n == u"font")
                    fonts_.append(XlsxStyle{});
                else if (section == Fonts && !fonts_.isEmpty()) {
                    XlsxStyle& f = fonts_.last();
                    if (n == u"b")
                        f.bold = x.attributes().value("val") != u"0";
                    else if (n == u"i")
                        f.italic = x.attributes().value("val") != u"0";
                    else if (n == u"sz")
                        f.font_size = x.attributes().value("val").toDouble();
                    else if (n == u"color")
                        f.font_color = rgb(x.attributes());
                } else if (section == Fills && n == u"fill")
                    fills_.append(XlsxStyle{});
                else if (section == Fills && !fills_.isEmpty()) {
                    XlsxStyle& f = fills_.last();
                    if (n == u"patternFill")
                        f.fill_pattern = x.attributes().value("patternType").toString();
                    else if (n == u"fgColor")
                        f.fill_color = rgb(x.attributes());
                } else if (section == CellXfs && n == u"xf")
                    xfs_.append(
                        {x.attributes().value("fontId").toInt(), x.attributes().value("fillId").toInt()});
            } else if (x.isEndElement()) {
                const auto n = x.name();
                if (n == u"fonts" || n == u"fills" || n == u"cellXfs") section = None;
            }
        }
    }

    // Sheets in workbook order, their parts found through the workbook's relationships.
    QHash<QString, QString> targets;
    const QByteArray rels = read_member(z, "xl/_rels/workbook.xml.rels", &found);
    {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship") {
                QString t = x.attributes().value("Target").toString();
                t = t.startsWith('/') ? t.mid(1) : "xl/" + t;
                targets.insert(x.attributes().value("Id").toString(), t);
            }
        }
    }
    const QByteArray wb = read_member(z, "xl/workbook.xml", &found);
    if (!found) {
        error_ = QStringLiteral("no xl/workbook.xml in %1").arg(path);
        zip_close(z);
        return;
    }
    QList<std::pair<QString, QString>> sheet_parts;
    {
        QXmlStreamReader x(wb);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                QString rid;
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id") rid = a.value().toString();
                sheet_parts.append({x.attributes().value("name").toString(), targets.value(rid)});
            }
        }
    }

    for (const auto& [name, part] : sheet_parts) {
        XlsxSheet sheet;
        sheet.name = name;
        const QByteArray data = read_member(z, part, &found);
        if (!found) {
            error_ = QStringLiteral("sheet part %1 missing").arg(part);
            break;
        }
        QXmlStreamReader x(data);
        QString ref;
        XlsxCell cell;
        bool in_cell = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == u"c") {
                    in_cell = true;
                    ref = x.attributes().value("r").toString();
                    cell =
                        XlsxCell{x.attributes().value("t").toString(), {}, x.attributes().value("s").toInt()};
                } else if (in_cell && n == u"v") {
                    cell.raw = x.readElementText();
                    if (cell.type == u"s") cell.raw = shared_.value(cell.raw.toInt());
                } else if (in_cell && n == u"t") {
                    cell.raw += ooxml_text(x.readElementText());
                } else if (n == u"mergeCell") {
                    sheet.merged.append(x.attributes().value("ref").toString());
                } else if (n == u"col") {
                    const int lo = x.attributes().value("min").toInt(),
                              hi = x.attributes().value("max").toInt();
                    for (int c = lo; c <= hi; ++c)
                        sheet.col_widths.insert(c - 1, x.attributes().value("width").toDouble());
                }
            } else if (x.isEndElement() && x.name() == u"c") {
                sheet.cells.insert(ref, cell);
                in_cell = false;
            }
        }
        if (x.hasError()) error_ = QStringLiteral("bad XML in %1: %2").arg(part, x.errorString());
        sheets_.append(sheet);
    }
    zip_close(z);
}

double XlsxSheet::col_width(int column) const {
    if (!col_widths.contains(column)) return 0;
    return std::round((col_widths.value(column) - 5.0 / 7.0) * 100) / 100;
}

QStringList XlsxReader::sheet_names() const {
    QStringList names;
    for (const XlsxSheet& s : sheets_)
        names << s.name;
    return names;
}

const XlsxSheet* XlsxReader::sheet(const QString& name) const {
    for (const XlsxSheet& s : sheets_)
        if (s.name == name) return &s;
    return nullptr;
}

const XlsxSheet* XlsxReader::sheet(int index) const {
    return index >= 0 && index < sheets_.size() ? &sheets_.at(index) : nullptr;
}

QVariant XlsxReader::value_of(const XlsxCell& cell) {
    if (cell.raw.isEmpty() && cell.type != u"s" && cell.type != u"str" && cell.type != u"inlineStr")
        return {};
    if (cell.type.isEmpty() || cell.type == u"n") return cell.raw.toDouble();
    return cell.raw;
}

QVariant XlsxReader::value(const QString& ref, int sheet_index) const {
    const XlsxSheet* s = sheet(sheet_index);
    if (!s || !s->cells.contains(ref)) return {};
    return value_of(s->cells.value(ref));
}

QString XlsxReader::text(const QString& ref, int sheet_index) const {
    return value(ref, sheet_index).toString();
}
double XlsxReader::number(const QString& ref, int sheet_index) const {
    return value(ref, sheet_index).toDouble();
}

bool XlsxReader::has(const QString& ref, int sheet_index) const {
    const XlsxSheet* s = sheet(sheet_index);
    return s && s->cells.contains(ref);
}

QMap<QString, QString> XlsxReader::stored_texts(int sheet_index) const {
    QMap<QString, QString> out;
    if (const XlsxSheet* s = sheet(sheet_index))
        for (auto it = s->cells.cbegin(); it != s->cells.cend(); ++it)
            if (value_of(it.value()).isValid()) out.insert(it.key(), it.value().raw);
    return out;
}

XlsxStyle XlsxReader::style_at(int style_index) const {
    XlsxStyle st;
    if (style_index < 0 || style_index >= xfs_.size()) return st;
    const auto [font, fill] = xfs_.at(style_index);
    if (font >= 0 && font < fonts_.size()) {
        const XlsxStyle& f = fonts_.at(font);
        st.bold = f.bold;
        st.italic = f.italic;
        st.font_size = f.font_size;
        st.font_color = f.font_color;
    }
    if (fill >= 0 && fill < fills_.size()) {
        st.fill_pattern = fills_.at(fill).fill_pattern;
        st.fill_color = fills_.at(fill).fill_color;
    }
    return st;
}

XlsxStyle XlsxReader::style(const QString& ref, int sheet_index) const {
    const XlsxSheet* s = sheet(sheet_index);
    return style_at(s && s->cells.contains(ref) ? s->cells.value(ref).style : 0);
}
