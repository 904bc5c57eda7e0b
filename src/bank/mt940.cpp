#include "bank/mt940.h"

#include <QDate>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace {

struct Veld {
    QString tag;
    QStringList regels;
};

// A tag line ":NN:" or ":NNA:": the tag and where its text starts, or nothing.
std::optional<std::pair<QString, qsizetype>> tag_van(QStringView regel) {
    if (regel.size() < 4 || regel[0] != u':' || !regel[1].isDigit() || !regel[2].isDigit())
        return std::nullopt;
    qsizetype eind = 3;
    if (regel[3] >= u'A' && regel[3] <= u'Z') eind = 4;
    if (regel.size() <= eind || regel[eind] != u':') return std::nullopt;
    return std::pair{regel.mid(1, eind - 1).toString(), eind + 1};
}

// The tagged fields (":61:…" and their continuation lines), handed to `veld` one at a time as each
// ends, so a long file is never held as a list of lines; `veld` answers whether to go on. Lines before
// the first tag (a bank's file header), the block markers of a SWIFT envelope and a bank's own markers
// (":940:") are passed over.
void lees_velden(const QString& text, const std::function<bool(const Veld&)>& veld) {
    Veld open;
    bool is_open = false;
    const auto sluit = [&] {
        if (!is_open) return true;
        is_open = false;
        return veld(open);
    };
    const QStringView alles(text);
    qsizetype begin = 0;
    while (begin <= alles.size()) {
        qsizetype eind = begin;
        while (eind < alles.size() && alles[eind] != u'\r' && alles[eind] != u'\n')
            ++eind;
        const QStringView regel = alles.mid(begin, eind - begin);
        if (const auto tag = tag_van(regel)) {
            if (!sluit()) return;
            open = Veld{tag->first, {regel.mid(tag->second).toString()}};
            is_open = true;
        } else if (regel == u"-" || regel.startsWith(u"-}") || regel.startsWith(u'{') ||
                   regel.startsWith(u':')) {
            if (!sluit()) return;
        } else if (is_open) {
            open.regels << regel.toString();
        }
        if (eind >= alles.size()) break;
        begin = eind + (alles[eind] == u'\r' && eind + 1 < alles.size() && alles[eind + 1] == u'\n' ? 2 : 1);
    }
    sluit();
}

// YYMMDD as an ISO date; the text as it is when it is no date.
QString datum_jjmmdd(const QString& text) {
    const QDate d(2000 + text.left(2).toInt(), text.mid(2, 2).toInt(), text.mid(4, 2).toInt());
    return d.isValid() ? d.toString(Qt::ISODate) : text;
}

struct Saldo {
    std::optional<qint64> centen;
    QString datum;
    QString valuta;
};

// :60F: and :62F:: C or D, YYMMDD, currency, amount with a decimal comma.
Saldo lees_saldo(const QString& text) {
    static const QRegularExpression vorm(QStringLiteral("^([CD])([0-9]{6})([A-Z]{3})([0-9]+,[0-9]*)$"));
    const QRegularExpressionMatch m = vorm.match(text.trimmed());
    if (!m.hasMatch()) return {};
    std::optional<qint64> centen = lees_centen(m.captured(4), QLatin1Char(','));
    if (centen && m.captured(1) == QLatin1String("D")) *centen = -*centen;
    return {centen, datum_jjmmdd(m.captured(2)), m.captured(3)};
}

struct Post {
    std::optional<qint64> centen;
    QString datum;
    std::optional<QStringList> tekst; // the :86: that follows
};

// :61:: value date YYMMDD, optional entry date MMDD, C, D, RC or RD, an optional funds code, the
// amount; the rest (transaction type, references) is not needed.
Post lees_post(const QString& text) {
    static const QRegularExpression vorm(
        QStringLiteral("^([0-9]{6})([0-9]{4})?(RC|RD|C|D)([A-Z])?([0-9]+,[0-9]*)"));
    const QRegularExpressionMatch m = vorm.match(text.trimmed());
    if (!m.hasMatch()) return {};
    std::optional<qint64> centen = lees_centen(m.captured(5), QLatin1Char(','));
    // A reversed credit takes money off, a reversed debit puts it back.
    const QString teken = m.captured(3);
    if (centen && (teken == QLatin1String("D") || teken == QLatin1String("RC"))) *centen = -*centen;
    return {centen, datum_jjmmdd(m.captured(1)), std::nullopt};
}

// The subfield codes of a structured :86: text, in the SWIFT form and the Dutch banks' forms (ING,
// Rabobank, ABN AMRO); each ends the value before it.
const QRegularExpression& code_merk() {
    static const QRegularExpression merk(
        QStringLiteral("/(EREF|IREF|KREF|MARF|CSID|CNTP|REMI|PREF|CREF|SUM|ORDP|BENM|ULTC|ULTD|ULTB|PURP|"
                       "NAME|ADDR|ISDT|RTRN|IBAN|BIC|TRTP|SVCL|BUSP|EXCH|CHGS|OCMT|ORIG|ID)/"));
    return merk;
}

// The value of "/CODE/" in a structured :86: text, up to the next known code.
QString subveld(const QString& text, const QString& code) {
    const QString merk = QLatin1Char('/') + code + QLatin1Char('/');
    const qsizetype at = text.indexOf(merk);
    if (at < 0) return {};
    const qsizetype begin = at + merk.size();
    const QRegularExpressionMatch m = code_merk().match(text, begin);
    QString waarde = text.mid(begin, m.hasMatch() ? m.capturedStart() - begin : -1).trimmed();
    while (waarde.endsWith(QLatin1Char('/')))
        waarde.chop(1);
    return waarde.trimmed();
}

// Remittance information: free text ("USTD//…") or a structured reference ("STRD/…/reference").
QString betaalkenmerk(const QString& remi) {
    if (remi.startsWith(QLatin1String("USTD//"))) return remi.mid(6).trimmed();
    if (remi.startsWith(QLatin1String("STRD/"))) {
        const QStringList delen = remi.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return delen.isEmpty() ? QString() : delen.last().trimmed();
    }
    return remi;
}

// The counterparty: "/NAME/" (on its own or inside ORDP and BENM), else the third part of ING's
// "/CNTP/account/BIC/name/city/".
QString tegenpartij(const QString& text) {
    if (const QString naam = subveld(text, QStringLiteral("NAME")); !naam.isEmpty()) return naam;
    const QStringList cntp = subveld(text, QStringLiteral("CNTP")).split(QLatin1Char('/'));
    return cntp.size() > 2 ? cntp[2].trimmed() : QString();
}

QString omschrijving(const QStringList& regels) {
    // The banks cut a structured text at a fixed width, not between words.
    const QString aaneen = regels.join(QString());
    const QRegularExpressionMatch eerste = code_merk().match(aaneen);
    const QString vrij = regels.join(QLatin1Char(' ')).trimmed();
    // Structured: it opens with a code, or (a bank's text before it) names both party and remittance.
    const bool gestructureerd =
        (eerste.hasMatch() && aaneen.left(eerste.capturedStart()).trimmed().isEmpty()) ||
        (aaneen.contains(QLatin1String("/NAME/")) && aaneen.contains(QLatin1String("/REMI/")));
    if (!gestructureerd) return vrij;
    const QString gelezen =
        samengevoegd({tegenpartij(aaneen), betaalkenmerk(subveld(aaneen, QStringLiteral("REMI")))});
    return gelezen.isEmpty() ? vrij : gelezen;
}

} // namespace

BankInlezing lees_mt940(const QString& text) {
    BankInlezing uit;
    std::optional<Afschrift> afschrift;
    std::optional<Post> post;
    bool saldo_gezien = false;
    const auto sluit_post = [&] {
        if (!post) return;
        if (!post->centen || *post->centen == 0)
            ++uit.overgeslagen;
        else
            uit.regels.append({post->datum,
                               kort_omschrijving(omschrijving(post->tekst.value_or(QStringList()))),
                               double(*post->centen) / 100.0});
        post.reset();
    };
    const auto fout = [](const QString& reden) { return BankInlezing{{}, 0, reden, {}}; };

    std::optional<BankInlezing> geweigerd;
    const auto weiger = [&](const QString& reden) {
        geweigerd = fout(reden);
        return false;
    };
    lees_velden(text, [&](const Veld& v) {
        if (v.tag == QLatin1String("86") && post && !post->tekst) {
            post->tekst = v.regels;
            return true;
        }
        sluit_post();
        if (v.tag.startsWith(QLatin1String("60"))) {
            // A new opening balance while the last statement has no closing one: that one is cut off.
            if (afschrift) return weiger(afschrift->controle());
            const Saldo s = lees_saldo(v.regels.value(0));
            if (!s.valuta.isEmpty() && s.valuta != QLatin1String("EUR"))
                return weiger(niet_in_euro(s.valuta));
            afschrift = Afschrift{s.centen, std::nullopt, s.datum, 0};
            saldo_gezien = true;
        } else if (v.tag == QLatin1String("61")) {
            if (!afschrift)
                return weiger(
                    QStringLiteral("Het bestand is onvolledig: een boeking staat buiten een afschrift."));
            post = lees_post(v.regels.value(0));
            if (post->centen) afschrift->mutaties += *post->centen;
        } else if (v.tag.startsWith(QLatin1String("62"))) {
            if (!afschrift)
                return weiger(QStringLiteral("Het bestand is onvolledig: een eindsaldo zonder beginsaldo."));
            const Saldo s = lees_saldo(v.regels.value(0));
            if (!s.valuta.isEmpty() && s.valuta != QLatin1String("EUR"))
                return weiger(niet_in_euro(s.valuta));
            afschrift->eind = s.centen;
            if (!s.datum.isEmpty()) afschrift->datum = s.datum;
            if (const QString reden = afschrift->controle(); !reden.isEmpty()) return weiger(reden);
            afschrift.reset();
        }
        return true;
    });
    if (geweigerd) return *geweigerd;
    sluit_post();
    if (afschrift) return fout(afschrift->controle());
    if (!saldo_gezien) return fout(QStringLiteral("Dit is geen MT940-bankafschrift."));
    return uit;
}
