#include "bank/camt053.h"

#include <QHash>
#include <QXmlStreamReader>
#include <optional>
#include <zip.h>

namespace {

const QString CAMT053_NS = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.");
constexpr qint64 MAX_MEMBER = 64 * 1024 * 1024;     // a month of statements is a few megabytes
constexpr qint64 MAX_UITGEPAKT = 256 * 1024 * 1024; // all members of one ZIP together
constexpr int MAX_DIEPTE = 100;                     // a statement nests about ten deep

// The elements read, by their path below the document element.
enum class Veld {
    SaldoSoort,
    SaldoBedrag,
    SaldoTeken,
    SaldoDatum,
    Bedrag,
    Teken,
    Storno,
    Boekdatum,
    Valutadatum,
    Extra,
    Debiteur,
    Crediteur,
    Tekst,
    Kenmerk,
    Rekening,
    RekeningValuta,
};

enum class Soort { Anders, Afschrift, Saldo, Post };

// The paths read, as a tree of element names: each element costs one lookup among its parent's
// children, whatever its depth, and everything below an element that is not in the tree is passed over.
struct Knoop {
    QHash<QString, int> kinderen;
    Soort soort = Soort::Anders;
    std::optional<Veld> veld;
};

class Paden {
public:
    Paden() {
        knopen_.append(Knoop{}); // the document element
        const QString stmt = QStringLiteral("BkToCstmrStmt/Stmt");
        const QString bal = stmt + QStringLiteral("/Bal");
        const QString ntry = stmt + QStringLiteral("/Ntry");
        const QString tx = ntry + QStringLiteral("/NtryDtls/TxDtls");
        knopen_[voeg_toe(stmt)].soort = Soort::Afschrift;
        knopen_[voeg_toe(bal)].soort = Soort::Saldo;
        knopen_[voeg_toe(ntry)].soort = Soort::Post;
        const std::pair<QString, Veld> velden[] = {
            {stmt + "/Acct/Id/IBAN", Veld::Rekening},
            {stmt + "/Acct/Ccy", Veld::RekeningValuta},
            {bal + "/Tp/CdOrPrtry/Cd", Veld::SaldoSoort},
            {bal + "/Amt", Veld::SaldoBedrag},
            {bal + "/CdtDbtInd", Veld::SaldoTeken},
            {bal + "/Dt/Dt", Veld::SaldoDatum},
            {bal + "/Dt/DtTm", Veld::SaldoDatum},
            {ntry + "/Amt", Veld::Bedrag},
            {ntry + "/CdtDbtInd", Veld::Teken},
            {ntry + "/RvslInd", Veld::Storno},
            {ntry + "/BookgDt/Dt", Veld::Boekdatum},
            {ntry + "/BookgDt/DtTm", Veld::Boekdatum},
            {ntry + "/ValDt/Dt", Veld::Valutadatum},
            {ntry + "/ValDt/DtTm", Veld::Valutadatum},
            {ntry + "/AddtlNtryInf", Veld::Extra},
            // Names sit directly under the party up to version 7, under Pty from version 8 on.
            {tx + "/RltdPties/Dbtr/Nm", Veld::Debiteur},
            {tx + "/RltdPties/Dbtr/Pty/Nm", Veld::Debiteur},
            {tx + "/RltdPties/Cdtr/Nm", Veld::Crediteur},
            {tx + "/RltdPties/Cdtr/Pty/Nm", Veld::Crediteur},
            {tx + "/RmtInf/Ustrd", Veld::Tekst},
            {tx + "/RmtInf/Strd/CdtrRefInf/Ref", Veld::Kenmerk},
        };
        for (const auto& [pad, veld] : velden)
            knopen_[voeg_toe(pad)].veld = veld;
    }
    // The child of `knoop` by that name; -1 when none (or below an element that is not read).
    int kind(int knoop, const QString& naam) const {
        if (knoop < 0) return -1;
        return knopen_[knoop].kinderen.value(naam, -1);
    }
    const Knoop& operator[](int knoop) const { return knopen_[knoop]; }

private:
    int voeg_toe(const QString& pad) {
        int at = 0;
        for (const QString& naam : pad.split(QLatin1Char('/'))) {
            int volgende = knopen_[at].kinderen.value(naam, -1);
            if (volgende < 0) {
                volgende = int(knopen_.size());
                knopen_[at].kinderen.insert(naam, volgende);
                knopen_.append(Knoop{});
            }
            at = volgende;
        }
        return at;
    }
    QList<Knoop> knopen_;
};

const Paden& paden() {
    static const Paden p;
    return p;
}

struct Bedrag {
    std::optional<qint64> centen; // unsigned
    QString valuta;
    QString teken; // CRDT or DBIT
    // Signed by the indicator; nothing when either does not read.
    std::optional<qint64> getekend() const {
        if (!centen) return std::nullopt;
        if (teken == QLatin1String("CRDT")) return *centen;
        if (teken == QLatin1String("DBIT")) return -*centen;
        return std::nullopt;
    }
};

struct Saldo {
    QString soort;
    Bedrag bedrag;
    QString datum;
};

struct Post {
    Bedrag bedrag;
    bool storno = false;
    QString boekdatum, valutadatum, extra, debiteur, crediteur;
    QStringList teksten, kenmerken;
};

// What one statement gave so far; it is taken over whole or not at all.
struct Stand {
    Afschrift afschrift;
    QList<BankRegel> regels;
    int overgeslagen = 0;
    int posten = 0;
    QString rekening;
    QString valuta;         // the account's, when the statement names it
    QString vreemde_valuta; // the first amount in another currency than the euro
    bool opbd = false;
};

bool is_euro(const QString& valuta) {
    return valuta == QLatin1String("EUR");
}

class Lezer {
public:
    Lezer(const QByteArray& bytes, BankInlezing& uit) : xml_(bytes), uit_(uit) {}

    // Empty when the document was read; else the Dutch reason.
    QString lees() {
        bool camt = false;
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::DTD)
                return QStringLiteral("Een XML-bestand met een DOCTYPE wordt niet ingelezen.");
            if (token == QXmlStreamReader::StartElement) {
                if (!camt) {
                    if (xml_.name() != u"Document" || !xml_.namespaceUri().startsWith(CAMT053_NS))
                        return QStringLiteral("Dit is geen CAMT.053-bankafschrift.");
                    ns_ = xml_.namespaceUri().toString();
                    camt = true;
                    stapel_.append(0);
                    continue;
                }
                if (stapel_.size() >= MAX_DIEPTE)
                    return QStringLiteral(
                               "Het XML-bestand is dieper genest dan %1 niveaus; zo'n bankafschrift "
                               "wordt niet ingelezen.")
                        .arg(MAX_DIEPTE);
                begin_element();
            } else if (token == QXmlStreamReader::Characters) {
                if (blad_ && stapel_.size() == blad_diepte_) tekst_ += xml_.text();
            } else if (token == QXmlStreamReader::EndElement && !stapel_.isEmpty()) {
                if (QString f = einde_element(); !f.isEmpty()) return f;
            }
        }
        if (xml_.hasError())
            return QStringLiteral("Het XML-bestand is beschadigd of onvolledig (regel %1, kolom %2).")
                .arg(xml_.lineNumber())
                .arg(xml_.columnNumber());
        if (!camt) return QStringLiteral("Dit is geen CAMT.053-bankafschrift.");
        return {};
    }

private:
    void begin_element() {
        // Elements of another namespace (a bank's own extensions) are passed over with all they hold.
        const int knoop =
            xml_.namespaceUri() == ns_ ? paden().kind(stapel_.last(), xml_.name().toString()) : -1;
        stapel_.append(knoop);
        if (knoop < 0) return;
        switch (paden()[knoop].soort) {
        case Soort::Afschrift:
            stand_ = {};
            break;
        case Soort::Saldo:
            saldo_ = {};
            break;
        case Soort::Post:
            post_ = {};
            break;
        case Soort::Anders:
            break;
        }
        if (paden()[knoop].veld) {
            // Only the element's own text counts, not that of anything nested in it.
            blad_ = paden()[knoop].veld;
            blad_diepte_ = stapel_.size();
            blad_valuta_ = xml_.attributes().value(QStringLiteral("Ccy")).toString();
            tekst_.clear();
        }
    }

    void zet(Veld veld, const QString& text, const QString& valuta) {
        switch (veld) {
        case Veld::SaldoSoort:
            saldo_.soort = text;
            break;
        case Veld::SaldoBedrag:
            saldo_.bedrag = {lees_centen(text, QLatin1Char('.')), valuta, saldo_.bedrag.teken};
            break;
        case Veld::SaldoTeken:
            saldo_.bedrag.teken = text;
            break;
        case Veld::SaldoDatum:
            saldo_.datum = text.left(10);
            break;
        case Veld::Bedrag:
            post_.bedrag = {lees_centen(text, QLatin1Char('.')), valuta, post_.bedrag.teken};
            break;
        case Veld::Teken:
            post_.bedrag.teken = text;
            break;
        case Veld::Storno:
            post_.storno = text == QLatin1String("true") || text == QLatin1String("1");
            break;
        case Veld::Boekdatum:
            post_.boekdatum = text.left(10);
            break;
        case Veld::Valutadatum:
            post_.valutadatum = text.left(10);
            break;
        case Veld::Extra:
            post_.extra = text;
            break;
        case Veld::Debiteur:
            if (post_.debiteur.isEmpty()) post_.debiteur = text;
            break;
        case Veld::Crediteur:
            if (post_.crediteur.isEmpty()) post_.crediteur = text;
            break;
        case Veld::Tekst:
            post_.teksten << text;
            break;
        case Veld::Kenmerk:
            post_.kenmerken << text;
            break;
        case Veld::Rekening:
            stand_.rekening = text;
            break;
        case Veld::RekeningValuta:
            stand_.valuta = text;
            break;
        }
    }

    QString einde_element() {
        const int knoop = stapel_.takeLast();
        if (blad_ && stapel_.size() + 1 == blad_diepte_) {
            const Veld veld = *blad_;
            blad_.reset();
            zet(veld, tekst_.trimmed(), blad_valuta_);
            tekst_.clear();
            return {};
        }
        if (knoop < 0) return {};
        switch (paden()[knoop].soort) {
        case Soort::Saldo:
            saldo_af();
            break;
        case Soort::Post:
            post_af();
            break;
        case Soort::Afschrift:
            return afschrift_af();
        case Soort::Anders:
            break;
        }
        return {};
    }

    void vreemd(const QString& valuta) {
        if (stand_.vreemde_valuta.isEmpty())
            stand_.vreemde_valuta = valuta.isEmpty() ? QStringLiteral("een onbekende munt") : valuta;
    }

    void saldo_af() {
        if (!is_euro(saldo_.bedrag.valuta)) return vreemd(saldo_.bedrag.valuta);
        const std::optional<qint64> centen = saldo_.bedrag.getekend();
        // The opening balance is OPBD, or PRCD (the previous statement's closing) where a bank writes that.
        Afschrift& a = stand_.afschrift;
        if (saldo_.soort == QLatin1String("OPBD") ||
            (saldo_.soort == QLatin1String("PRCD") && !stand_.opbd)) {
            stand_.opbd = saldo_.soort == QLatin1String("OPBD");
            a.begin = centen;
            if (a.datum.isEmpty()) a.datum = saldo_.datum;
        } else if (saldo_.soort == QLatin1String("CLBD")) {
            a.eind = centen;
            a.datum = saldo_.datum;
        }
    }

    void post_af() {
        ++stand_.posten;
        if (!is_euro(post_.bedrag.valuta)) return vreemd(post_.bedrag.valuta);
        const std::optional<qint64> centen = post_.bedrag.getekend();
        if (centen) stand_.afschrift.mutaties += *centen;
        const QString datum = post_.boekdatum.isEmpty() ? post_.valutadatum : post_.boekdatum;
        if (!centen || *centen == 0 || datum.isEmpty()) {
            ++stand_.overgeslagen;
            return;
        }
        // The other party: the payer of money in, the payee of money out. A reversal runs the other way
        // but keeps the parties of the entry it undoes.
        const bool binnen = (*centen > 0) != post_.storno;
        const QString naam = binnen ? post_.debiteur : post_.crediteur;
        const QStringList& kenmerk = post_.teksten.isEmpty() ? post_.kenmerken : post_.teksten;
        QString omschrijving = samengevoegd(QStringList{naam} + kenmerk);
        if (omschrijving.isEmpty()) omschrijving = post_.extra;
        stand_.regels.append({bank_datum(datum), kort_omschrijving(omschrijving), double(*centen) / 100.0});
    }

    // A statement in another currency is passed over whole and named; the balance proof holds per
    // statement, so the euro statements beside it still read.
    QString afschrift_af() {
        const QString valuta =
            !stand_.valuta.isEmpty() && !is_euro(stand_.valuta) ? stand_.valuta : stand_.vreemde_valuta;
        if (!valuta.isEmpty()) {
            uit_.andere_valuta.append({stand_.rekening, valuta, stand_.posten});
            uit_.overgeslagen += stand_.posten;
            return {};
        }
        if (QString reden = stand_.afschrift.controle(); !reden.isEmpty()) return reden;
        uit_.regels += stand_.regels;
        uit_.overgeslagen += stand_.overgeslagen;
        return {};
    }

    QXmlStreamReader xml_;
    BankInlezing& uit_;
    QString ns_;
    QList<int> stapel_;        // the open elements from the document element on, as nodes of paden()
    std::optional<Veld> blad_; // the field being read
    qsizetype blad_diepte_ = 0;
    QString blad_valuta_;
    QString tekst_;
    Stand stand_;
    Saldo saldo_;
    Post post_;
};

QString lees_document(const QByteArray& bytes, BankInlezing& uit) {
    return Lezer(bytes, uit).lees();
}

// Every member of the archive, read into memory and checked against its stated size; nothing is written
// to disk. Any member that is not a readable statement refuses the whole archive.
QString lees_zip(const QByteArray& bytes, BankInlezing& uit) {
    const QString kapot = QStringLiteral("Het ZIP-bestand is beschadigd of onvolledig.");
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    zip_error_fini(&err);
    if (!za) {
        if (src) zip_source_free(src);
        return kapot;
    }
    QString fout;
    int gelezen = 0;
    qint64 uitgepakt = 0;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n && fout.isEmpty(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            fout = kapot;
            break;
        }
        const QString naam = QString::fromUtf8(st.name);
        // Folders, and the metadata a Mac adds to every archive it makes, hold no statement.
        if (naam.endsWith(QLatin1Char('/')) || naam.startsWith(QLatin1String("__MACOSX/"))) continue;
        const QString lid = QStringLiteral("%1 in het ZIP-bestand").arg(naam);
        if (!naam.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
            fout = lid +
                   QStringLiteral(" is geen CAMT.053-afschrift (geen XML-bestand); er is niets ingelezen.");
            break;
        }
        if (st.size > zip_uint64_t(MAX_MEMBER)) {
            fout = lid + QStringLiteral(" is groter dan %1 MB; zo groot is geen bankafschrift.")
                             .arg(MAX_MEMBER / (1024 * 1024));
            break;
        }
        uitgepakt += qint64(st.size);
        if (uitgepakt > MAX_UITGEPAKT) {
            fout =
                QStringLiteral("Het ZIP-bestand pakt uit tot meer dan %1 MB; zo groot is geen bankafschrift.")
                    .arg(MAX_UITGEPAKT / (1024 * 1024));
            break;
        }
        // Read in pieces up to one byte past the stated size: a member that holds more or less than it
        // says is damaged, and its stated size never decides how much memory is taken at once.
        QByteArray data;
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        bool goed = f != nullptr;
        char stuk[1 << 16];
        while (goed && qint64(data.size()) <= qint64(st.size)) {
            const zip_int64_t got = zip_fread(f, stuk, sizeof stuk);
            if (got < 0) goed = false;
            if (got <= 0) break;
            data.append(stuk, qsizetype(got));
        }
        if (f) zip_fclose(f);
        if (!goed || qint64(data.size()) != qint64(st.size)) {
            fout = lid + QStringLiteral(" is beschadigd; er is niets ingelezen.");
            break;
        }
        ++gelezen;
        if (const QString f2 = lees_document(data, uit); !f2.isEmpty())
            fout = naam + QStringLiteral(": ") + f2;
    }
    zip_discard(za);
    if (fout.isEmpty() && gelezen == 0) fout = QStringLiteral("Het ZIP-bestand bevat geen XML-afschriften.");
    return fout;
}

} // namespace

BankInlezing lees_camt053(const QByteArray& bytes) {
    BankInlezing uit;
    const bool zip = bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
    if (QString fout = zip ? lees_zip(bytes, uit) : lees_document(bytes, uit); !fout.isEmpty())
        return {{}, 0, fout, {}};
    return uit;
}
