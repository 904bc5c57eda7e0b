#pragma once
#include <QByteArray>
#include <QString>

// The answer of the VIES VAT-number service. ok only when the service said the number is valid;
// then naam and adres hold what it registered (each may be empty), otherwise message holds a Dutch
// text for the user.
struct ViesResult {
    bool ok = false;
    QString naam;
    QString adres;
    QString message;
    bool beantwoord = false; // the service answered valid or not valid (not a failure to ask)
    QString kenmerk;         // the answer's request identifier, where it gave one
};

// Looks the VAT number up in VIES. Blocks for at most 8 seconds and never throws.
ViesResult vies_check(const QString& btwnr);

// The steps of vies_check, apart for tests.
QString vies_normalise(const QString& btwnr);
QByteArray vies_request_body(const QString& country_code, const QString& number);
ViesResult vies_parse_response(const QByteArray& body);

// How a registered address is taken over: the first line is the street, the second line's first
// word the postcode and its other words the city. has_postcode_line is false with fewer than two lines.
struct ViesAdres {
    QString straat;
    QString postcode;
    QString stad;
    bool has_postcode_line = false;
};
ViesAdres split_vies_adres(const QString& adres);
