#include "purchases/vies.h"

#include "core/curl_session.h"
#include "core/outside.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString SOAP_NS = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString VIES_NS = QStringLiteral("urn:ec.europa.eu:taxud:vies:services:checkVat:types");
const QString VIES_URL =
    QStringLiteral("https://ec.europa.eu/taxation_customs/vies/services/checkVatService");
constexpr long TIMEOUT_MS = 8000;

ViesResult failure(const QString& message) {
    ViesResult r;
    r.message = message;
    return r;
}

// The faultstring of a SOAP fault, for the error text of an HTTP error status; empty when absent.
QString fault_string(const QByteArray& body) {
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("faultstring"))
            return xml.readElementText().simplified().left(200);
    }
    return {};
}

} // namespace

QString vies_normalise(const QString& btwnr) {
    QString s = btwnr.trimmed().toUpper();
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    return s;
}

QByteArray vies_request_body(const QString& country_code, const QString& number) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeNamespace(SOAP_NS, QStringLiteral("soapenv"));
    xml.writeNamespace(VIES_NS, QStringLiteral("urn"));
    xml.writeStartElement(SOAP_NS, QStringLiteral("Envelope"));
    xml.writeStartElement(SOAP_NS, QStringLiteral("Body"));
    xml.writeStartElement(VIES_NS, QStringLiteral("checkVat"));
    xml.writeTextElement(VIES_NS, QStringLiteral("countryCode"), country_code);
    xml.writeTextElement(VIES_NS, QStringLiteral("vatNumber"), number);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

ViesResult vies_parse_response(const QByteArray& body) {
    QXmlStreamReader xml(body);
    bool found = false, in_response = false;
    int depth = 0, response_depth = 0;
    QString valid, naam, adres, kenmerk;
    bool has_valid = false, has_naam = false, has_adres = false, has_kenmerk = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (!found && xml.namespaceUri() == VIES_NS && xml.name() == QLatin1String("checkVatResponse")) {
                found = in_response = true;
                response_depth = depth;
                continue;
            }
            if (in_response && depth == response_depth + 1 && xml.namespaceUri() == VIES_NS) {
                const QString name = xml.name().toString();
                auto take = [&](bool& has, QString& text) {
                    const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    if (!has) text = t;
                    has = true;
                    --depth; // readElementText consumed the end element
                };
                if (name == QLatin1String("valid"))
                    take(has_valid, valid);
                else if (name == QLatin1String("name"))
                    take(has_naam, naam);
                else if (name == QLatin1String("address"))
                    take(has_adres, adres);
                else if (name == QLatin1String("requestIdentifier"))
                    take(has_kenmerk, kenmerk);
            }
        } else if (xml.isEndElement()) {
            if (in_response && depth == response_depth) in_response = false;
            --depth;
        }
    }
    if (xml.hasError()) return failure(QStringLiteral("VIES fout: ") + xml.errorString());
    if (!found) return failure(QStringLiteral("Onverwacht antwoord van VIES."));
    ViesResult r = failure(QStringLiteral("BTW-nummer niet geldig of niet gevonden in VIES."));
    if (has_valid && valid == QLatin1String("true")) {
        r.ok = true;
        r.naam = naam;
        r.adres = adres;
        r.message.clear();
    }
    r.beantwoord = true;
    r.kenmerk = kenmerk.trimmed().left(100);
    return r;
}

ViesResult vies_check(const QString& btwnr) {
    try {
        const QString vat = vies_normalise(btwnr);
        if (vat.size() < 4) return failure(QStringLiteral("BTW-nummer te kort."));
        const QByteArray body = vies_request_body(vat.left(2), vat.mid(2));

        // The answer is a short SOAP envelope; a megabyte is far more than any real one.
        const HttpsAnswer a =
            https_post(outside::endpoint(QStringLiteral("vies"), VIES_URL),
                       {"Content-Type: text/xml;charset=UTF-8", "SOAPAction;"}, // ';' sends an empty value
                       body, outside::deadline_ms(QStringLiteral("vies"), TIMEOUT_MS), 1024 * 1024);
        if (!a.ok) return failure(QStringLiteral("VIES fout: ") + a.error);
        const long status = a.status;
        const QByteArray& response = a.body;
        if (status >= 400) {
            const QString fault = fault_string(response);
            return failure(QStringLiteral("VIES fout: HTTP %1").arg(status) +
                           (fault.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault)));
        }
        return vies_parse_response(response);
    } catch (const std::exception& e) {
        return failure(QStringLiteral("VIES fout: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        return failure(QStringLiteral("VIES fout: onbekende fout."));
    }
}

ViesAdres split_vies_adres(const QString& adres) {
    QString text = adres;
    text.remove(QLatin1Char('\r'));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) lines << t;
    }
    ViesAdres out;
    if (lines.isEmpty()) return out;
    out.straat = lines[0];
    if (lines.size() >= 2) {
        QStringList words = lines[1].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        out.has_postcode_line = true;
        out.postcode = words.value(0);
        words.removeFirst();
        out.stad = words.join(QLatin1Char(' '));
    }
    return out;
}
