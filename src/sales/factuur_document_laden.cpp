#include "sales/factuur_document_laden.h"

#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/platform.h"
#include "core/settings.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/ubl_export.h"
#include "sales/definitief.h"
#include "sales/facturen_store.h"
#include "sales/klanten_store.h"

#include <QFile>
#include <QRegularExpression>

std::optional<FactuurDocument> load_factuur_document(int factuur_id) {
    const std::optional<FactuurRecord> f = load_factuur(factuur_id);
    if (!f) return std::nullopt;
    FactuurDocument d;
    d.type = f->type;
    d.nummer = f->nummer;
    d.datum = f->datum;
    d.leverancier = f->leverancier.toString();
    d.regels = f->regels;
    d.btw_regeling = f->btw_regeling;
    d.leverdatum = f->leverdatum;
    d.leverdatum_tot = f->leverdatum_tot;
    // The editor's record reads a missing status as "openstaand"; the document prints what is stored.
    d.status = get_db().scalar("SELECT status FROM facturen WHERE id = ?", {factuur_id}).toString();
    if (d.type == QLatin1String("creditnota")) d.referentie = creditnota_referentie(f->notities);
    if (!f->klant_id.isNull()) d.klant = load_klant(f->klant_id.toInt());
    // A final document shows the customer as it was when it was sent.
    if (auto vast = klant_snapshot(factuur_id)) d.klant = vast;
    return d;
}

std::optional<FactuurDocument> nieuwste_factuur_document() {
    if (const std::optional<int> id = laatste_verkoopfactuur_id()) return load_factuur_document(*id);
    return std::nullopt;
}

std::pair<bool, QString> generate_factuur_pdf(int factuur_id, const QString& filepath) {
    try {
        const auto factuur = load_factuur_document(factuur_id);
        if (!factuur) return {false, QStringLiteral("Factuur niet gevonden")};
        return draw_factuur_pdf(*factuur, load_settings(), load_layout(), filepath);
    } catch (const DbError& e) {
        return {false, foutmelding(QStringLiteral("Factuur kon niet worden gelezen."), e)};
    } catch (const std::exception& e) {
        return {false, foutmelding(QStringLiteral("PDF kon niet worden gemaakt."), e)};
    } catch (...) {
        return {false, QStringLiteral("PDF kon niet worden gemaakt")};
    }
}

namespace {

std::optional<UblVerwijzing> gecrediteerde_factuur(Db& db, const QString& referentie) {
    // The reference is free text ("Creditering van factuur F2024-001"): any word of it may be the number.
    static const QRegularExpression scheiding(QStringLiteral("[\\s,;:()]+"));
    for (QString woord : referentie.split(scheiding, Qt::SkipEmptyParts)) {
        while (woord.endsWith(QLatin1Char('.')))
            woord.chop(1);
        const auto r =
            db.row("SELECT nummer, datum FROM facturen WHERE nummer = ? AND type = 'verkoop'", {woord});
        if (r) return UblVerwijzing{r->value("nummer").toString(), r->value("datum").toString()};
    }
    return std::nullopt;
}

} // namespace

std::pair<bool, QString> generate_factuur_ubl(int factuur_id, const QString& filepath) {
    try {
        const auto factuur = load_factuur_document(factuur_id);
        if (!factuur) return {false, QStringLiteral("Factuur niet gevonden")};
        const Settings settings = load_settings();
        const QStringList ontbrekend = ubl_ontbrekend(*factuur, settings);
        if (!ontbrekend.isEmpty()) return write_factuur_ubl(*factuur, settings, {}, {}, filepath);
        const QString pdf_pad =
            platform::unique_temp_path(QStringLiteral("efactuur_"), QStringLiteral(".pdf"));
        const auto [ok, tekst] = draw_factuur_pdf(*factuur, settings, load_layout(), pdf_pad);
        if (!ok) return {false, tekst};
        QFile pdf_file(pdf_pad);
        if (!pdf_file.open(QIODevice::ReadOnly))
            return {false, QStringLiteral("PDF kon niet worden gelezen")};
        const QByteArray pdf = pdf_file.readAll();
        pdf_file.close();
        QFile::remove(pdf_pad);
        std::optional<UblVerwijzing> verwijzing;
        if (factuur->type == QLatin1String("creditnota")) {
            Db db = get_db();
            verwijzing = gecrediteerde_factuur(db, factuur->referentie);
        }
        return write_factuur_ubl(*factuur, settings, pdf, verwijzing, filepath);
    } catch (const DbError& e) {
        return {false, QStringLiteral("Factuur kon niet worden gelezen: %1").arg(e.text())};
    } catch (const std::exception& e) {
        return {false,
                QStringLiteral("E-factuur kon niet worden gemaakt: %1").arg(QString::fromUtf8(e.what()))};
    }
}
