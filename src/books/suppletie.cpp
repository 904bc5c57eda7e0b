#include "books/suppletie.h"

#include "books/statement_xlsx.h"
#include "core/dates.h"
#include "core/money.h"
#include "documents/pdf_flow.h"

#include <QDateTime>
#include <cstdlib>

CorrectieWijze correctie_wijze(double netto_verschil) {
    const long long c = std::llabs(in_centen(netto_verschil));
    if (c == 0) return CorrectieWijze::Geen;
    return c <= SUPPLETIE_GRENS_CENTEN ? CorrectieWijze::VolgendeAangifte : CorrectieWijze::Suppletie;
}

Suppletie bereken_suppletie(const IngediendeAangifte& ingediend, const BtwVakken& nu, const QDate& ontdekt) {
    Suppletie s;
    s.periode = ingediend.periode;
    s.ingediend_op = ingediend.ingediend_op;
    s.ontdekt = ontdekt;
    s.uiterlijk = ontdekt.addDays(8 * 7);
    const AangifteVergelijking v = vergelijk(ingediend.vakken, nu);
    s.netto_verschil = v.te_betalen_verschil;
    s.wijze = v.gewijzigd ? correctie_wijze(v.te_betalen_verschil) : CorrectieWijze::Geen;
    QStringList codes = ingediend.vakken.keys();
    for (const QString& c : nu.keys())
        if (!codes.contains(c)) codes.append(c);
    std::sort(codes.begin(), codes.end());
    for (const QString& c : codes) {
        const BtwVak a = ingediend.vakken.value(c);
        const BtwVak b = nu.value(c);
        s.vakken.append({c, a, b, {b.grondslag - a.grondslag, b.btw - a.btw}});
    }
    return s;
}

namespace {
bool is_ingediend(const QList<IngediendeAangifte>& lijst, const BtwPeriode& p) {
    for (const IngediendeAangifte& a : lijst)
        if (a.van <= p.tot && a.tot >= p.van) return true;
    return false;
}

BtwPeriode periode_van(const IngediendeAangifte& a) {
    const QDate van = parse_iso_datum(a.van);
    const QDate tot = parse_iso_datum(a.tot);
    if (van.month() == 1 && van.day() == 1 && tot.month() == 12 && tot.day() == 31)
        return btw_periode(van.year(), 0);
    return btw_periode(van.year(), (van.month() - 1) / 3 + 1);
}

BtwPeriode na(const BtwPeriode& p) {
    if (p.kwartaal == 0) return btw_periode(p.jaar + 1, 0);
    return p.kwartaal == 4 ? btw_periode(p.jaar + 1, 1) : btw_periode(p.jaar, p.kwartaal + 1);
}
} // namespace

BtwPeriode volgende_open_periode(const BtwPeriode& vanaf) {
    const QList<IngediendeAangifte> lijst = ingediende_aangiften();
    BtwPeriode p = na(vanaf);
    for (int i = 0; i < 400 && is_ingediend(lijst, p); ++i)
        p = na(p);
    return p;
}

QList<MeegenomenCorrectie> meegenomen_correcties(const BtwPeriode& periode) {
    QList<MeegenomenCorrectie> out;
    const QList<IngediendeAangifte> lijst = ingediende_aangiften();
    for (const IngediendeAangifte& a : lijst) {
        if (a.tot >= periode.van) continue;
        const BtwPeriode p = periode_van(a);
        const AangifteVergelijking v = vergelijk(a.vakken, aangifte_vakken(bereken_btw_aangifte(p)));
        if (!v.gewijzigd || correctie_wijze(v.te_betalen_verschil) != CorrectieWijze::VolgendeAangifte)
            continue;
        BtwPeriode volgende = na(p);
        for (int i = 0; i < 400 && is_ingediend(lijst, volgende); ++i)
            volgende = na(volgende);
        if (volgende.van != periode.van || volgende.tot != periode.tot) continue;
        out.append(
            {QStringLiteral("Correctie %1").arg(a.periode), a.periode, v.te_betalen_verschil, v.vakken});
    }
    return out;
}

namespace {
QString regel_tekst(const Suppletie& s) {
    return QStringLiteral(
               "Ontdekt op %1: de suppletie moet uiterlijk %2 zijn ingediend (binnen acht weken na "
               "ontdekking). Vul op het formulier de gecorrigeerde totalen in, niet het verschil.")
        .arg(toon_datum(iso_datum(s.ontdekt)), toon_datum(iso_datum(s.uiterlijk)));
}
} // namespace

std::pair<bool, QString> export_suppletie_pdf(const Suppletie& s, const QString& path) {
    QList<pdf::FlowItem> items;
    items.append(
        pdf::FlowItem::text(QStringLiteral("Periode %1, ingediend op %2. Netto verschil: %3.")
                                .arg(s.periode, toon_datum(s.ingediend_op), fmt_eur(s.netto_verschil))));
    items.append(pdf::FlowItem::text(regel_tekst(s)));
    QList<QStringList> rijen = {{QStringLiteral("Vak"), QStringLiteral("Omschrijving"),
                                 QStringLiteral("Ingediend"), QStringLiteral("Gecorrigeerd"),
                                 QStringLiteral("Verschil")}};
    for (const SuppletieVak& v : s.vakken) {
        if (v.code.startsWith(QLatin1Char('1')))
            rijen.append({v.code + QStringLiteral(" omzet"), vak_naam(v.code), fmt_eur(v.ingediend.grondslag),
                          fmt_eur(v.gecorrigeerd.grondslag), fmt_eur(v.verschil.grondslag)});
        rijen.append({v.code + QStringLiteral(" btw"), vak_naam(v.code), fmt_eur(v.ingediend.btw),
                      fmt_eur(v.gecorrigeerd.btw), fmt_eur(v.verschil.btw)});
    }
    items.append(pdf::FlowItem::rows(rijen));
    return pdf::write_report_pdf(path, QStringLiteral("Suppletie omzetbelasting ") + s.periode, items,
                                 QDateTime::currentDateTime());
}

std::pair<bool, QString> export_suppletie_xlsx(const Suppletie& s, const QString& path) {
    QString error;
    lxw_workbook* wb = werkmap_nieuw(path, error);
    if (!wb) return {false, error};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Suppletie");
    lxw_format* vet = workbook_add_format(wb);
    format_set_bold(vet);
    lxw_format* geld = workbook_add_format(wb);
    format_set_num_format(geld, "#,##0.00");
    worksheet_set_column(ws, 0, 0, 10, nullptr);
    worksheet_set_column(ws, 1, 1, 50, nullptr);
    worksheet_set_column(ws, 2, 5, 16, nullptr);
    const auto txt = [&](lxw_row_t r, lxw_col_t c, const QString& t, lxw_format* f = nullptr) {
        worksheet_write_string(ws, r, c, t.toUtf8().constData(), f);
    };
    txt(0, 0, QStringLiteral("Suppletie omzetbelasting ") + s.periode, vet);
    txt(1, 0, regel_tekst(s));
    const char* koppen[] = {"Vak", "Omschrijving", "Ingediend", "Gecorrigeerd", "Verschil", "Soort"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(ws, 3, lxw_col_t(c), koppen[c], vet);
    lxw_row_t r = 4;
    const auto rij = [&](const SuppletieVak& v, bool grondslag) {
        txt(r, 0, v.code);
        txt(r, 1, vak_naam(v.code));
        worksheet_write_number(ws, r, 2, rond_centen(grondslag ? v.ingediend.grondslag : v.ingediend.btw),
                               geld);
        worksheet_write_number(ws, r, 3,
                               rond_centen(grondslag ? v.gecorrigeerd.grondslag : v.gecorrigeerd.btw), geld);
        worksheet_write_number(ws, r, 4, rond_centen(grondslag ? v.verschil.grondslag : v.verschil.btw),
                               geld);
        txt(r, 5, grondslag ? QStringLiteral("omzet") : QStringLiteral("btw"));
        ++r;
    };
    for (const SuppletieVak& v : s.vakken) {
        if (v.code.startsWith(QLatin1Char('1'))) rij(v, true);
        rij(v, false);
    }
    txt(r + 1, 0, QStringLiteral("Netto verschil"), vet);
    worksheet_write_number(ws, r + 1, 4, rond_centen(s.netto_verschil), geld);
    return werkmap_sluiten(wb, path);
}
