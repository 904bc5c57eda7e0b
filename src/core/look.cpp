#include "core/look.h"

const QStringList& PALETTE_COLORS() {
    static const QStringList colors = {
        "#ffffff", "#f5f5f5", "#e0e0e0", "#bdbdbd", "#9e9e9e", "#757575", "#616161", "#424242", "#212121",
        "#000000", "#fff8e1", "#ffecb3", "#ffe082", "#ffd54f", "#ffca28", "#ffc107", "#ffb300", "#ffa000",
        "#ff8f00", "#ff6f00", "#f9f0d0", "#e8c76d", "#c9a84c", "#a8832d", "#7a6530", "#5c4a1e", "#3e3010",
        "#8d6e63", "#6d4c41", "#4e342e", "#e3f2fd", "#90caf9", "#42a5f5", "#1e88e5", "#1565c0", "#0d47a1",
        "#1a237e", "#b3e5fc", "#4fc3f7", "#0288d1", "#e8f5e9", "#a5d6a7", "#66bb6a", "#43a047", "#2e7d32",
        "#1b5e20", "#b9f6ca", "#69f0ae", "#00e676", "#00c853", "#ffebee", "#ef9a9a", "#ef5350", "#e53935",
        "#c62828", "#b71c1c", "#ff8a65", "#ff7043", "#f4511e", "#bf360c", "#f3e5f5", "#ce93d8", "#ab47bc",
        "#8e24aa", "#6a1b9a", "#4a148c", "#ea80fc", "#e040fb", "#d500f9", "#aa00ff", "#e0f7fa", "#80deea",
        "#26c6da", "#00acc1", "#00838f", "#006064", "#a7ffeb", "#64ffda", "#1de9b6", "#00bfa5",
    };
    return colors;
}
