#pragma once
#include <QByteArray>
#include <QString>

class Settings;

// The European Payments Council's QR code for a SEPA credit transfer (EPC069-12, "BCD", version 002,
// UTF-8): what a banking app reads to fill in a transfer.
struct EpcOverboeking {
    QString bic;  // optional; left out unless 8 or 11 letters and digits
    QString naam; // the beneficiary, at most 70 characters (longer is cut)
    QString iban;
    double bedrag = 0;
    QString omschrijving; // unstructured remittance, at most 140 characters (longer is cut)
};

inline constexpr double EPC_MIN_BEDRAG = 0.01;
inline constexpr double EPC_MAX_BEDRAG = 999999999.99;
inline constexpr int EPC_MAX_BYTES = 331; // what QR version 13 holds at level M

// The payload: BCD, 002, 1, SCT, BIC, name, IBAN, "EUR" and the amount with a full stop and two
// decimals, an empty purpose, an empty structured reference, the remittance text, each on its own line
// (LF), nothing after the last. Empty when there is nothing to pay by it: no valid IBAN, no name, an
// amount (in whole cents) below 0,01 or above 999.999.999,99, or more than 331 bytes.
QByteArray epc_payload(const EpcOverboeking& overboeking);

// A transfer to the company of the settings (bedrijf_naam, bedrijf_iban and, when the settings hold one,
// bedrijf_bic) of `bedrag` with `omschrijving`.
EpcOverboeking epc_overboeking(const Settings& settings, double bedrag, const QString& omschrijving);

// An IBAN without spaces, in capitals, with a valid check (ISO 13616, mod 97); empty when not valid.
QString geldige_iban(const QString& iban);
