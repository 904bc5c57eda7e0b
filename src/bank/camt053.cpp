#include "bank/camt053.h"

#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

namespace {

const QString CAMT053_NS = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.");
constexpr qint64 MAX_MEMBER = 64 * 1024 * 1024; // a month of statements is a few megabytes

// The elements read, by their path below the document element.
enum class Veld {
    SaldoSoort,
    SaldoBedrag,
    SaldoTeken,
    SaldoDatum,
    Bedrag,
    Teken,
    Boekdatum,
    Valutadatum,
    Extra,
    Debiteur,
    Crediteur,
    Tekst,
    Kenmerk
};

const QString STMT = QStringLiteral("BkToCstmrStmt/Stmt");
const QString BAL = STMT + QStringLiteral("/Bal");
const QString NTRY = STMT + QStringLiteral("/Ntry");

const QHash<QString, Veld>& velden() {
    static const QHash<QString, Veld> map = [] {
        const QString tx = NTRY + QStringLiteral("/NtryDtls/TxDtls");
        return QHash<QString, Veld>{
            {BAL + "/Tp/CdOrPrtry/Cd", Veld::SaldoSoort},
            {BAL + "/Amt", Veld::SaldoBedrag},
            {BAL + "/CdtDbtInd", Veld::SaldoTeken},
            {BAL + "/Dt/Dt", Veld::SaldoDatum},
            {BAL + "/Dt/DtTm", Veld::SaldoDatum},
            {NTRY + "/Amt", Veld::Bedrag},
            {NTRY + "/CdtDbtInd", Veld::Teken},
            {NTRY + "/BookgDt/Dt", Veld::Boekdatum},
            {NTRY + "/BookgDt/DtTm", Veld::Boekdatum},
            {NTRY + "/ValDt/Dt", Veld::Valutadatum},
            {NTRY + "/ValDt/DtTm", Veld::Valutadatum},
            {NTRY + "/AddtlNtryInf", Veld::Extra},
            // Names sit directly under the party up to version 7, under Pty from version 8 on.
            {tx + "/RltdPties/Dbtr/Nm", Veld::Debiteur},
            {tx + "/RltdPties/Dbtr/Pty/Nm", Veld::Debiteur},
            {tx + "/RltdPties/Cdtr/Nm", Veld::Crediteur},
            {tx + "/RltdPties/Cdtr/Pty/Nm", Veld::Crediteur},
            {tx + "/RmtInf/Ustrd", Veld::Tekst},
            {tx + "/RmtInf/Strd/CdtrRefInf/Ref", Veld::Kenmerk},
        };
    }();
    return map;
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
    QString boekdatum, valutadatum, extra, debiteur, crediteur;
    QStringList teksten, kenmerken;
};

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
                    continue;
                }
                begin_element();
            } else if (token == QXmlStreamReader::EndElement && !pad_.isEmpty()) {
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
    QString pad() const { return pad_.join(QLatin1Char('/')); }

    void begin_element() {
        // Elements of another namespace (a bank's own extensions) are passed over.
        pad_ << (xml_.namespaceUri() == ns_ ? xml_.name().toString() : QString());
        const QString p = pad();
        if (p == STMT) {
            afschrift_ = {};
            opbd_ = false;
        } else if (p == BAL)
            saldo_ = {};
        else if (p == NTRY)
            post_ = {};
        else if (const auto it = velden().constFind(p); it != velden().constEnd()) {
            const QString valuta = xml_.attributes().value(QStringLiteral("Ccy")).toString();
            const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            pad_.removeLast();
            zet(*it, text, valuta);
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
        }
    }

    QString einde_element() {
        const QString p = pad();
        pad_.removeLast();
        if (p == BAL) return saldo_af();
        if (p == NTRY) return post_af();
        if (p == STMT) return afschrift_.controle();
        return {};
    }

    QString saldo_af() {
        if (saldo_.bedrag.valuta != QLatin1String("EUR")) return niet_in_euro(saldo_.bedrag.valuta);
        const std::optional<qint64> centen = saldo_.bedrag.getekend();
        // The opening balance is OPBD, or PRCD (the previous statement's closing) where a bank writes that.
        if (saldo_.soort == QLatin1String("OPBD") || (saldo_.soort == QLatin1String("PRCD") && !opbd_)) {
            opbd_ = saldo_.soort == QLatin1String("OPBD");
            afschrift_.begin = centen;
            if (afschrift_.datum.isEmpty()) afschrift_.datum = saldo_.datum;
        } else if (saldo_.soort == QLatin1String("CLBD")) {
            afschrift_.eind = centen;
            afschrift_.datum = saldo_.datum;
        }
        return {};
    }

    QString post_af() {
        if (post_.bedrag.valuta != QLatin1String("EUR")) return niet_in_euro(post_.bedrag.valuta);
        const std::optional<qint64> centen = post_.bedrag.getekend();
        if (centen) afschrift_.mutaties += *centen;
        const QString datum = post_.boekdatum.isEmpty() ? post_.valutadatum : post_.boekdatum;
        if (!centen || *centen == 0 || datum.isEmpty()) {
            ++uit_.overgeslagen;
            return {};
        }
        // The other party: the payer of money in, the payee of money out.
        const QString naam = *centen > 0 ? post_.debiteur : post_.crediteur;
        const QStringList& kenmerk = post_.teksten.isEmpty() ? post_.kenmerken : post_.teksten;
        QString omschrijving = samengevoegd(QStringList{naam} + kenmerk);
        if (omschrijving.isEmpty()) omschrijving = post_.extra;
        uit_.regels.append({bank_datum(datum), kort_omschrijving(omschrijving), double(*centen) / 100.0});
        return {};
    }

    QXmlStreamReader xml_;
    BankInlezing& uit_;
    QString ns_;
    QStringList pad_; // below the document element
    Afschrift afschrift_;
    Saldo saldo_;
    Post post_;
    bool opbd_ = false;
};

QString lees_document(const QByteArray& bytes, BankInlezing& uit) {
    return Lezer(bytes, uit).lees();
}

// Every XML member of the archive, read into memory; nothing is written to disk.
QString lees_zip(const QByteArray& bytes, BankInlezing& uit) {
    const QString kapot = QStringLiteral("Het ZIP-bestand is beschadigd of onvolledig.");
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    zip_error_fini(&err);
    if (!za) {
        if (src) zip_source_free(src);
        return kapot;
    }
    QString fout;
    int gelezen = 0;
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
        if (!naam.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
            naam.startsWith(QLatin1String("__MACOSX/")))
            continue;
        if (st.size > zip_uint64_t(MAX_MEMBER)) {
            fout = QStringLiteral("%1 in het ZIP-bestand is te groot voor een bankafschrift.").arg(naam);
            break;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
        if (f) zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            fout = kapot;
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
        return {{}, 0, fout};
    return uit;
}
