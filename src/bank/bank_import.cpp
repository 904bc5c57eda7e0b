#include "bank/bank_import.h"

#include "bank/bank_csv.h"
#include "bank/camt053.h"
#include "bank/mt940.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

const QStringList& BANK_LAYOUTS() {
    static const QStringList layouts{"ING", "Rabobank",     "ABN AMRO", "Triodos",
                                     "SNS", "Generiek CSV", CAMT053,    MT940};
    return layouts;
}

namespace {

// Windows-1252 where it differs from Latin-1; the five unassigned bytes stay as they are.
constexpr char16_t CP1252_80_9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString windows_1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = b >= 0x80 && b <= 0x9F ? QChar(CP1252_80_9F[b - 0x80]) : QChar(b);
    }
    return out;
}

constexpr qint64 MAX_BANKBESTAND = 100 * 1024 * 1024; // years of statements of a busy account

BankInlezing fout(const QString& text) {
    return {{}, 0, text, {}};
}

// A text file made elsewhere: valid UTF-8 as UTF-8 (a leading byte-order mark dropped), anything else
// as Windows-1252, as Dutch banks still write. Nothing when it holds NUL or other control bytes: then
// it is no text file at all (UTF-16, a spreadsheet, a PDF).
std::optional<QString> lees_tekst(QByteArrayView bytes) {
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    for (const char c : body) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    return windows_1252(body);
}

} // namespace

BankInlezing lees_bankbestand(const QString& pad, const QString& layout) {
    const QString naam = QFileInfo(pad).fileName();
    QFile file(pad);
    if (!file.open(QIODevice::ReadOnly))
        return fout(QStringLiteral("Het bestand %1 kan niet worden geopend.").arg(naam));
    if (file.size() > MAX_BANKBESTAND)
        return fout(QStringLiteral("Het bestand %1 is groter dan %2 MB; zo groot is geen bankafschrift.")
                        .arg(naam)
                        .arg(MAX_BANKBESTAND / (1024 * 1024)));

    BankInlezing uit;
    if (layout == CAMT053) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fout(QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(naam));
        uit = lees_camt053(bytes);
    } else {
        std::optional<QString> text;
        {
            // The bytes go as soon as they are text: the reading then needs the text and little more.
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return fout(QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(naam));
            text = lees_tekst(bytes);
        }
        if (!text)
            return fout(layout == MT940 ? QStringLiteral("Dit is geen leesbaar MT940-bestand.")
                                        : QStringLiteral("Dit is geen leesbaar CSV- of TAB-bestand."));
        uit = layout == MT940 ? lees_mt940(*text) : lees_bank_csv(*text, layout);
    }
    if (!uit.fout.isEmpty()) return fout(uit.fout); // nothing of a file that failed part-way
    if (!uit.regels.isEmpty()) return uit;
    if (!uit.andere_valuta.isEmpty()) return fout(niet_in_euro(uit.andere_valuta.first().valuta));
    if (uit.overgeslagen == 0) return fout(QStringLiteral("Het bestand bevat geen bankregels."));
    return fout(
        QStringLiteral("Geen enkele regel kon worden gelezen als bankafschrift van %1. Controleer of de "
                       "juiste bank is gekozen.")
            .arg(layout));
}

QString import_status(int opgeslagen, const BankInlezing& gelezen) {
    QString status = QStringLiteral("✓ %1 regels geïmporteerd").arg(opgeslagen);
    int in_valuta = 0;
    QStringList afschriften;
    for (const AfschriftInValuta& a : gelezen.andere_valuta) {
        in_valuta += a.regels;
        afschriften << (a.rekening.isEmpty()
                            ? QStringLiteral("een afschrift in %1").arg(a.valuta)
                            : QStringLiteral("het afschrift van %1 in %2").arg(a.rekening, a.valuta));
    }
    const int onleesbaar = gelezen.overgeslagen - in_valuta;
    if (onleesbaar > 0)
        status += QStringLiteral(", %1 overgeslagen (bedrag of datum onleesbaar)").arg(onleesbaar);
    if (!afschriften.isEmpty())
        status += QStringLiteral(", %1 overgeslagen in %2 (alleen afschriften in euro worden ingelezen)")
                      .arg(in_valuta)
                      .arg(afschriften.join(QStringLiteral(" en ")));
    return status + QLatin1Char('.');
}
