#include "settings/ui/wijzigingen_page.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/date_field.h"
#include "core/ui/flow_layout.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString actie_tekst(const QString& a) {
    if (a == QLatin1String("insert")) return QStringLiteral("nieuw");
    if (a == QLatin1String("update")) return QStringLiteral("gewijzigd");
    if (a == QLatin1String("delete")) return QStringLiteral("verwijderd");
    return a;
}
QString kort(const QString& json) {
    return json.size() > 160 ? json.left(157) + QStringLiteral("…") : json;
}
} // namespace

WijzigingenPage::WijzigingenPage(QWidget* parent) : Page(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    card = new RegisterCard(this, {"Tijd", "Tabel", "Rij", "Actie", "Oud", "Nieuw"},
                            {.stretch_column = 5, .row_height = 32, .buttons = {}, .button_column = 0});
    card->add_title(QStringLiteral("Wijzigingen"), QStringLiteral(LOOK_TEXT));
    lbl_aantal = card->add_info_label();
    // The filters on a bar of their own that wraps: beside the title they made the page wider than a
    // small window.
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("card"));
    auto* filters = new FlowLayout(bar, 8);
    filters->setContentsMargins(16, 8, 16, 8);
    filters->addWidget(new QLabel(QStringLiteral("Tabel:")));
    tabel_combo = new QComboBox;
    filters->addWidget(tabel_combo);
    met_datum = new QCheckBox(QStringLiteral("Van"));
    filters->addWidget(met_datum);
    van_edit = new DateField(today().addMonths(-1));
    filters->addWidget(van_edit);
    filters->addWidget(new QLabel(QStringLiteral("t/m")));
    tot_edit = new DateField(today());
    filters->addWidget(tot_edit);
    btn_controleer = new QPushButton(QStringLiteral("Keten controleren"));
    btn_controleer->setObjectName(QStringLiteral("btn_primary"));
    btn_controleer->setFixedHeight(32);
    filters->addWidget(btn_controleer);
    col->addWidget(bar);
    lbl_keten = new QLabel;
    lbl_keten->setTextFormat(Qt::PlainText);
    lbl_keten->setObjectName(QStringLiteral("lbl_keten"));
    col->addWidget(lbl_keten);
    col->addWidget(card, 1);
    connect(btn_controleer, &QPushButton::clicked, this, &WijzigingenPage::_controleer);
    connect(tabel_combo, &QComboBox::currentIndexChanged, this, &WijzigingenPage::refresh);
    connect(met_datum, &QCheckBox::toggled, this, &WijzigingenPage::refresh);
    connect(van_edit, &QDateEdit::dateChanged, this, &WijzigingenPage::refresh);
    connect(tot_edit, &QDateEdit::dateChanged, this, &WijzigingenPage::refresh);
}

wijzigingslog::WijzigingFilter WijzigingenPage::_filter() const {
    wijzigingslog::WijzigingFilter f;
    if (tabel_combo->currentIndex() > 0) f.tabel = tabel_combo->currentText();
    if (met_datum->isChecked()) {
        f.van = iso_datum(van_edit->date());
        f.tot = iso_datum(tot_edit->date());
    }
    return f;
}

void WijzigingenPage::refresh() {
    RegisterTable* t = card->table();
    try {
        {
            const QString gekozen = tabel_combo->currentText();
            const QSignalBlocker stil(tabel_combo);
            tabel_combo->clear();
            tabel_combo->addItem(QStringLiteral("Alle tabellen"));
            tabel_combo->addItems(wijzigingslog::tabellen_in_log());
            const int at = tabel_combo->findText(gekozen);
            tabel_combo->setCurrentIndex(at < 0 ? 0 : at);
        }
        const wijzigingslog::WijzigingFilter f = _filter();
        const QList<wijzigingslog::Wijziging> rijen = wijzigingslog::load_wijzigingen(f);
        t->setRowCount(0);
        t->setRowCount(int(rijen.size()));
        for (int r = 0; r < rijen.size(); ++r) {
            const wijzigingslog::Wijziging& w = rijen.at(r);
            t->set_row_id(r, int(w.id));
            t->set_text(r, 0, w.tijd.left(19));
            t->set_text(r, 1, w.tabel);
            t->set_text(r, 2, QString::number(w.rij_id));
            t->set_text(r, 3, actie_tekst(w.actie));
            t->set_text(r, 4, kort(w.oud));
            t->set_text(r, 5, kort(w.nieuw));
        }
        lbl_aantal->setText(rijen.size() >= f.limiet
                                ? QStringLiteral("de nieuwste %1 regels").arg(rijen.size())
                                : QStringLiteral("%1 regels").arg(rijen.size()));
    } catch (const DbError& e) {
        lbl_aantal->setText(db_foutmelding(e));
    }
}

void WijzigingenPage::_controleer() {
    try {
        lbl_keten->setText(wijzigingslog::controleer_keten().tekst());
    } catch (const DbError& e) {
        lbl_keten->setText(db_foutmelding(e));
    }
}
