#include "books/balans_report.h"
#include "books/boekjaar_afsluiting.h"
#include "books/grootboek.h"
#include "books/winst_verlies_report.h"
#include "core/btw_regeling.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/settings.h"
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/regels_table.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/ubl_export.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ubl_import.h"
#include "purchases/ui/kosten_dialog.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
#include "sales/klanten_store.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/pdf_text.h"
#include "support/regel_cells.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMultiHash>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

void full_settings() {
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test");
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    s.set("bedrijf_iban", "NL91 ABNA 0417 1643 00");
    s.set("bedrijf_adres", "Dorpsstraat 1");
    s.set("bedrijf_postcode", "1234 AB");
    s.set("bedrijf_stad", "Utrecht");
    save_settings(s);
}

// A customer fitting the treatment: a Dutch business, a Belgian business, an American business, or a
// German consumer.
int klant_voor(const QString& regeling) {
    Klant k;
    k.naam = "Klant " + regeling;
    k.adres = "Straat 1";
    k.postcode = "1000";
    k.stad = "Stad";
    k.zakelijk = true;
    if (regeling == btw::EU) {
        k.land = "BE";
        k.btwnr = "BE0123456789";
    } else if (regeling == btw::EXPORT || regeling == btw::BUITEN_EU_DIENST) {
        k.land = "US";
    } else if (regeling == btw::KOR) {
        k.land = "DE";
        k.zakelijk = false; // a consumer: neither KvK nor VAT number
    } else {
        k.land = "NL";
        k.kvk = "87654321";
        k.btwnr = "NL009876543B01";
    }
    return save_klant(k, std::nullopt);
}

int bewaar(const QString& regeling, const QString& tarief, const QString& soort, double prijs = 100.0) {
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.klant_id = klant_voor(regeling);
    f.btw_regeling = regeling;
    f.regels = {Regel("Werk", 2, prijs / 2, tarief, soort), Regel("Extra", 1, 0.333, tarief, soort)};
    return save_factuur(f);
}

// A written e-invoice read back: every leaf by its path below the root, with the attributes as
// "path@name".
struct Ubl {
    QMultiHash<QString, QString> leaf;
    QStringList values(const QString& path) const {
        QStringList v = leaf.values(path);
        std::reverse(v.begin(), v.end());
        return v;
    }
    QString value(const QString& path) const { return values(path).value(0); }
    bool has(const QString& path) const { return leaf.contains(path); }
};

Ubl read_ubl(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader x(&f);
    Ubl u;
    QStringList stack;
    bool root = true;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (root) {
                root = false;
                continue;
            }
            stack << x.name().toString();
        } else if (x.isCharacters() && !x.isWhitespace() && !stack.isEmpty()) {
            u.leaf.insert(stack.join('/'), x.text().toString());
        } else if (x.isEndElement() && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return u;
}

qint64 cents(const QString& amount) {
    return qRound64(amount.toDouble() * 100);
}

const QStringList VERKOOP{btw::BINNENLAND, btw::VERLEGD,          btw::EU,
                          btw::EXPORT,     btw::BUITEN_EU_DIENST, btw::KOR};

} // namespace

class TestBtwRegelingDocumenten : public QObject {
    Q_OBJECT
private slots:
    void opslaan_en_totalen_data();
    void opslaan_en_totalen();
    void voorstel_bij_omzetting();
    void pdf_teksten_data();
    void pdf_teksten();
    void pdf_leverperiode();
    void ubl_regels_data();
    void ubl_regels();
    void inkoop_creditnota_vermindert();
    void ubl_creditnota_wordt_inkoop_creditnota();
    void editor_eu_zonder_btwnummer();
    void editor_goed_per_regel();
    void editor_vies_waarschuwing_data();
    void editor_vies_waarschuwing();
    void kosten_regeling();
    void creditnota_inkoop_vanaf_de_pagina();
};

void TestBtwRegelingDocumenten::opslaan_en_totalen_data() {
    QTest::addColumn<QString>("regeling");
    QTest::addColumn<QString>("tarief");
    QTest::addColumn<QString>("soort");
    for (const QString& r : VERKOOP)
        for (const QString& t : {QStringLiteral("21%"), QStringLiteral("9%"), QStringLiteral("0%")})
            for (const QString& s : {btw::DIENST, btw::GOED})
                QTest::addRow("%s %s %s", qPrintable(r), qPrintable(t), qPrintable(s)) << r << t << s;
}

// Through the real save: the stored treatment and kinds come back, and every total that lists and
// statements read charges VAT only under the domestic treatment, the per-rate net kept.
void TestBtwRegelingDocumenten::opslaan_en_totalen() {
    QFETCH(QString, regeling);
    QFETCH(QString, tarief);
    QFETCH(QString, soort);
    TestEnv env;
    const int id = bewaar(regeling, tarief, soort);
    const auto f = load_factuur(id);
    QVERIFY(f);
    QCOMPARE(f->btw_regeling, regeling);
    QCOMPARE(f->regels.value(0).soort, soort == btw::GOED ? soort : QString());

    const double netto = rond_centen(100.0 + 0.333);
    const double btw = regeling == btw::BINNENLAND ? rond_centen(netto * btw_rate(tarief)) : 0.0;
    const Totalen verwacht{netto, btw, rond_centen(netto + btw)};
    QCOMPARE(get_factuur_totalen(id), verwacht);
    Db db = get_db();
    QCOMPARE(get_factuur_totalen_selectie(db, {"verkoop"}, "2024-01-01", "2024-12-31").value(id), verwacht);
    QCOMPARE(get_factuur_totalen_selectie(db, {"verkoop"}, {}, {}).value(id), verwacht);
    QCOMPARE(bereken_regels(f->regels, f->btw_regeling), verwacht);
    const DocumentTotalen d = document_totalen(f->regels, f->btw_regeling);
    QCOMPARE(d.tarieven.size(), 1);
    QCOMPARE(d.tarieven[0].code, tarief);
    QCOMPARE(d.tarieven[0].netto, netto);
    bool gevonden = false;
    for (const FactuurRij& r : load_facturen_lijsten("verkoop").open)
        if (r.id == id) {
            gevonden = true;
            QCOMPARE(r.totalen, verwacht);
            QCOMPARE(r.regeling, regeling);
        }
    QVERIFY(gevonden);
}

// Invoices the program makes itself take the proposal from their customer.
void TestBtwRegelingDocumenten::voorstel_bij_omzetting() {
    TestEnv env;
    const int belg = klant_voor(btw::EU), amerikaan = klant_voor(btw::EXPORT),
              nl = klant_voor(btw::BINNENLAND);
    Db db = get_db();
    Transaction tx(db);
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.klant_id = belg;
    f.regels = {Regel("Onderdelen", 1, 50, "21%", btw::GOED)};
    const int eu = insert_factuur(db, f);
    f.klant_id = amerikaan;
    const int export_ = insert_factuur(db, f);
    f.regels = {Regel("Advies", 1, 50)};
    const int dienst = insert_factuur(db, f);
    tx.commit();
    QCOMPARE(load_factuur(eu)->btw_regeling, btw::EU);
    QCOMPARE(load_factuur(export_)->btw_regeling, btw::EXPORT);
    QCOMPARE(load_factuur(dienst)->btw_regeling, btw::BUITEN_EU_DIENST);
    // A consumer is not asked for a VAT number; a business without one is.
    const QString geen_nummer = "Klant heeft geen BTW-nummer";
    QVERIFY(
        !wettelijke_waarschuwingen(load_settings(), klant_voor(btw::KOR)).join('|').contains(geen_nummer));
    QVERIFY(wettelijke_waarschuwingen(load_settings(), amerikaan).join('|').contains(geen_nummer));

    // While the KOR applies, every new invoice is proposed under it.
    Settings s = load_settings();
    s.set("kor_vanaf", "2024-01-01");
    save_settings(s);
    QCOMPARE(voorgestelde_regeling(db, nl, "2024-05-01", {}, load_settings()), btw::KOR);
    QCOMPARE(voorgestelde_regeling(db, nl, "2023-12-31", {}, load_settings()), btw::BINNENLAND);
}

void TestBtwRegelingDocumenten::pdf_teksten_data() {
    QTest::addColumn<QString>("regeling");
    QTest::addColumn<QString>("soort");
    QTest::addColumn<QStringList>("teksten");
    QTest::addColumn<QStringList>("niet");
    const QString afnemer_nl = "BTW-nummer afnemer: NL009876543B01";
    const QString afnemer_be = "BTW-nummer afnemer: BE0123456789";
    QTest::newRow("binnenland") << btw::BINNENLAND << btw::DIENST << QStringList{"€ 21,00"}
                                << QStringList{"Btw verlegd", "BTW-nummer afnemer"};
    QTest::newRow("verlegd") << btw::VERLEGD << btw::DIENST << QStringList{"Btw verlegd", afnemer_nl}
                             << QStringList{"€ 21,00", "€ 121,00"};
    QTest::newRow("eu goed") << btw::EU << btw::GOED << QStringList{"Intracommunautaire levering", afnemer_be}
                             << QStringList{"€ 21,00", "Btw verlegd"};
    QTest::newRow("eu dienst") << btw::EU << btw::DIENST << QStringList{"Btw verlegd", afnemer_be}
                               << QStringList{"Intracommunautaire levering"};
    QTest::newRow("export") << btw::EXPORT << btw::GOED << QStringList{"Export buiten de EU, 0% btw"}
                            << QStringList{"€ 21,00"};
    QTest::newRow("buiten eu dienst")
        << btw::BUITEN_EU_DIENST << btw::DIENST
        << QStringList{"Btw niet van toepassing (dienst buiten de EU)"} << QStringList{"€ 21,00"};
    QTest::newRow("kor") << btw::KOR << btw::DIENST
                         << QStringList{"Vrijgesteld van btw op grond van de kleineondernemersregeling"}
                         << QStringList{"€ 21,00", "BTW bedrag", "BTW-nummer afnemer"};
}

// The invoice PDF says what its treatment requires, inside the page, and charges no VAT where none is due.
void TestBtwRegelingDocumenten::pdf_teksten() {
    QFETCH(QString, regeling);
    QFETCH(QString, soort);
    QFETCH(QStringList, teksten);
    QFETCH(QStringList, niet);
    TestEnv env;
    full_settings();
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.leverdatum = "2024-04-20";
    f.klant_id = klant_voor(regeling);
    f.btw_regeling = regeling;
    f.regels = {Regel("Werk", 1, 100, "21%", soort)};
    const int id = save_factuur(f);
    const QString pad = env.path("f.pdf");
    QVERIFY(generate_factuur_pdf(id, pad).first);
    const pdftext::Document doc = pdftext::read_pdf(pad);
    QVERIFY(doc.ok);
    QString alles;
    for (const pdftext::Word& l : doc.lines) {
        alles += l.text + '\n';
        QVERIFY2(l.right <= doc.pages[l.page].width() + 0.01, qPrintable(l.text));
    }
    // A sentence may wrap within its block.
    const QString plat = QString(alles).replace('\n', ' ');
    for (const QString& t : teksten)
        QVERIFY2(plat.contains(t), qPrintable(t + " not in\n" + alles));
    for (const QString& t : niet)
        QVERIFY2(!alles.contains(t), qPrintable(t + " in\n" + alles));
    QVERIFY2(alles.contains("Leverdatum:") && alles.contains("20-04-2024"), qPrintable(alles));
    // The treatment's sentences stay inside the totals block (x 120..202 mm) and above the payment line.
    const double mm = 72.0 / 25.4;
    double laagste = 1e9, betalen = -1;
    for (const pdftext::Word& l : doc.lines) {
        if (l.text.startsWith("Betalen op")) betalen = l.baseline;
        bool vermelding = false;
        for (const QString& t : teksten)
            vermelding = vermelding || (!t.startsWith("€") && l.text.size() > 8 && t.contains(l.text));
        if (!vermelding) continue;
        QVERIFY2(l.x >= 120 * mm - 0.5 && l.right <= 202 * mm + 0.5, qPrintable(l.text));
        laagste = std::min(laagste, l.baseline);
    }
    if (regeling != btw::BINNENLAND) QVERIFY2(betalen >= 0 && betalen < laagste - 8, qPrintable(alles));
}

// A delivery period is printed as one; a delivery on the invoice date not at all.
void TestBtwRegelingDocumenten::pdf_leverperiode() {
    TestEnv env;
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.klant_id = klant_voor(btw::BINNENLAND);
    f.regels = {Regel("Werk", 1, 100)};
    f.leverdatum = "2024-04-01";
    f.leverdatum_tot = "2024-04-30";
    const int periode = save_factuur(f);
    f.leverdatum = "2024-05-01";
    f.leverdatum_tot.clear();
    const int zelfde = save_factuur(f);
    const QString pad = env.path("p.pdf");
    QVERIFY(generate_factuur_pdf(periode, pad).first);
    QVERIFY(pdftext::read_pdf(pad).page_text(0).contains("Leverperiode: 01-04-2024 t/m 30-04-2024"));
    QVERIFY(generate_factuur_pdf(zelfde, pad).first);
    QVERIFY(!pdftext::read_pdf(pad).page_text(0).contains("Lever"));
}

void TestBtwRegelingDocumenten::ubl_regels_data() {
    QTest::addColumn<QString>("regeling");
    QTest::addColumn<QString>("soort");
    QTest::addColumn<QString>("tarief");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("inkoop");
    for (const QString& t : {QStringLiteral("21%"), QStringLiteral("9%"), QStringLiteral("0%")}) {
        const char* nl = t == "0%" ? "Z" : "S";
        for (const QString& s : {btw::DIENST, btw::GOED}) {
            const QByteArray k = (t + " " + s).toUtf8();
            QTest::addRow("binnenland %s", k.data()) << btw::BINNENLAND << s << t << nl << btw::BINNENLAND;
            QTest::addRow("verlegd %s", k.data()) << btw::VERLEGD << s << t << "AE" << btw::VERLEGD;
            QTest::addRow("eu %s", k.data()) << btw::EU << s << t << (s == btw::GOED ? "K" : "AE") << btw::EU;
            QTest::addRow("export %s", k.data()) << btw::EXPORT << s << t << "G" << btw::BUITEN_EU;
            QTest::addRow("buiten eu %s", k.data())
                << btw::BUITEN_EU_DIENST << s << t << "O" << btw::BUITEN_EU;
            QTest::addRow("kor %s", k.data()) << btw::KOR << s << t << "E" << btw::BINNENLAND;
        }
    }
}

// Every treatment's e-invoice keeps the EN 16931 / SI-UBL 2.0 rules of its category, and reads back
// into the purchase treatment a buyer in the Netherlands books it under.
void TestBtwRegelingDocumenten::ubl_regels() {
    QFETCH(QString, regeling);
    QFETCH(QString, soort);
    QFETCH(QString, tarief);
    QFETCH(QString, categorie);
    QFETCH(QString, inkoop);
    TestEnv env;
    full_settings();
    const int id = bewaar(regeling, tarief, soort);
    const QString pad = env.path("f.xml");
    const auto [ok, tekst] = generate_factuur_ubl(id, pad);
    QVERIFY2(ok, qPrintable(tekst));
    const Ubl u = read_ubl(pad);
    const QString sub = "TaxTotal/TaxSubtotal/";
    const QString cat = sub + "TaxCategory/";

    // BR-CO-10, BR-CO-13..15: the sums.
    qint64 lijnen = 0;
    for (const QString& v : u.values("InvoiceLine/LineExtensionAmount"))
        lijnen += cents(v);
    QCOMPARE(lijnen, cents(u.value("LegalMonetaryTotal/LineExtensionAmount")));
    qint64 btw_som = 0, grondslag = 0;
    for (const QString& v : u.values(sub + "TaxAmount"))
        btw_som += cents(v);
    for (const QString& v : u.values(sub + "TaxableAmount"))
        grondslag += cents(v);
    QCOMPARE(btw_som, cents(u.value("TaxTotal/TaxAmount")));
    QCOMPARE(grondslag, cents(u.value("LegalMonetaryTotal/TaxExclusiveAmount")));
    QCOMPARE(cents(u.value("LegalMonetaryTotal/TaxInclusiveAmount")),
             cents(u.value("LegalMonetaryTotal/TaxExclusiveAmount")) + cents(u.value("TaxTotal/TaxAmount")));

    // One category on every line and in the one subtotal; the subtotal's base is its lines (BR-xx-08).
    for (const QString& c : u.values("InvoiceLine/Item/ClassifiedTaxCategory/ID"))
        QCOMPARE(c, categorie);
    QCOMPARE(u.values(cat + "ID"), QStringList{categorie});
    QCOMPARE(grondslag, lijnen);
    // Exemption reasons never on a line.
    QVERIFY(!u.has("InvoiceLine/Item/ClassifiedTaxCategory/TaxExemptionReason"));
    QVERIFY(!u.has("InvoiceLine/Item/ClassifiedTaxCategory/TaxExemptionReasonCode"));

    const bool verkoper_btw = u.has("AccountingSupplierParty/Party/PartyTaxScheme/CompanyID");
    const bool koper_btw = u.has("AccountingCustomerParty/Party/PartyTaxScheme/CompanyID");
    const bool reden = u.has(cat + "TaxExemptionReason") || u.has(cat + "TaxExemptionReasonCode");
    const QString lijn_pct = u.value("InvoiceLine/Item/ClassifiedTaxCategory/Percent");
    if (categorie == "S") {
        QVERIFY(verkoper_btw);                                     // BR-S-02
        QVERIFY(lijn_pct.toDouble() > 0);                          // BR-S-05
        QCOMPARE(btw_som, qRound64(grondslag * btw_rate(tarief))); // BR-S-09 (the document rounds per rate)
        QVERIFY(!reden);                                           // BR-S-10
    } else if (categorie == "Z") {
        QVERIFY(verkoper_btw); // BR-Z-02
        QCOMPARE(lijn_pct.toDouble(), 0.0);
        QCOMPARE(btw_som, 0);
        QVERIFY(!reden); // BR-Z-10
    } else {
        QCOMPARE(btw_som, 0); // BR-AE-09, BR-IC-09, BR-G-09, BR-O-09, BR-E-09
        QVERIFY(reden);       // BR-AE-10, BR-IC-10, BR-G-10, BR-O-10, BR-E-10
        if (categorie == "O") {
            QVERIFY(!verkoper_btw && !koper_btw);                              // BR-O-02..04
            QVERIFY(!u.has("InvoiceLine/Item/ClassifiedTaxCategory/Percent")); // BR-O-05
            QVERIFY(!u.has(cat + "Percent"));                                  // BR-O-06
            QCOMPARE(u.value(cat + "TaxExemptionReasonCode"), QString("VATEX-EU-O"));
        } else {
            QVERIFY(verkoper_btw); // BR-AE-02, BR-IC-02, BR-G-02, BR-E-02
            QCOMPARE(lijn_pct.toDouble(), 0.0);
            QCOMPARE(u.value(cat + "Percent").toDouble(), 0.0);
        }
        if (categorie == "AE" || categorie == "K") QVERIFY(koper_btw); // BR-AE-02, BR-IC-02
        if (categorie == "AE") QCOMPARE(u.value(cat + "TaxExemptionReason"), QString("Reverse charge"));
        if (categorie == "K") {
            QCOMPARE(u.value(cat + "TaxExemptionReason"), QString("Intra-community supply"));
            QVERIFY(u.has("Delivery/ActualDeliveryDate") || u.has("InvoicePeriod/StartDate")); // BR-IC-11
            QCOMPARE(u.value("Delivery/DeliveryLocation/Address/Country/IdentificationCode"),
                     QString("BE")); // BR-IC-12
        }
        if (categorie == "G") QCOMPARE(u.value(cat + "TaxExemptionReason"), QString("Export outside the EU"));
    }
    // The buyer's country from the customer; a consumer goes without KvK and VAT number.
    const QString land = u.value("AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode");
    QCOMPARE(land, regeling == btw::EU                                            ? QString("BE")
                   : regeling == btw::EXPORT || regeling == btw::BUITEN_EU_DIENST ? QString("US")
                   : regeling == btw::KOR                                         ? QString("DE")
                                                                                  : QString("NL"));
    if (regeling == btw::KOR)
        QVERIFY(!koper_btw && !u.has("AccountingCustomerParty/Party/PartyLegalEntity/CompanyID"));

    // Read back by the e-invoice import: the categories and the seller's country give the buyer's
    // treatment, and the booking keeps the file's net and what is to be paid.
    const UblLeesResultaat gelezen = lees_ubl_bestand(pad);
    QVERIFY2(gelezen.factuur, qPrintable(gelezen.fout));
    QCOMPARE(gelezen.factuur->regeling, inkoop);
    QVERIFY2(gelezen.factuur->afwijkingen.isEmpty(), qPrintable(gelezen.factuur->afwijkingen.join('\n')));
    const UblBoeking boeking = ubl_boeking(*gelezen.factuur);
    QVERIFY2(boeking.fout.isEmpty(), qPrintable(boeking.fout));
    QCOMPARE(qRound64(bereken_regels(boeking.regels, inkoop).netto * 100), lijnen);
    QCOMPARE(qRound64(bereken_regels(boeking.regels, inkoop).bruto * 100),
             cents(u.value("LegalMonetaryTotal/PayableAmount")));
}

// A supplier's credit note is numbered among the purchases and reduces them.
void TestBtwRegelingDocumenten::inkoop_creditnota_vermindert() {
    TestEnv env;
    const double voor = bereken_winst_verlies(2024, 0).inkoop;
    const double crediteuren = bereken_balans(2024, 0).crediteuren;
    const double kosten = boekjaar_samenvatting(2024).kosten;
    FactuurRecord f;
    f.type = INKOOP_CREDITNOTA;
    f.datum = "2024-05-01";
    f.leverancier = "Staples BV";
    f.regels = {Regel("Retour papier", 2, 10, "21%")};
    const int id = save_factuur(f);
    const auto back = load_factuur(id);
    QCOMPARE(back->type, INKOOP_CREDITNOTA);
    QVERIFY(back->nummer.startsWith("INK-"));
    QCOMPARE(bereken_winst_verlies(2024, 0).inkoop, voor - 20.0);
    QCOMPARE(bereken_balans(2024, 0).crediteuren, crediteuren - 24.2); // open: we are owed it back
    QCOMPARE(boekjaar_samenvatting(2024).kosten, kosten - 20.0);
    bool geboekt = false;
    for (const JournaalPost& p : bereken_grootboek("2024-01-01", "2024-12-31", GrootboekSoort::Inkoop).posten)
        geboekt = geboekt || p.referentie == back->nummer;
    QVERIFY(geboekt);
    bool gevonden = false;
    for (const FactuurRij& r : load_facturen_lijsten("inkoop").open)
        gevonden = gevonden || (r.id == id && r.type == INKOOP_CREDITNOTA);
    QVERIFY(gevonden);
}

// A credit note's e-invoice is read back as a supplier's credit note with its amounts as they stand.
void TestBtwRegelingDocumenten::ubl_creditnota_wordt_inkoop_creditnota() {
    TestEnv env;
    full_settings();
    FactuurRecord cn;
    cn.nummer = "CN-2024-009";
    cn.datum = "2024-05-02";
    cn.klant_id = klant_voor(btw::EU);
    cn.regels = {Regel("Retour", 1, 40, "21%", btw::GOED)};
    const int id = save_creditnota(cn);
    QCOMPARE(load_factuur(id)->btw_regeling, btw::EU); // proposed from the customer
    const QString pad = env.path("cn.xml");
    QVERIFY(generate_factuur_ubl(id, pad).first);
    const UblLeesResultaat r = lees_ubl_bestand(pad);
    QVERIFY2(r.factuur, qPrintable(r.fout));
    QVERIFY(r.factuur->creditnota);
    QCOMPARE(r.factuur->regeling, btw::EU);
    const UblBoeking b = ubl_boeking(*r.factuur);
    QVERIFY2(b.fout.isEmpty(), qPrintable(b.fout));
    QCOMPARE(b.regels.size(), 1);
    QCOMPARE(b.regels[0].prijs, 40.0);
    QCOMPARE(b.regels[0].btw_tarief, QString("21%")); // the rate we owe on the intra-EU acquisition
}

// The editor proposes the treatment from the customer, and refuses an EU supply without the
// customer's VAT number, keeping what was typed.
void TestBtwRegelingDocumenten::editor_eu_zonder_btwnummer() {
    TestEnv env;
    Klant k;
    k.naam = "AAA Belg";
    k.land = "BE";
    const int belg = save_klant(k, std::nullopt);
    k.naam = "AAB Amerikaan";
    k.land = "US";
    save_klant(k, std::nullopt);
    Db db = get_db();
    const int voor = db.scalar("SELECT count(*) FROM facturen").toInt();
    FactuurDialog d(nullptr, "verkoop");
    d.klant_combo->setCurrentIndex(d.klant_combo->findText("AAB Amerikaan"));
    QCOMPARE(d.regeling_combo->currentData().toString(), btw::BUITEN_EU_DIENST);
    d.klant_combo->setCurrentIndex(d.klant_combo->findText("AAA Belg"));
    QCOMPARE(d.regeling_combo->currentData().toString(), btw::BINNENLAND); // no VAT number: Dutch VAT
    d._add_regel("Onderdelen", 1, 100);
    // Chosen by hand, as a user picks from the list.
    d.regeling_combo->setCurrentIndex(d.regeling_combo->findData(btw::EU));
    emit d.regeling_combo->activated(d.regeling_combo->currentIndex());
    env.prompts().answer(true); // the legal check's "Toch opslaan?"
    d._save();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY2(env.prompts().last().text.contains("btw-nummer van de klant"),
             qPrintable(env.prompts().last().text));
    QCOMPARE(db.scalar("SELECT count(*) FROM facturen").toInt(), voor);
    QCOMPARE(d.regels().size(), 1);

    // With the number but no VIES check: a warning the user may pass.
    k = *load_klant(belg);
    k.btwnr = "BE0123456789";
    save_klant(k, belg);
    env.prompts().answer(true);
    env.prompts().answer(true);
    d._save();
    QCOMPARE(db.scalar("SELECT count(*) FROM facturen").toInt(), voor + 1);
    QVERIFY(env.prompts().last().text.contains("nog niet in VIES gecontroleerd"));
    QCOMPARE(db.scalar("SELECT btw_regeling FROM facturen ORDER BY id DESC LIMIT 1").toString(), btw::EU);
}

// A line typed as a good is stored as one and turns the proposal for a customer outside the EU into
// export; the delivery period is stored with it.
void TestBtwRegelingDocumenten::editor_goed_per_regel() {
    TestEnv env;
    Klant k;
    k.naam = "AAA Amerikaan";
    k.land = "US";
    save_klant(k, std::nullopt);
    FactuurDialog d(nullptr, "verkoop");
    d.klant_combo->setCurrentIndex(d.klant_combo->findText("AAA Amerikaan"));
    d._add_regel("Machine", 1, 500);
    QCOMPARE(d.regeling_combo->currentData().toString(), btw::BUITEN_EU_DIENST);
    QVERIFY(type_in_regel_cell(d.tabel, 0, d.tabel->column(RegelsModel::Kolom::Soort), "G"));
    QCOMPARE(regel_cell_text(d.tabel, 0, d.tabel->column(RegelsModel::Kolom::Soort)), QString("Goed"));
    QCOMPARE(d.regeling_combo->currentData().toString(), btw::EXPORT);
    // The line charges no VAT either.
    QCOMPARE(regel_cell_text(d.tabel, 0, d.tabel->column(RegelsModel::Kolom::BtwBedrag)), QString("€ 0,00"));
    QCOMPARE(regel_cell_text(d.tabel, 0, d.tabel->column(RegelsModel::Kolom::Totaal)), QString("€ 500,00"));
    d.leverdatum_edit->setDate(QDate(2024, 6, 1));
    d.leverdatum_tot_edit->setDate(QDate(2024, 6, 10));
    env.prompts().answer(true);
    d._save();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    Db db = get_db();
    const auto r =
        db.row("SELECT id, btw_regeling, leverdatum, leverdatum_tot FROM facturen ORDER BY id DESC LIMIT 1");
    QCOMPARE(r->value(1).toString(), btw::EXPORT);
    QCOMPARE(r->value(2).toString(), QString("2024-06-01"));
    QCOMPARE(r->value(3).toString(), QString("2024-06-10"));
    QCOMPARE(load_factuur(r->value(0).toInt())->regels.value(0).soort, btw::GOED);
}

void TestBtwRegelingDocumenten::editor_vies_waarschuwing_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("resultaat");
    QTest::addColumn<QString>("melding"); // empty: saved without a question
    QTest::newRow("never checked") << ""
                                   << ""
                                   << "nog niet in VIES gecontroleerd";
    QTest::newRow("checked before the invoice") << "2024-06-14"
                                                << "geldig"
                                                << "vóór de factuurdatum";
    QTest::newRow("invalid at the last check") << "2024-06-15"
                                               << "ongeldig"
                                               << "geen geldig nummer";
    QTest::newRow("checked on the invoice date") << "2024-06-15"
                                                 << "geldig"
                                                 << "";
}

// Under the EU treatment a missing, invalid or stale VIES check is a warning the user may pass; a
// declined warning keeps the editor open and stores nothing.
void TestBtwRegelingDocumenten::editor_vies_waarschuwing() {
    QFETCH(QString, datum);
    QFETCH(QString, resultaat);
    QFETCH(QString, melding);
    TestEnv env;     // today 2024-06-15: the new invoice's date
    full_settings(); // no legal-check question before
    Klant k;
    k.naam = "AAA Belg";
    k.land = "BE";
    k.btwnr = "BE0123456789";
    k.vies_datum = datum;
    k.vies_resultaat = resultaat;
    save_klant(k, std::nullopt);
    Db db = get_db();
    const int voor = db.scalar("SELECT count(*) FROM facturen").toInt();
    FactuurDialog d(nullptr, "verkoop");
    d.klant_combo->setCurrentIndex(d.klant_combo->findText("AAA Belg"));
    d._add_regel("Advies", 1, 100);
    QCOMPARE(d.regeling_combo->currentData().toString(), btw::EU);
    d._save(); // a question, if any, is answered No
    if (melding.isEmpty()) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("SELECT count(*) FROM facturen").toInt(), voor + 1);
        return;
    }
    QVERIFY2(env.prompts().last().text.contains(melding), qPrintable(env.prompts().last().text));
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(db.scalar("SELECT count(*) FROM facturen").toInt(), voor);
}

// An expense keeps the purchase treatment chosen in its dialog.
void TestBtwRegelingDocumenten::kosten_regeling() {
    TestEnv env;
    for (const btw::Keuze& keuze : btw::inkoop_regelingen()) {
        KostenDialog d;
        d.omschrijving->setText("Licentie");
        d.bedrag->setValue(121);
        d.regeling->setCurrentIndex(d.regeling->findData(keuze.code));
        d._save();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const int id = get_db().scalar("SELECT MAX(id) FROM kosten").toInt();
        QCOMPARE(get_db().scalar("SELECT btw_regeling FROM kosten WHERE id = ?", {id}).toString(),
                 keuze.code);
        KostenDialog terug(nullptr, id);
        QCOMPARE(terug.regeling->currentData().toString(), keuze.code);
    }
}

// "+ Creditnota" on the purchases page opens the purchase editor on a supplier's credit note; saved, it
// stands in the purchases list, marked and negative.
void TestBtwRegelingDocumenten::creditnota_inkoop_vanaf_de_pagina() {
    TestEnv env;
    Leverancier lev;
    lev.naam = "Staples BV";
    save_leverancier(lev, std::nullopt);
    FacturenPage page(QStringLiteral("inkoop"));
    page.refresh();
    QPushButton* knop = nullptr;
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("+ Creditnota")) knop = b;
    QVERIFY(knop);
    on_dialog<FactuurDialog>(env.prompts(), [](FactuurDialog& d) {
        QCOMPARE(d.soort_combo->currentData().toString(), INKOOP_CREDITNOTA);
        d._add_regel("Retour", 1, 50);
        d._save();
    });
    knop->click();
    const FactuurLijsten l = load_facturen_lijsten("inkoop");
    const FactuurRij rij = l.open.value(0);
    QCOMPARE(rij.type, INKOOP_CREDITNOTA);
    QCOMPARE(rij.totalen.bruto, 60.5);
    QVERIFY(facturen_totaal_tekst({rij}).contains("€ -60,50"));
}

QTEST_MAIN(TestBtwRegelingDocumenten)
#include "test_btw_regeling_documenten.moc"
