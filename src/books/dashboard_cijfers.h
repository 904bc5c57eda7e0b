#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The figures of the dashboard, over every year unless said otherwise. Credit notes take part in none.
struct DashboardCijfers {
    int aantal_verkoop = 0;
    double s_net = 0, s_vat = 0; // sales invoices
    double p_net = 0, p_vat = 0; // purchase invoices
    double e_jaar = 0;           // expenses of the current year, as stored (VAT included)
    double winst = 0;            // s_net - p_net
    double btw_saldo = 0;        // s_vat - p_vat
    int te_laat = 0;             // open sales invoices 30 days old or older

    // The estimated bank balance: opening balance + received - paid purchases - expenses + bank lines.
    // Paid invoices that a bank line is linked to count through that line only.
    double beginsaldo = 0, ontvangen = 0, inkoop_betaald = 0, kosten = 0, bank = 0;
    bool heeft_bankregels = false;
    double banksaldo = 0;

    // Net sales of the target month and, with "Huidig", of this week (Monday to Sunday).
    int maand = 0; // 1..12
    int jaar = 0;
    double maand_som = 0;
    int maand_aantal = 0;
    std::optional<std::pair<double, int>> week; // sum and count

    struct Recent {
        QString nummer;
        QString klant; // "–" when not found
        double bruto = 0;
        QString status;
    };
    QList<Recent> recent; // the six sales invoices with the highest ids, highest first

    // While the small-business scheme applies today: the year's net turnover (sales less credit
    // notes) against its limit, and the warning from KOR_WAARSCHUWING on (empty when none).
    bool kor = false;
    double kor_omzet = 0;
    QString kor_waarschuwing;
    bool kor_overschreden = false;
};

// The small-business scheme's yearly turnover limit, and the turnover from which the dashboard warns.
inline constexpr double KOR_GRENS = 20000.0;
inline constexpr double KOR_WAARSCHUWING = 16000.0;
// The warning for a year's turnover while the scheme applies; empty below KOR_WAARSCHUWING.
QString kor_waarschuwing(double jaar_omzet, bool& overschreden);

// maand 0 is "Huidig" (today's month and week); 1..12 a month of the current year without a week.
DashboardCijfers bereken_dashboard(int maand, const QDate& vandaag);
