#pragma once
#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// The invoice layout: an ordered list of blocks in millimetres (top-left origin), painted first to
// last. A block is kept as a JSON object so that its keys keep their order and a block from the file
// keeps any extra keys it carries.
using LayoutBlock = nlohmann::ordered_json;
using Layout = std::vector<LayoutBlock>;

inline constexpr const char* LAYOUT_FILE = "factuur_layout.json"; // relative to the working directory
inline constexpr double A4_W_MM = 210;
inline constexpr double A4_H_MM = 297;
inline constexpr double SCALE = 2.2; // designer canvas pixels per millimetre

// The payment QR code's block (EPC credit transfer), drawn on the invoice's last page.
inline constexpr const char* QR_BLOCK = "qr";

// The eleven built-in blocks. Never edit this list: take a copy (load_layout does).
const Layout& DEFAULT_BLOCKS();
// Placeholder text the designer shows per `content` key; lines separated by "\n".
const QMap<QString, QString>& CONTENT_LABELS();

// The saved layout, or a fresh copy of the defaults when the file is missing, unreadable, not JSON,
// or not an array of objects that each carry a text `id` and numeric `x`, `y`, `w`, `h`. A saved layout
// without the QR block gets the default one added at the end, hidden.
Layout load_layout();
// The layout a file's bytes hold, or nothing with the Dutch reason in `fout`: not JSON, not that shape,
// or nested deeper or with more keys than lees_json allows (core/json_lezen.h).
std::optional<Layout> lees_layout(const QByteArray& bytes, QString* fout = nullptr);
// Replaces the layout file (two-space indent, ASCII only) through a temporary file and a rename, so
// a failed write leaves the old file. Throws std::runtime_error with a Dutch reason on failure.
void save_layout(const Layout& blocks);

// The layout as it is drawn: every block kept whole on the page with a usable size, then moved in, and its
// font size between MIN_FONT_SIZE and MAX_FONT_SIZE points. A width or height that is no size at all (zero,
// negative, not a number) becomes the block's default one; any other is held between the designer's
// smallest (MIN_BLOCK_W_MM × MIN_BLOCK_H_MM) and the page. A position that is no finite number counts as
// 0, a font size as the smallest. The file itself is never changed by this.
inline constexpr double MIN_FONT_SIZE = 4;
inline constexpr double MAX_FONT_SIZE = 96;
inline constexpr double MIN_BLOCK_W_MM = 5;
inline constexpr double MIN_BLOCK_H_MM = 3;
Layout layout_binnen_pagina(Layout layout);

int mm2px(double mm);    // whole canvas pixels, truncated toward zero; kept within a few pages' width
double px2mm(double px); // not rounded

// Field access with a reader's own fallback for a missing key or a value of another JSON type.
QString block_text(const LayoutBlock& b, const char* key, const QString& fallback = {});
double block_number(const LayoutBlock& b, const char* key, double fallback = 0);
bool block_flag(const LayoutBlock& b, const char* key, bool fallback);
bool block_has(const LayoutBlock& b, const char* key);
LayoutBlock* find_block(Layout& layout, const QString& id);
const LayoutBlock* find_block(const Layout& layout, const QString& id);

// The designer's quick colours: `kleur` as `key` of block `id`. The header and footer bars always share
// their colour, and a table header's text turns near-black or near-white against its new fill. False when
// the layout has no such block.
bool zet_hoofdkleur(Layout& layout, const QString& id, const char* key, const QColor& kleur);
// One accent for the whole page, as the three quick colours would set it: the header and footer bars, the
// table header and the totals accent.
void zet_accentkleur(Layout& layout, const QColor& kleur);

// A layout colour text as RGB: fewer than 4 characters or anything unparsable gives black;
// a three-digit form expands each digit to a pair (abc to aabbcc); the first three hex pairs are used.
QColor layout_colour(const QString& text);
// 0.299·r + 0.587·g + 0.114·b on the 0-255 scale; light when above 128.
double luminance(const QColor& c);
bool is_light(const QColor& c);
// The block's own `bg`, or else the `bg` of the nearest visible block beneath it that strictly
// overlaps it; nothing when neither has a fill.
std::optional<QColor> effective_background(const Layout& layout, std::size_t index);
// The colour for text whose `fg` is empty: near-black on a light or absent background, near-white
// on a dark one.
QColor auto_text_colour(const Layout& layout, std::size_t index);
