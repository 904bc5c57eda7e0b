#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "sales/factuur_document_laden.h"
#include "support/comma_locale.h"
#include "support/pdf_text.h"
#include "support/plain_user_rights.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <functional>

namespace {
constexpr double K = 72.0 / 25.4;
constexpr double PAGE_H = 841.89;

struct Box {
    double left, bottom, width, height;
    double top() const { return bottom + height; }
    double right() const { return left + width; }
};

Box block_box(const QString& id) {
    const LayoutBlock& b = *find_block(DEFAULT_BLOCKS(), id);
    const double x = b["x"].get<double>(), y = b["y"].get<double>();
    const double w = b["w"].get<double>(), h = b["h"].get<double>();
    return Box{x * K, PAGE_H - (y + h) * K, w * K, h * K};
}

struct Line {
    QString omschrijving;
    QVariant aantal = 1.0;
    QVariant prijs = 10.0;
    QVariant btw = QStringLiteral("21%");
};

int add_factuur(const QList<Line>& lines, const QVariant& status = QStringLiteral("openstaand"),
                const QVariant& klant_id = QVariant(), const QString& leverancier = QString(),
                const QString& datum = QStringLiteral("2024-05-31")) {
    Db db = get_db();
    Transaction tx(db);
    const int id =
        int(db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, leverancier, status) "
                      "VALUES ('T-001', ?, ?, 'verkoop', ?, ?)",
                      {datum, klant_id, leverancier.isNull() ? QVariant() : QVariant(leverancier), status}));
    for (const Line& l : lines)
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES "
                "(?,?,?,?,?)",
                {id, l.omschrijving, l.aantal, l.prijs, l.btw});
    tx.commit();
    return id;
}

// A customer whose name is also its address and town.
int add_klant(const QString& naam) {
    return int(
        get_db().insert("INSERT INTO klanten (naam, adres, stad) VALUES (?, ?, ?)", {naam, naam, naam}));
}

QVariant null_value() {
    return QVariant(QMetaType(QMetaType::Double));
}

// The outcome every hostile input must have: a readable PDF, or no file and a Dutch reason.
void expect_pdf_or_reason(const std::pair<bool, QString>& r, const QString& path) {
    if (r.first) {
        const auto doc = pdftext::read_pdf(path);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        QVERIFY(doc.page_count() >= 1);
        // poppler reads every page without complaint (a coordinate like "inf" breaks a page's content).
        QProcess p;
        p.start("pdftotext", {path, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray complaints = p.readAllStandardError();
        QVERIFY2(complaints.isEmpty(), complaints.constData());
    } else {
        QVERIFY2(r.second.startsWith("PDF kon niet worden"), qPrintable(r.second));
    }
}

QList<Line> numbered_lines(int n) {
    QList<Line> lines;
    for (int i = 1; i <= n; ++i)
        lines << Line{QStringLiteral("Regel %1").arg(i, 2, 10, QChar('0'))};
    return lines;
}

void edit_layout(const std::function<void(Layout&)>& change) {
    Layout l = DEFAULT_BLOCKS();
    change(l);
    save_layout(l);
}

pdftext::Document draw(const TestEnv& env, int id, const QString& name = QStringLiteral("f.pdf")) {
    const QString path = env.path(name);
    const auto [ok, msg] = generate_factuur_pdf(id, path);
    if (!ok) qWarning() << msg;
    return ok ? pdftext::read_pdf(path) : pdftext::Document();
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The one line equal to text, or else the one line containing it.
pdftext::Word one(const pdftext::Document& d, const QString& text, int page = 0) {
    QList<pdftext::Word> hits;
    for (const auto& l : d.find_line(text, page))
        if (l.text == text) hits << l;
    if (hits.isEmpty()) hits = d.find_line(text, page);
    if (hits.size() != 1) qWarning() << "expected one line with" << text << "found" << hits.size();
    return hits.value(0);
}
// The line equal to text whose baseline lies within box.
pdftext::Word one_in(const pdftext::Document& d, const QString& text, const Box& box) {
    for (const auto& l : d.find_line(text, 0))
        if (l.text == text && l.baseline <= box.top() && l.baseline >= box.bottom) return l;
    qWarning() << "no line" << text << "in the block";
    return {};
}

} // namespace

#define QCOMPARE_PT(actual, expected)                                                                        \
    QVERIFY2(std::abs((actual) - (expected)) <= 0.5,                                                         \
             qPrintable(QStringLiteral("%1 is not %2").arg(actual).arg(expected)))

class TestFactuurPdf : public QObject {
    Q_OBJECT
private slots:
    void demo_invoices_data();
    void demo_invoices();
    void plain_data_without_a_database();
    void fonts_are_base14_helvetica();
    void single_line_blocks();
    void multi_line_blocks();
    void status_colour_data();
    void status_colour();
    void address_without_customer_data();
    void address_without_customer();
    void table_rows_on_one_page();
    void quantities_ignore_the_desktop_number_format();
    void long_invoices_continue_data();
    void long_invoices_continue();
    void empty_invoice();
    void hidden_and_removed_blocks();
    void logo_data();
    void logo();
    void empty_colours();
    void outside_text_is_plain();
    void failures();
    void absurd_layout_values_stay_on_the_page_data();
    void absurd_layout_values_stay_on_the_page();
    void absurd_blocks_keep_every_character_on_the_page_data();
    void absurd_blocks_keep_every_character_on_the_page();
    void huge_logo_is_scaled_down();
    void broken_layout_fields_data();
    void broken_layout_fields();
    void awkward_names_data();
    void awkward_names();
    void null_lines_and_status();
    void huge_amounts_data();
    void huge_amounts();
};

void TestFactuurPdf::demo_invoices_data() {
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("total");
    QTest::newRow("F2024-001") << "F2024-001"
                               << "Tech Solutions BV" << QString::fromUtf8("€ 1.452,00");
    QTest::newRow("F2024-002") << "F2024-002"
                               << "Bakkerij De Korenbloem" << QString::fromUtf8("€ 877,25");
    QTest::newRow("F2024-003") << "F2024-003"
                               << "Studio Rivierzicht Architecten" << QString::fromUtf8("€ 919,60");
    QTest::newRow("INK-001 (no customer)") << "INK-001"
                                           << "Staples BV" << QString::fromUtf8("€ 102,85");
}

void TestFactuurPdf::demo_invoices() {
    QFETCH(QString, nummer);
    QFETCH(QString, address);
    QFETCH(QString, total);
    TestEnv env;
    const int id = get_db().scalar("SELECT id FROM facturen WHERE nummer = ?", {nummer}).toInt();
    const auto d = draw(env, id);
    QVERIFY(d.ok);
    QCOMPARE(d.page_count(), 1);
    QCOMPARE_PT(d.pages[0].width(), 595.28);
    QCOMPARE_PT(d.pages[0].height(), PAGE_H);
    QCOMPARE(one(d, nummer).font, QStringLiteral("Helvetica"));
    QCOMPARE(one(d, address).font, QStringLiteral("Helvetica-Bold"));
    const auto totaal = one(d, QStringLiteral("TOTAAL incl. BTW"));
    const auto amount = one_in(d, total, block_box("totalen"));
    QCOMPARE(amount.font, QStringLiteral("Helvetica-Bold"));
    QCOMPARE(amount.size, 10.0);
    QCOMPARE_PT(amount.baseline, totaal.baseline);
    QVERIFY(amount.x > totaal.right);
}

// Everything given, nothing read: no database exists, and the saved settings and layout (which
// would hide every block) play no part.
void TestFactuurPdf::plain_data_without_a_database() {
    TestEnv env(false);
    set_settings({{"bedrijf_naam", "Opgeslagen BV"}});
    edit_layout([](Layout& l) {
        for (auto& b : l)
            b["visible"] = false;
    });
    FactuurDocument f;
    f.nummer = "W-007";
    f.datum = "2024-06-15T10:00"; // not a stored date: printed as it is
    f.status = "betaald";
    Klant k;
    k.naam = "Atelier Zuid";
    k.adres = "Kade 4";
    k.postcode = "3011 AB";
    k.stad = "Rotterdam";
    k.btwnr = "NL123B01";
    f.klant = k;
    f.regels = {{"Ontwerp", 2, 100.0, "21%"}, {"Drukwerk", 1, 50.0, "9%"}};
    Settings s = DEFAULT_SETTINGS();
    s.set("bedrijf_naam", "Studio Noord");
    s.set("bedrijf_iban", "NL99 BANK 0000 1111 22");
    const QString path = env.path("werkkopie.pdf");
    const auto [ok, msg] = draw_factuur_pdf(f, s, DEFAULT_BLOCKS(), path);
    QVERIFY2(ok, qPrintable(msg));
    QCOMPARE(msg, path);
    QVERIFY(!QFile::exists(QDir(env.data_dir()).filePath("velmora.db")));

    const auto d = pdftext::read_pdf(path);
    QVERIFY(d.ok);
    QCOMPARE(d.page_count(), 1);
    QCOMPARE(one(d, "W-007").font, QStringLiteral("Helvetica"));
    QCOMPARE(one(d, "2024-06-15T10:00").font, QStringLiteral("Helvetica"));
    QVERIFY(near(one(d, "BETAALD").colour, QColor("#2a9d3a")));
    QCOMPARE(one_in(d, "Atelier Zuid", block_box("klant_info")).font, QStringLiteral("Helvetica-Bold"));
    QCOMPARE(one(d, "3011 AB Rotterdam").font, QStringLiteral("Helvetica"));
    QCOMPARE(d.find_line("BTW: NL123B01").size(), 1);
    QCOMPARE(d.find_line("Studio Noord").size(), 3); // logo block, company block, IBAN line
    QCOMPARE(d.find_line("Opgeslagen").size(), 0);
    QCOMPARE(one(d, "Drukwerk").font, QStringLiteral("Helvetica"));
    // 200 + 42 VAT, 50 + 4,50 VAT
    QCOMPARE(one_in(d, QString::fromUtf8("€ 296,50"), block_box("totalen")).font,
             QStringLiteral("Helvetica-Bold"));
    QVERIFY(near(pdftext::pixel(path, 0, {5, 5}), QColor("#c9a84c"))); // the given layout's header bar
}

void TestFactuurPdf::fonts_are_base14_helvetica() {
    TestEnv env;
    QVERIFY(generate_factuur_pdf(2, env.path("f.pdf")).first);
    const auto fonts = pdftext::pdf_fonts(env.path("f.pdf"));
    QStringList names;
    for (const auto& f : fonts) {
        names << f.name;
        QCOMPARE(f.type, QStringLiteral("Type 1"));
        QCOMPARE(f.encoding, QStringLiteral("WinAnsi"));
        QVERIFY(!f.embedded);
    }
    names.sort();
    QCOMPARE(names, QStringList({"Helvetica", "Helvetica-Bold"}));
}

void TestFactuurPdf::single_line_blocks() {
    TestEnv env;
    set_settings({{"bedrijf_iban", "NL12 ABCD 0123 4567 89"}, {"bedrijf_naam", "Atelier Noord"}});
    const auto d = draw(env, 2);
    QVERIFY(d.ok);
    const auto baseline = [](const Box& b, double fs) { return b.bottom + b.height / 2 - 0.4 * fs; };

    const Box logo = block_box("bedrijf_naam_logo");
    const auto naam = d.find(QStringLiteral("Atelier")).value(0);
    QCOMPARE(naam.size, 13.0);
    QCOMPARE_PT(naam.x, logo.left + 2);
    QCOMPARE_PT(naam.baseline, baseline(logo, 13));

    const Box title = block_box("factuur_title");
    const auto factuur = one(d, QStringLiteral("FACTUUR"));
    QCOMPARE(factuur.font, QStringLiteral("Helvetica-Bold"));
    QCOMPARE_PT(factuur.right, title.right() - 2);
    QCOMPARE_PT(factuur.baseline, baseline(title, 20));

    const Box iban = block_box("iban_regel");
    const auto betalen = one(d, QStringLiteral("Betalen op"));
    QCOMPARE(betalen.text, QStringLiteral("Betalen op  NL12 ABCD 0123 4567 89  t.n.v. Atelier Noord"));
    QCOMPARE(betalen.size, 8.0);
    QVERIFY(near(betalen.colour, QColor("#555555")));
    QCOMPARE_PT(betalen.x, iban.left + 2);
    QCOMPARE_PT(betalen.baseline, baseline(iban, 8));

    const Box footer = block_box("footer_bar");
    const auto voet = one(d, QStringLiteral("Betaling binnen 14 dagen"));
    QCOMPARE_PT((voet.x + voet.right) / 2, footer.left + footer.width / 2);
    QCOMPARE_PT(voet.baseline, baseline(footer, 8));
}

void TestFactuurPdf::multi_line_blocks() {
    TestEnv env;
    set_settings({{"bedrijf_email", "post@noord.example"},
                  {"bedrijf_kvk", ""},
                  {"bedrijf_btwnr", "NL001B02"},
                  {"bedrijf_telefoon", "  "}});
    auto d = draw(env, 2);
    QVERIFY(d.ok);
    // Company block: name bold, empty lines closed up, BTW right after the e-mail line.
    const Box info = block_box("bedrijf_info");
    const QStringList expected = {"Mijn Bedrijf", "Straat 1", "1234 AB Amsterdam", "post@noord.example",
                                  "BTW: NL001B02"};
    for (int i = 0; i < expected.size(); ++i) {
        const auto l = one_in(d, expected[i], info);
        QCOMPARE(l.text, expected[i]);
        QCOMPARE(l.font, i == 0 ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica"));
        QCOMPARE_PT(l.x, info.left + 2);
        QCOMPARE_PT(l.baseline, info.top() - 1.4 * 9 - i * 1.35 * 9);
    }
    // Meta block: labels left, values right-aligned, rows 1.5·fs apart.
    const Box meta = block_box("factuur_meta");
    const QList<std::pair<QString, QString>> rows = {
        {"Factuurnummer:", "F2024-002"}, {"Datum:", "01-02-2024"}, {"Status:", "OPENSTAAND"}};
    for (int i = 0; i < rows.size(); ++i) {
        const auto label = one(d, rows[i].first), value = one(d, rows[i].second);
        QCOMPARE(label.font, QStringLiteral("Helvetica-Bold"));
        QCOMPARE_PT(label.x, meta.left + 2);
        QCOMPARE_PT(label.baseline, meta.top() - 1.4 * 9 - i * 1.5 * 9);
        QCOMPARE_PT(value.right, meta.right() - 2);
        QCOMPARE_PT(value.baseline, label.baseline);
    }
    // Customer panel: heading at 0.85·fs, lines from 2.4·fs down in steps of 1.3·fs.
    const Box klant = block_box("klant_info");
    const auto heading = one(d, QStringLiteral("FACTUURADRES"));
    QCOMPARE_PT(heading.size, 7.65);
    QCOMPARE_PT(heading.baseline, klant.top() - 1.2 * 9);
    QCOMPARE_PT(heading.x, klant.left + 3);
    QCOMPARE_PT(one(d, QStringLiteral("Utrecht")).baseline, klant.top() - 2.4 * 9 - 1.3 * 9);

    // A block too low for its lines stops once a baseline falls below its bottom edge.
    edit_layout([](Layout& l) { (*find_block(l, "bedrijf_info"))["h"] = 10; });
    d = draw(env, 2, "low.pdf");
    QCOMPARE(d.find_line("Mijn Bedrijf").size(), 2); // logo block and company block
    QCOMPARE(d.find_line("Straat 1").size(), 1);
    QCOMPARE(d.find_line("1234 AB Amsterdam").size(), 0);
}

void TestFactuurPdf::status_colour_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("betaald") << "betaald"
                             << "BETAALD" << QColor("#2a9d3a");
    QTest::newRow("openstaand") << "openstaand"
                                << "OPENSTAAND" << QColor("#c9a020");
    QTest::newRow("vervallen") << "vervallen"
                               << "VERVALLEN" << QColor("#cc3030");
    QTest::newRow("other: block fg") << "verlopen"
                                     << "VERLOPEN" << QColor("#111111");
}

void TestFactuurPdf::status_colour() {
    QFETCH(QString, status);
    QFETCH(QString, printed);
    QFETCH(QColor, colour);
    TestEnv env;
    const auto d = draw(env, add_factuur({}, status));
    const auto w = one(d, printed);
    QVERIFY2(near(w.colour, colour), qPrintable(w.colour.name()));
    QCOMPARE(one(d, QStringLiteral("31-05-2024")).font, QStringLiteral("Helvetica"));
}

void TestFactuurPdf::address_without_customer_data() {
    QTest::addColumn<QVariant>("klant_id");
    QTest::addColumn<QString>("leverancier");
    QTest::addColumn<QString>("first_line");
    QTest::newRow("supplier text") << QVariant() << "Staples BV"
                                   << "Staples BV";
    QTest::newRow("neither") << QVariant() << "" << QString::fromUtf8("–");
    QTest::newRow("customer gone") << QVariant(99) << "KPN"
                                   << "KPN";
}

void TestFactuurPdf::address_without_customer() {
    QFETCH(QVariant, klant_id);
    QFETCH(QString, leverancier);
    QFETCH(QString, first_line);
    TestEnv env;
    const auto d = draw(env, add_factuur({}, "openstaand", klant_id, leverancier));
    const auto l = one(d, first_line);
    QCOMPARE(l.text, first_line);
    QCOMPARE(l.font, QStringLiteral("Helvetica-Bold"));
    QCOMPARE_PT(l.baseline, block_box("klant_info").top() - 2.4 * 9);
}

void TestFactuurPdf::table_rows_on_one_page() {
    TestEnv env;
    QList<Line> lines = numbered_lines(9);
    lines[0] = Line{"Uren", 2.5, 80.0};
    lines[1] = Line{"Stuks", 3.0, 10.0};
    lines[2] = Line{"Oud tarief", 1.0, 100.0, "6%"};
    const auto d = draw(env, add_factuur(lines));
    QVERIFY(d.ok);
    QCOMPARE(d.page_count(), 1);
    const Box t = block_box("regels_tabel");
    const double fs = 9;
    const QStringList head = {"Omschrijving", "Aantal", "Prijs excl.", "BTW %", "BTW bedrag", "Totaal incl."};
    double col = t.left;
    const double fractions[] = {0.38, 0.09, 0.14, 0.09, 0.14, 0.16};
    for (int c = 0; c < head.size(); ++c) {
        const auto h = one(d, head[c]);
        QCOMPARE(h.font, QStringLiteral("Helvetica-Bold"));
        QVERIFY(near(h.colour, QColor("#0d0f14")));
        // Text sits at the bottom of its cell: 2 pt padding plus the descender room.
        QCOMPARE_PT(h.baseline, t.top() - 2 * fs + 2 + 0.2 * fs);
        if (c == 0)
            QCOMPARE_PT(h.x, col + 3);
        else
            QCOMPARE_PT(h.right, col + fractions[c] * t.width - 3);
        col += fractions[c] * t.width;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const auto l = one(d, lines[i].omschrijving);
        QCOMPARE(l.font, QStringLiteral("Helvetica"));
        QVERIFY(near(l.colour, Qt::black));
        QCOMPARE_PT(l.baseline, t.top() - 2 * fs - (i + 1) * 1.8 * fs + 2 + 0.2 * fs);
    }
    const auto uren = one(d, "Uren").baseline, stuks = one(d, "Stuks").baseline,
               oud = one(d, "Oud tarief").baseline;
    const auto cell = [&](const QString& text, double baseline) {
        for (const auto& w : d.lines)
            if (w.text == text && std::abs(w.baseline - baseline) < 0.5) return true;
        return false;
    };
    QVERIFY(cell("2.50", uren));
    QVERIFY(cell(QString::fromUtf8("€ 242,00"), uren)); // 200 net + 42 VAT
    QVERIFY(cell("3", stuks));
    QVERIFY(cell("6%", oud));
    QVERIFY(cell(QString::fromUtf8("€ 21,00"), oud)); // an unknown code is taxed at 21 %
    // 200 + 30 + 100 + 6 × 10 = 390 net
    QCOMPARE(one(d, QString::fromUtf8("€ 390,00")).font, QStringLiteral("Helvetica"));
    QVERIFY(one(d, "TOTAAL incl. BTW").baseline < block_box("totalen").top());
}

void TestFactuurPdf::quantities_ignore_the_desktop_number_format() {
    TestEnv env;
    bool switched = false;
    pdftext::Document d;
    {
        CommaLocale comma;
        switched = comma.active();
        if (switched) d = draw(env, add_factuur({Line{"Uren", 2.5, 80.0}, Line{"Stuks", 3.0}}));
    }
    if (!switched) QSKIP("no locale with a decimal comma could be made");
    QVERIFY(d.ok);
    QCOMPARE(d.find_line("2.50").size(), 1);
    QCOMPARE(d.find_line("2,50").size(), 0);
    QCOMPARE(one(d, "3").baseline, one(d, "Stuks").baseline);
}

void TestFactuurPdf::long_invoices_continue_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("totals_hidden");
    QTest::addColumn<int>("pages");
    QTest::newRow("9 lines fit") << 9 << false << 1;
    QTest::newRow("10 lines") << 10 << false << 2;
    QTest::newRow("50 lines") << 50 << false << 6;
    QTest::newRow("50 lines, totals hidden") << 50 << true << 2;
}

void TestFactuurPdf::long_invoices_continue() {
    QFETCH(int, lines);
    QFETCH(bool, totals_hidden);
    QFETCH(int, pages);
    TestEnv env;
    set_settings({{"bedrijf_iban", "NL12 ABCD 0123 4567 89"}});
    if (totals_hidden) edit_layout([](Layout& l) { (*find_block(l, "totalen"))["visible"] = false; });
    const auto d = draw(env, add_factuur(numbered_lines(lines)));
    QVERIFY(d.ok);
    QCOMPARE(d.page_count(), pages);
    const Box t = block_box("regels_tabel");
    const double limit = totals_hidden ? block_box("footer_bar").top() : block_box("totalen").top();
    const double first_row = t.top() - 18 - 16.2 + 2 + 1.8;
    int expected_page = 0, last_page_of_previous = -1;
    for (int i = 1; i <= lines; ++i) {
        const auto hits = d.find_line(QStringLiteral("Regel %1").arg(i, 2, 10, QChar('0')));
        QCOMPARE(hits.size(), 1);
        const auto& w = hits[0];
        QVERIFY(w.page >= expected_page);
        if (w.page != last_page_of_previous)
            QCOMPARE_PT(w.baseline, first_row);        // each page starts at the top
        QVERIFY(w.baseline - 2 - 1.8 >= limit - 0.01); // nothing runs into the totals
        expected_page = last_page_of_previous = w.page;
    }
    for (int p = 0; p < pages; ++p) {
        const bool last = p == pages - 1;
        QCOMPARE(d.find_line("Omschrijving", p).size(), 1);
        QCOMPARE(d.find_line("Betaling binnen 14 dagen", p).size(), 1);
        QVERIFY(near(pdftext::pixel(env.path("f.pdf"), p, {5, 5}), QColor("#c9a84c"))); // header bar
        QCOMPARE(d.find_line("FACTUURADRES", p).size(), p == 0 ? 1 : 0);
        QCOMPARE(d.find_line("FACTUUR", p).size(), p == 0 ? 2 : 0); // title and address heading
        QCOMPARE(d.find_line("Betalen op", p).size(), last ? 1 : 0);
        QCOMPARE(d.find_line("TOTAAL incl. BTW", p).size(), last && !totals_hidden ? 1 : 0);
    }
    if (!totals_hidden) // every line is 10 net + 2,10 VAT
        QCOMPARE(d.find_line(fmt_eur(lines * 12.1), pages - 1).size(), 1);
}

void TestFactuurPdf::empty_invoice() {
    TestEnv env;
    const auto d = draw(env, add_factuur({}));
    QCOMPARE(d.page_count(), 1);
    QCOMPARE(d.find_line("Omschrijving").size(), 1);
    QCOMPARE(d.find(QString::fromUtf8("0,00")).size(), 3);
}

void TestFactuurPdf::hidden_and_removed_blocks() {
    TestEnv env;
    const QString path = env.path("f.pdf");
    auto d = draw(env, 2);
    QVERIFY(near(pdftext::pixel(path, 0, {5, 5}), QColor("#c9a84c")));
    QVERIFY(near(pdftext::pixel(path, 0, {5, PAGE_H - 5}), QColor("#c9a84c")));
    edit_layout([](Layout& l) {
        for (const char* id : {"header_bar", "footer_bar", "bedrijf_info"})
            (*find_block(l, id))["visible"] = false;
        l.erase(l.begin() + 2); // factuur_title
    });
    d = draw(env, 2);
    QVERIFY(near(pdftext::pixel(path, 0, {5, 5}), Qt::white));
    QVERIFY(near(pdftext::pixel(path, 0, {5, PAGE_H - 5}), Qt::white));
    QCOMPARE(d.find_line("Betaling binnen").size(), 0);
    QCOMPARE(d.find_line("Straat 1").size(), 0);
    QCOMPARE(d.find_line("FACTUUR").size(), 1); // only the address heading is left
    QCOMPARE(d.find_line("Mijn Bedrijf").size(), 1);
}

void TestFactuurPdf::logo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("png with alpha") << "png" << true;
    QTest::newRow("jpeg") << "jpg" << true;
    QTest::newRow("svg") << "svg" << true;
    QTest::newRow("unreadable") << "broken.png" << false;
    QTest::newRow("corrupt image") << "corrupt.png" << false;
    QTest::newRow("empty file") << "empty.png" << false;
    QTest::newRow("directory") << "dir.png" << false;
    QTest::newRow("corrupt svg") << "corrupt.svg" << false;
    QTest::newRow("missing") << "missing.png" << false;
}

void TestFactuurPdf::logo() {
    QFETCH(QString, kind);
    QFETCH(bool, drawn);
    TestEnv env;
    const QString file = env.path("logo." + kind);
    // 400 × 100 px: left half opaque red, right half transparent.
    QImage img(400, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter(&img).fillRect(0, 0, 200, 100, Qt::red);
    if (kind == "png") QVERIFY(img.save(file));
    if (kind == "jpg") QVERIFY(img.convertToFormat(QImage::Format_RGB32).save(file, "JPG"));
    if (kind == "svg")
        write_file(file, R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100">)"
                         R"(<rect x="0" y="0" width="200" height="100" fill="#ff0000"/></svg>)");
    if (kind == "broken.png") write_file(file, "not a picture");
    if (kind == "corrupt.png") write_file(file, "\x89PNG\r\n\x1a\n garbage garbage");
    if (kind == "empty.png") write_file(file, {});
    if (kind == "dir.png") QVERIFY(QDir().mkpath(file));
    if (kind == "corrupt.svg")
        write_file(file, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='1");
    set_settings({{"logo_pad", file}});
    const auto d = draw(env, 2);
    QVERIFY(d.ok);
    const Box b = block_box("bedrijf_naam_logo");
    QCOMPARE(d.images.size(), drawn ? 1 : 0);
    QCOMPARE(d.find_line("Mijn Bedrijf").size(), drawn ? 1 : 2); // else the name stands in for the logo
    if (!drawn) return;
    const auto& im = d.images[0];
    QCOMPARE_PT(im.box.height(), 39.7);
    QCOMPARE_PT(im.box.width(), 158.7);
    QCOMPARE_PT(im.box.left(), b.left);
    QCOMPARE_PT(im.bottom, b.bottom);
    const double y = PAGE_H - b.bottom - b.height / 2;
    QVERIFY(near(pdftext::pixel(env.path("f.pdf"), 0, {b.left + 20, y}), Qt::red));
    if (kind != "jpg") // transparent half shows the header bar beneath
        QVERIFY(near(pdftext::pixel(env.path("f.pdf"), 0, {b.left + 140, y}), QColor("#c9a84c")));
}

void TestFactuurPdf::empty_colours() {
    TestEnv env;
    edit_layout([](Layout& l) {
        auto& t = *find_block(l, "regels_tabel");
        for (const char* k : {"header_bg", "row_bg1", "row_bg2", "header_fg"})
            t[k] = "";
        t["bg"] = "#2040a0";
        (*find_block(l, "totalen"))["accent"] = "";
        (*find_block(l, "klant_info"))["fg"] = "";
        (*find_block(l, "bedrijf_info"))["fg"] = "";
    });
    const auto d = draw(env, 2);
    const Box t = block_box("regels_tabel");
    // No fill of their own: the block's fill shows through the header and the body rows.
    const QPointF header(t.left + 100, PAGE_H - t.top() + 9), row(t.left + 100, PAGE_H - t.top() + 18 + 8);
    QVERIFY(near(pdftext::pixel(env.path("f.pdf"), 0, header), QColor("#2040a0")));
    QVERIFY(near(pdftext::pixel(env.path("f.pdf"), 0, row), QColor("#2040a0")));
    QVERIFY(near(one(d, "Omschrijving").colour, QColor("#0d0f14")));
    QVERIFY(near(one(d, "TOTAAL incl. BTW").colour, QColor("#c9a84c")));
    // Empty text colour: light text on the dark customer panel, dark text on white paper.
    QVERIFY(near(one(d, "FACTUURADRES").colour, QColor(240, 240, 240)));
    QVERIFY(near(one(d, "Bakkerij De Korenbloem").colour, QColor(240, 240, 240)));
    QVERIFY(near(one(d, "Straat 1").colour, QColor(15, 15, 15)));
}

void TestFactuurPdf::outside_text_is_plain() {
    TestEnv env;
    const QString text = QString::fromUtf8("Café € 5 <b>x</b> (a) \\ \xe4\xb8\xad\tŸ");
    const auto d = draw(env, add_factuur({Line{text}}, "openstaand", QVariant(), "A&B <i>"));
    QVERIFY(d.ok);
    QCOMPARE(one(d, "Caf").text, QString::fromUtf8("Café € 5 <b>x</b> (a) \\ ? Ÿ"));
    QCOMPARE(one(d, "A&B").text, QStringLiteral("A&B <i>"));
}

void TestFactuurPdf::failures() {
    TestEnv env;
    const QString path = env.path("f.pdf");
    auto r = generate_factuur_pdf(9999, path);
    QCOMPARE(r, std::make_pair(false, QStringLiteral("Factuur niet gevonden")));
    QVERIFY(!QFile::exists(path));

    r = generate_factuur_pdf(2, env.path("no/such/dir/f.pdf"));
    QVERIFY(!r.first);
    QVERIFY(r.second.startsWith("PDF kon niet worden opgeslagen"));

    // A failed write leaves the file that was there.
    const QString map = env.path("alleen_lezen");
    QVERIFY(QDir().mkpath(map));
    const QString in_map = map + "/f.pdf";
    QVERIFY(generate_factuur_pdf(1, in_map).first);
    const QByteArray before = [&] {
        QFile f(in_map);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        QFile::setPermissions(map, QFile::ReadOwner | QFile::ExeOwner);
        const PlainUserRights rechten;
        r = generate_factuur_pdf(2, in_map);
        QFile::setPermissions(map, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(!r.first);
    QVERIFY(!r.second.isEmpty());
    QFile f(in_map);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// Font sizes and positions that no page can hold are drawn within the page and a readable size,
// never as an error or an empty second page.
void TestFactuurPdf::absurd_layout_values_stay_on_the_page_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("font size 0") << "footer_bar"
                                 << "font_size" << 0.0;
    QTest::newRow("font size 5000") << "bedrijf_info"
                                    << "font_size" << 5000.0;
    QTest::newRow("font size -50") << "factuur_meta"
                                   << "font_size" << -50.0;
    QTest::newRow("table font 0") << "regels_tabel"
                                  << "font_size" << 0.0;
    QTest::newRow("totals at 1e308 mm") << "totalen"
                                        << "x" << 1e308;
    QTest::newRow("totals below the page") << "totalen"
                                           << "y" << 400.0;
    QTest::newRow("customer 1e308 wide") << "klant_info"
                                         << "w" << 1e308;
}

void TestFactuurPdf::absurd_layout_values_stay_on_the_page() {
    QFETCH(QString, block);
    QFETCH(QString, field);
    QFETCH(double, value);
    TestEnv env;
    edit_layout([&](Layout& l) { (*find_block(l, block))[field.toStdString()] = value; });
    const auto d = draw(env, 2);
    QVERIFY(d.ok);
    QCOMPARE(d.page_count(), 1);
    for (const pdftext::Word& w : d.words) {
        QVERIFY2(w.size >= MIN_FONT_SIZE - 0.01 && w.size <= MAX_FONT_SIZE + 0.01, qPrintable(w.text));
        QVERIFY2(w.box.left() >= -0.5 && w.box.top() >= -0.5 && w.box.top() <= PAGE_H, qPrintable(w.text));
    }
    QVERIFY(!d.find_line("877,25").isEmpty());
}

// Whatever a layout file says, every character's box (as MuPDF measures it, with no clip) lies on the page,
// and the texts of a block stay inside the block it is drawn as.
void TestFactuurPdf::absurd_blocks_keep_every_character_on_the_page_data() {
    QTest::addColumn<QByteArray>("changes"); // JSON: block id to the fields it gets
    QTest::addColumn<QString>("block");      // the block whose texts are checked
    QTest::addColumn<QRectF>("drawn_mm");    // where that block is drawn, x/y/w/h in mm
    QTest::addColumn<QStringList>("texts");  // words it must show inside itself
    const QStringList bedragen{"725,00", "152,25", "877,25"};
    QTest::newRow("totals squeezed past the top-left")
        << QByteArray(R"({"totalen": {"x": -1e308, "y": -5, "w": -20}})") << "totalen" << QRectF(0, 0, 82, 32)
        << bedragen;
    QTest::newRow("customer font 1e308")
        << QByteArray(R"({"klant_info": {"font_size": 1e308}})") << "klant_info" << QRectF(8, 78, 90, 36)
        << QStringList{"FACTUURADRES", "Bakkerij"};
    QTest::newRow("large totals at the page's foot")
        << QByteArray(R"({"totalen": {"y": 290, "font_size": 48}, "iban_regel": {"visible": false}})")
        << "totalen" << QRectF(120, 265, 82, 32) << bedragen;
    QTest::newRow("96 pt footer") << QByteArray(R"({"footer_bar": {"font_size": 96}})") << "footer_bar"
                                  << QRectF(0, 283, 210, 14) << QStringList();
    QTest::newRow("title 1e308 wide and high")
        << QByteArray(R"({"factuur_title": {"x": 1e308, "w": 1e308, "h": 1e308, "font_size": 96}})")
        << "factuur_title" << QRectF(0, 0, 210, 297) << QStringList{"FACTUUR"};
    QTest::newRow("narrow meta block") << QByteArray(R"({"factuur_meta": {"w": 12, "font_size": 20}})")
                                       << "factuur_meta" << QRectF(120, 34, 12, 28) << QStringList();
}

void TestFactuurPdf::absurd_blocks_keep_every_character_on_the_page() {
    QFETCH(QByteArray, changes);
    QFETCH(QString, block);
    QFETCH(QRectF, drawn_mm);
    QFETCH(QStringList, texts);
    TestEnv env;
    const auto wijzigingen = nlohmann::ordered_json::parse(changes.toStdString());
    edit_layout([&](Layout& l) {
        for (const auto& [id, fields] : wijzigingen.items())
            for (const auto& [key, value] : fields.items())
                (*find_block(l, QString::fromStdString(id)))[key] = value;
    });
    const auto d = draw(env, 2); // F2024-002: € 725,00 + € 152,25 = € 877,25
    QVERIFY(d.ok);
    const QRectF page(0, 0, 595.28, PAGE_H);
    const QRectF drawn(drawn_mm.x() * K, drawn_mm.y() * K, drawn_mm.width() * K, drawn_mm.height() * K);
    const auto inside = [](const QRectF& box, const QRectF& area) {
        return box.left() >= area.left() - 0.01 && box.right() <= area.right() + 0.01 &&
               box.top() >= area.top() - 0.01 && box.bottom() <= area.bottom() + 0.01;
    };
    for (const pdftext::Word& w : d.words)
        QVERIFY2(inside(w.box, page), qPrintable(QStringLiteral("%1 at %2, %3 - %4, %5")
                                                     .arg(w.text)
                                                     .arg(w.box.left())
                                                     .arg(w.box.top())
                                                     .arg(w.box.right())
                                                     .arg(w.box.bottom())));
    for (const QString& text : texts) {
        const QList<pdftext::Word> found = d.find(text);
        QVERIFY2(std::any_of(found.begin(), found.end(), [&](const auto& w) { return inside(w.box, drawn); }),
                 qPrintable(text + " not inside " + block + ": " + d.page_text(0)));
    }
}

void TestFactuurPdf::huge_logo_is_scaled_down() {
    TestEnv env;
    // 3000 × 3000 px of noise: a file of many megabytes that no compression shrinks.
    QImage img(3000, 3000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u) | 0xff000000u;
    }
    const QString logo = env.path("logo.png");
    QVERIFY(img.save(logo));
    QVERIFY(QFileInfo(logo).size() > 10'000'000);
    set_settings({{"logo_pad", logo}});
    const auto d = draw(env, 2);
    QVERIFY(d.ok);
    QCOMPARE(d.images.size(), 1);
    QVERIFY(QFileInfo(env.path("f.pdf")).size() < 1'000'000);
}

// Odd and hostile data: broken layout fields, awkward names, null values and huge amounts. Nothing may
// crash or throw; a failure says why.
void TestFactuurPdf::broken_layout_fields_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("value"); // JSON text
    QTest::newRow("font size as text")
        << QByteArray("footer_bar") << QByteArray("font_size") << QByteArray("\"groot\"");
    QTest::newRow("negative font size")
        << QByteArray("bedrijf_info") << QByteArray("font_size") << QByteArray("-9");
    QTest::newRow("enormous font size")
        << QByteArray("factuur_meta") << QByteArray("font_size") << QByteArray("1e6");
    QTest::newRow("tiny table font") << QByteArray("regels_tabel") << QByteArray("font_size")
                                     << QByteArray("1e-300");
    QTest::newRow("negative table font")
        << QByteArray("regels_tabel") << QByteArray("font_size") << QByteArray("-9");
    QTest::newRow("negative width") << QByteArray("klant_info") << QByteArray("w") << QByteArray("-90");
    QTest::newRow("negative height") << QByteArray("regels_tabel") << QByteArray("h") << QByteArray("-500");
    QTest::newRow("block off the page") << QByteArray("totalen") << QByteArray("x") << QByteArray("1e9");
    QTest::newRow("block beyond float") << QByteArray("totalen") << QByteArray("y") << QByteArray("1e300");
    QTest::newRow("table beyond float")
        << QByteArray("regels_tabel") << QByteArray("y") << QByteArray("-1e300");
    QTest::newRow("width beyond float") << QByteArray("header_bar") << QByteArray("w") << QByteArray("1e300");
    QTest::newRow("unknown id") << QByteArray("bedrijf_info") << QByteArray("id") << QByteArray("\"geheim\"");
    QTest::newRow("id as number") << QByteArray("bedrijf_info") << QByteArray("id") << QByteArray("7");
    QTest::newRow("x as text") << QByteArray("bedrijf_info") << QByteArray("x") << QByteArray("\"10\"");
    QTest::newRow("bg as number") << QByteArray("header_bar") << QByteArray("bg") << QByteArray("123");
    QTest::newRow("fg as list") << QByteArray("klant_info") << QByteArray("fg") << QByteArray("[1,2]");
    QTest::newRow("visible as text") << QByteArray("footer_bar") << QByteArray("visible")
                                     << QByteArray("\"nee\"");
    QTest::newRow("table header colour object")
        << QByteArray("regels_tabel") << QByteArray("header_bg") << QByteArray("{}");
    QTest::newRow("accent garbage") << QByteArray("totalen") << QByteArray("accent")
                                    << QByteArray("\"#zzzzzz\"");
}

void TestFactuurPdf::broken_layout_fields() {
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, value);
    TestEnv env;
    auto doc = nlohmann::ordered_json::array();
    for (LayoutBlock b : DEFAULT_BLOCKS()) {
        if (b["id"] == block.toStdString())
            b[field.toStdString()] = nlohmann::ordered_json::parse(value.toStdString());
        doc.push_back(b);
    }
    write_file(env.path(LAYOUT_FILE), QByteArray::fromStdString(doc.dump()));
    const int id = add_factuur(QList<Line>(40, Line{"Klant", 2.0, 10.0}), "openstaand", add_klant("Klant"));
    const QString path = env.path("f.pdf");
    expect_pdf_or_reason(generate_factuur_pdf(id, path), path);
}

void TestFactuurPdf::awkward_names_data() {
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("shown"); // a word the PDF must hold
    QTest::newRow("markup") << QStringLiteral("Jan & <Piet> \"B.V.\" \\ 'x'") << QStringLiteral("<Piet>");
    QTest::newRow("emoji") << QStringLiteral("Bloem 🌷 Shop") << QStringLiteral("Bloem");
    QTest::newRow("line breaks") << QStringLiteral("Regel een\r\nRegel twee\nDrie") << QStringLiteral("twee");
    QTest::newRow("500 characters") << QString(500, QChar('W')) << QString();
    QTest::newRow("control characters")
        << QStringLiteral("Nul\u0000Bel\u0007Tab\tEind") << QStringLiteral("Eind");
    QTest::newRow("parentheses") << QStringLiteral("(Haakjes) ) ( \\) Co") << QStringLiteral("(Haakjes)");
}

void TestFactuurPdf::awkward_names() {
    QFETCH(QString, naam);
    QFETCH(QString, shown);
    TestEnv env;
    set_settings({{"bedrijf_naam", naam}});
    set_settings({{"factuur_footer", naam}});
    const int id = add_factuur({Line{naam}}, "openstaand", add_klant(naam));
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY2(doc.ok, qPrintable(doc.error));
    if (!shown.isEmpty()) QVERIFY2(!doc.find(shown).isEmpty(), qPrintable(doc.page_text(0)));
    // Every text stays on the page it was drawn on.
    for (const auto& w : doc.words) {
        QVERIFY2(w.x >= -0.5 && w.right <= doc.pages[w.page].width() + 0.5,
                 qPrintable(QStringLiteral("%1 at %2..%3").arg(w.text.left(20)).arg(w.x).arg(w.right)));
    }
}

void TestFactuurPdf::null_lines_and_status() {
    TestEnv env;
    const int id =
        add_factuur({Line{"Klant", null_value(), 10.0, "21%"}, Line{"Klant", 2.0, null_value(), "9%"},
                     Line{"Klant", 3.0, 5.0, QVariant(QMetaType(QMetaType::QString))},
                     Line{"Klant", "veel", "duur", "??"}},
                    QVariant(QMetaType(QMetaType::QString)), add_klant("Klant"), QString(), "31-05-2024");
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY(doc.ok);
    // Null quantities and prices count as 0; the line without a rate pays 21%: 15 + 3,15.
    QVERIFY2(!doc.find_line(QString::fromUtf8("€ 18,15")).isEmpty(), qPrintable(doc.page_text(0)));
    QVERIFY(!doc.find_line("31-05-2024").isEmpty());
    QVERIFY(doc.find_line("OPENSTAAND").isEmpty()); // no stored status, none printed
}

void TestFactuurPdf::huge_amounts_data() {
    QTest::addColumn<double>("aantal");
    QTest::addColumn<double>("prijs");
    QTest::addColumn<QString>("totaal");
    QTest::newRow("a trillion") << 1.0 << 1e12 << QString::fromUtf8("€ 1.210.000.000.000,00");
    QTest::newRow("many of them") << 1e6 << 1e12 << QString::fromUtf8("€ 1.210.000.000.000.000.000,00");
    QTest::newRow("many decimals") << 3.0 << 0.333333333333 << QString::fromUtf8("€ 1,21");
    QTest::newRow("negative") << 1.0 << -1e12 << QString::fromUtf8("€ -1.210.000.000.000,00");
}

void TestFactuurPdf::huge_amounts() {
    QFETCH(double, aantal);
    QFETCH(double, prijs);
    QFETCH(QString, totaal);
    TestEnv env;
    const int id = add_factuur({Line{"Klant", aantal, prijs}}, "openstaand", add_klant("Klant"));
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY(doc.ok);
    const auto hits = doc.find_line(totaal);
    QVERIFY2(hits.size() >= 2, qPrintable(doc.page_text(0))); // the line's total and the invoice total
    // Each amount stays inside its own column: no two texts of one table row overlap.
    for (const auto& a : doc.words)
        for (const auto& b : doc.words)
            if (&a != &b && std::abs(a.baseline - b.baseline) < 0.5 && a.x < b.x)
                QVERIFY2(a.right <= b.x + 0.5,
                         qPrintable(QStringLiteral("'%1' runs into '%2'").arg(a.text, b.text)));
}

QTEST_MAIN(TestFactuurPdf)
#include "test_factuur_pdf.moc"
