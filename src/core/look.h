#pragma once
#include <QStringList>

// Every colour of the program by name. Style sheets, painters and the invoice layout use these names,
// never a hex value of their own. They are macros so that a name joins the style-sheet text around it
// at compile time: "color: " LOOK_INK "; font-size: 13px;".

// The program's own neutrals, darkest first.
#define LOOK_INK "#1a1d26"
#define LOOK_TEXT "#2c2f3a"
#define LOOK_TEXT_GROUP "#3a3d4a"
#define LOOK_TEXT_SOFT "#4a5068"
#define LOOK_TEXT_MUTED "#8a90a8"
#define LOOK_TEXT_DISABLED "#b8bccb"
#define LOOK_TEXT_INACTIVE "#aab0c4"
#define LOOK_BORDER_STRONG "#c8ccd8"
#define LOOK_BORDER "#dde0e8"
#define LOOK_HOVER "#ebedf2"
#define LOOK_GRID "#f0f2f5"
#define LOOK_PAGE "#f2f4f7"
#define LOOK_FIELD "#f5f6f9"
#define LOOK_ROW_HEADING "#f8f9fb"
#define LOOK_PREVIEW_BG "#e8e8e8"
#define LOOK_WHITE "#ffffff"
#define LOOK_BLACK "#000000"
#define LOOK_NIGHT "#0d0f14"
#define LOOK_PANEL_DARK "#1e2433"

// The designer's dark properties panel.
#define LOOK_DARK_FIELD "#2a2d36"
#define LOOK_DARK_BORDER "#3a3e4a"
#define LOOK_DARK_TEXT "#e0e2ea"

// The gold of the brand, and its dark backgrounds.
#define LOOK_GOLD "#c9a84c"
#define LOOK_GOLD_DEEP "#a8832d"
#define LOOK_GOLD_TEXT "#b8922a"
#define LOOK_GOLD_LIGHT "#d4b45a"
#define LOOK_GOLD_BRIGHT "#e8c76d"
#define LOOK_GOLD_ON "#fff8ee"
#define LOOK_GOLD_NIGHT "#1a1200"
#define LOOK_GOLD_NIGHT_DEEP "#1a1000"

// Signs and buttons: green for positive or done, red for negative, amber for open or warning, blue and violet
// for actions; 50 is the lightest tint, 800 the darkest.
#define LOOK_GREEN_600 "#16a34a"
#define LOOK_GREEN_700 "#15803d"
#define LOOK_GREEN_400 "#4ade80"
#define LOOK_GREEN_300 "#86efac"
#define LOOK_GREEN_200 "#bbf7d0"
#define LOOK_GREEN_100 "#dcfce7"
#define LOOK_GREEN_50 "#f0fdf4"
#define LOOK_RED_600 "#dc2626"
#define LOOK_RED_700 "#b91c1c"
#define LOOK_RED_400 "#f87171"
#define LOOK_RED_300 "#fca5a5"
#define LOOK_RED_100 "#fee2e2"
#define LOOK_RED_50 "#fef2f2"
#define LOOK_RED_TINT "#fff0f0"
#define LOOK_AMBER_600 "#d97706"
#define LOOK_AMBER_700 "#b45309"
#define LOOK_AMBER_800 "#92400e"
#define LOOK_AMBER_400 "#fbbf24"
#define LOOK_AMBER_300 "#fcd34d"
#define LOOK_AMBER_100 "#fef3c7"
#define LOOK_AMBER_TINT "#fff8e1"
#define LOOK_BLUE_600 "#2563eb"
#define LOOK_BLUE_700 "#1d4ed8"
#define LOOK_BLUE_400 "#60a5fa"
#define LOOK_BLUE_300 "#93c5fd"
#define LOOK_BLUE_200 "#bfdbfe"
#define LOOK_BLUE_100 "#dbeafe"
#define LOOK_BLUE_50 "#eff6ff"
#define LOOK_BLUE_TINT "#eef3ff"
#define LOOK_BLUE_TINT_BORDER "#bcd0f7"
#define LOOK_BLUE_SELECTED "#dbe8fa"
#define LOOK_BLUE_SELECTED_BORDER "#bcd4f5"
#define LOOK_VIOLET_600 "#7c3aed"
#define LOOK_VIOLET_700 "#6d28d9"
#define LOOK_VIOLET_300 "#c4b5fd"
#define LOOK_VIOLET_100 "#ede9fe"
#define LOOK_SLATE_700 "#334155"
#define LOOK_SLATE_500 "#64748b"
#define LOOK_SLATE_400 "#94a3b8"
#define LOOK_SLATE_300 "#cbd5e1"
#define LOOK_SLATE_200 "#e2e8f0"
#define LOOK_SLATE_100 "#f1f5f9"
#define LOOK_EMERALD_800 "#065f46"
#define LOOK_EMERALD_200 "#a7f3d0"
#define LOOK_FOREST "#2d6a4f"

#define LOOK_YELLOW_100 "#fef9c3"
#define LOOK_YELLOW_800 "#854d0e"
#define LOOK_YELLOW_300 "#fde047"

#define LOOK_GREY_100 "#f5f5f5"

#define LOOK_AMBER_50 "#fffbeb"

#define LOOK_TEXT_FAINT "#e8eaf0"
#define LOOK_PRINT_ROW_ALT_REPORT "#f9fafb"
#define LOOK_PRINT_GREY "#808080"

// The printed invoice's defaults.
#define LOOK_PRINT_TEXT "#333333"
#define LOOK_PRINT_INK "#111111"
#define LOOK_PRINT_SOFT "#555555"
#define LOOK_PRINT_ROW_ALT "#f9f9f9"
#define LOOK_PRINT_LIGHT "#f0f0f0"

// See-through tints of the sign colours for badges and light buttons: the colour at 10-25 % over what lies
// beneath.
#define LOOK_GREEN_400_A10 "rgba(74,222,128,0.10)"
#define LOOK_GREEN_400_A12 "rgba(74,222,128,0.12)"
#define LOOK_GREEN_400_A20 "rgba(74,222,128,0.20)"
#define LOOK_AMBER_400_A12 "rgba(251,191,36,0.12)"
#define LOOK_AMBER_400_A20 "rgba(251,191,36,0.20)"
#define LOOK_RED_400_A12 "rgba(248,113,113,0.12)"
#define LOOK_RED_400_A20 "rgba(248,113,113,0.20)"
#define LOOK_MUTED_A12 "rgba(138,144,168,0.12)"
#define LOOK_MUTED_A20 "rgba(138,144,168,0.20)"
#define LOOK_BLUE_400_A12 "rgba(96,165,250,0.12)"
#define LOOK_BLUE_400_A25 "rgba(96,165,250,0.25)"
#define LOOK_VIOLET_400_A12 "rgba(167,139,250,0.12)"
#define LOOK_VIOLET_400_A25 "rgba(167,139,250,0.25)"

// Edges of the colour swatches.
#define LOOK_SWATCH_EDGE_LIGHT "#888"
#define LOOK_SWATCH_EDGE_DARK "#444"

// The eighty swatches of the designer's colour palette, ten to a row.
const QStringList& PALETTE_COLORS();
