#include "purchases/vies.h"

#include "core/outside.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <curl/curl.h>

namespace {

const QString SOAP_NS = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString VIES_NS = QStringLiteral("urn:ec.europa.eu:taxud:vies:services:checkVat:types");
const QString VIES_URL =
    QStringLiteral("https://ec.europa.eu/taxation_customs/vies/services/checkVatService");
constexpr long TIMEOUT_MS = 8000;

ViesResult failure(const QString& message) {
    return {false, {}, {}, message};
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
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

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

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
    QString valid, naam, adres;
    bool has_valid = false, has_naam = false, has_adres = false;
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
            }
        } else if (xml.isEndElement()) {
            if (in_response && depth == response_depth) in_response = false;
            --depth;
        }
    }
    if (xml.hasError()) return failure(QStringLiteral("VIES fout: ") + xml.errorString());
    if (!found) return failure(QStringLiteral("Onverwacht antwoord van VIES."));
    if (has_valid && valid == QLatin1String("true")) return {true, naam, adres, {}};
    return failure(QStringLiteral("BTW-nummer niet geldig of niet gevonden in VIES."));
}

ViesResult vies_check(const QString& btwnr) {
    try {
        const QString vat = vies_normalise(btwnr);
        if (vat.size() < 4) return failure(QStringLiteral("BTW-nummer te kort."));
        const QByteArray body = vies_request_body(vat.left(2), vat.mid(2));

        static CurlGlobal global;
        CURL* curl = curl_easy_init();
        if (!curl) return failure(QStringLiteral("VIES fout: verbinding kon niet worden opgezet."));
        const QByteArray url = outside::endpoint(QStringLiteral("vies"), VIES_URL).toUtf8();
        const QByteArray ca = outside::test_ca_bundle().toLocal8Bit();
        QByteArray response;
        char errbuf[CURL_ERROR_SIZE] = {};
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: text/xml;charset=UTF-8");
        headers = curl_slist_append(headers, "SOAPAction;"); // ';' sends the header with an empty value
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, outside::deadline_ms(QStringLiteral("vies"), TIMEOUT_MS));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        const CURLcode rc = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);

        if (rc != CURLE_OK) {
            const QString text =
                errbuf[0] ? QString::fromUtf8(errbuf) : QString::fromUtf8(curl_easy_strerror(rc));
            return failure(QStringLiteral("VIES fout: ") + text);
        }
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
