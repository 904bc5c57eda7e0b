#include "bank/bank_csv.h"

#include "core/csv.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// One record by its header names (trimmed, lower case), each field trimmed.
class Velden {
public:
    Velden(const QStringList& koppen, const QStringList& record) {
        for (qsizetype i = 0; i < koppen.size(); ++i)
            velden_.insert(koppen[i], record[i].trimmed());
    }
    bool heeft(const QString& kop) const { return velden_.contains(kop); }
    QString veld(const QString& kop) const { return velden_.value(kop); }
    // The first of these that is not empty.
    QString eerste_gevuld(const QStringList& koppen) const {
        for (const QString& k : koppen)
            if (!veld(k).isEmpty()) return veld(k);
        return {};
    }
    // The first of these columns the file has, even when it is empty here.
    QString eerste_aanwezig(const QStringList& koppen) const {
        for (const QString& k : koppen)
            if (heeft(k)) return veld(k);
        return {};
    }

private:
    QHash<QString, QString> velden_;
};

struct Gelezen {
    QString datum;
    QString omschrijving;
    std::optional<double> bedrag;
};

// An optional amount column: empty counts as 0, anything else must read.
std::optional<qint64> centen_of_nul(const QString& text) {
    if (text.isEmpty()) return 0;
    const std::optional<double> v = lees_bedrag(text);
    if (!v) return std::nullopt;
    return centen(*v);
}

std::optional<double> verschil(const QString& plus, const QString& min) {
    const std::optional<qint64> p = centen_of_nul(plus), m = centen_of_nul(min);
    if (!p || !m) return std::nullopt;
    return double(*p - *m) / 100.0;
}

// ING's export in Dutch, and the same columns under their English names.
Gelezen lees_ing(const Velden& v) {
    const auto kolom = [&](const char* nl, const char* en) {
        return v.heeft(nl) || !v.heeft(en) ? QString::fromLatin1(nl) : QString::fromLatin1(en);
    };
    Gelezen g;
    g.datum = v.veld(kolom("datum", "date"));
    // The bank puts the payer's name in one column and the reference (the invoice number) in another.
    g.omschrijving = samengevoegd({v.eerste_gevuld({kolom("naam / omschrijving", "name / description"),
                                                    kolom("omschrijving", "description")}),
                                   v.veld(kolom("mededelingen", "notifications"))});
    const QString richting_kolom = kolom("af bij", "debit/credit");
    const QString bedrag_kolom = kolom("bedrag (eur)", "amount (eur)");
    if (v.heeft(richting_kolom) && v.heeft(bedrag_kolom)) {
        const std::optional<double> bedrag = lees_bedrag(v.veld(bedrag_kolom));
        const QString richting = v.veld(richting_kolom).toLower();
        if (bedrag && (richting == QLatin1String("bij") || richting == QLatin1String("credit")))
            g.bedrag = *bedrag;
        else if (bedrag && (richting == QLatin1String("af") || richting == QLatin1String("debit")))
            g.bedrag = -*bedrag;
    } else {
        g.bedrag =
            verschil(v.veld(kolom("bij (eur)", "credit (eur)")), v.veld(kolom("af (eur)", "debit (eur)")));
    }
    return g;
}

Gelezen lees_rabobank(const Velden& v) {
    Gelezen g;
    g.datum = v.veld("datum");
    if (v.heeft("naam tegenpartij") || v.heeft("omschrijving-1"))
        g.omschrijving = samengevoegd({v.veld("naam tegenpartij"), v.veld("omschrijving-1"),
                                       v.veld("omschrijving-2"), v.veld("omschrijving-3")});
    else
        g.omschrijving = v.eerste_gevuld({"omschrijving", "naam"});
    if (v.heeft("bedrag")) g.bedrag = lees_bedrag(v.veld("bedrag"));
    return g;
}

Gelezen lees_abn_amro(const Velden& v) {
    Gelezen g;
    g.datum = v.eerste_gevuld({"transactiedatum", "datum"});
    g.omschrijving = v.veld("omschrijving");
    const QString bedrag = v.eerste_gevuld({"bedrag", "transactiebedrag"});
    if (!bedrag.isEmpty()) g.bedrag = lees_bedrag(bedrag);
    return g;
}

Gelezen lees_generiek(const Velden& v) {
    Gelezen g;
    g.datum = v.eerste_aanwezig({"datum", "date"});
    g.omschrijving = v.eerste_aanwezig({"omschrijving", "description", "naam", "name", "memo"});
    for (const char* kop : {"bedrag", "amount"})
        if (v.heeft(kop))
            if (const std::optional<double> b = lees_bedrag(v.veld(kop))) {
                g.bedrag = b;
                return g;
            }
    // Separate debit and credit columns; a running balance is never a movement.
    if (v.heeft("debet") || v.heeft("credit")) g.bedrag = verschil(v.veld("credit"), v.veld("debet"));
    return g;
}

void neem_op(BankInlezing& uit, const Gelezen& g) {
    if (g.datum.isEmpty() || !g.bedrag || centen(*g.bedrag) == 0) {
        ++uit.overgeslagen;
        return;
    }
    uit.regels.append({bank_datum(g.datum), kort_omschrijving(g.omschrijving), *g.bedrag});
}

QString veldental_fout(qsizetype regel, qsizetype velden, qsizetype verwacht, bool kopregel) {
    return QStringLiteral("Regel %1 heeft %2 velden, %3 %4.")
        .arg(regel)
        .arg(velden)
        .arg(kopregel ? QStringLiteral("de kopregel heeft er") : QStringLiteral("verwacht werden er"))
        .arg(verwacht);
}

// ABN AMRO's TAB export has no header: account, currency, date, opening and closing balance, value
// date, amount, description (padded in chunks of 32 characters).
constexpr int ABN_TAB_VELDEN = 8;

bool is_abn_tab(const QStringList& eerste) {
    static const QRegularExpression acht_cijfers(QStringLiteral("^[0-9]{8}$"));
    return eerste.size() >= 3 && acht_cijfers.match(eerste.at(2).trimmed()).hasMatch();
}

// A record of separators only (";;;;" below a spreadsheet's table) says nothing; it is passed over like
// a blank line, without counting as skipped.
bool alleen_leeg(const QStringList& record) {
    for (const QString& veld : record)
        if (!veld.trimmed().isEmpty()) return false;
    return true;
}

} // namespace

QChar bank_scheidingsteken(const QString& text) {
    const qsizetype einde = text.indexOf(QLatin1Char('\n'));
    if (QStringView(text).left(einde < 0 ? text.size() : einde).contains(QLatin1Char('\t')))
        return QLatin1Char('\t');
    const QStringView begin = QStringView(text).left(2048);
    return begin.count(QLatin1Char(';')) > begin.count(QLatin1Char(',')) ? QLatin1Char(';')
                                                                         : QLatin1Char(',');
}

BankInlezing lees_bank_csv(const QString& text, const QString& layout) {
    Gelezen (*lees)(const Velden&) = lees_generiek;
    if (layout == QLatin1String("ING"))
        lees = lees_ing;
    else if (layout == QLatin1String("Rabobank"))
        lees = lees_rabobank;
    else if (layout == QLatin1String("ABN AMRO"))
        lees = lees_abn_amro;

    // Record by record: a file of millions of records never lives in memory as records.
    BankInlezing uit;
    QStringList koppen;
    bool abn_tab = false;
    qsizetype nummer = 0;
    const auto record = [&](const QStringList& r) {
        ++nummer;
        if (nummer == 1) {
            abn_tab = layout == QLatin1String("ABN AMRO") && is_abn_tab(r);
            if (!abn_tab) {
                for (const QString& k : r)
                    koppen << k.trimmed().toLower();
                return true;
            }
        }
        if (alleen_leeg(r)) return true;
        const qsizetype verwacht = abn_tab ? ABN_TAB_VELDEN : koppen.size();
        if (r.size() != verwacht) {
            uit.fout = veldental_fout(nummer, r.size(), verwacht, !abn_tab);
            return false;
        }
        if (abn_tab)
            neem_op(uit, {r[2].trimmed(), r[7].simplified(), lees_bedrag(r[6])});
        else
            neem_op(uit, lees(Velden(koppen, r)));
        return true;
    };
    try {
        read_csv_records(text, bank_scheidingsteken(text), record);
    } catch (const CsvError& e) {
        return {{}, 0, e.text(), {}};
    }
    if (!uit.fout.isEmpty()) return {{}, 0, uit.fout, {}};
    return uit;
}
