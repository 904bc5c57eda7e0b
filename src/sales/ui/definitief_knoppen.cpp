#include "sales/ui/definitief_knoppen.h"

#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/ui/date_field.h"
#include "core/ui/prompts.h"
#include "core/ui/register_table.h"
#include "sales/definitief.h"
#include "sales/ui/crediteren_dialog.h"
#include "sales/ui/definitief_vraag.h"
#include "sales/ui/factuur_dialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

namespace {
QSet<int> definitieve(const QList<int>& ids) {
    QSet<int> out;
    try {
        Db db = get_db();
        for (int id : ids)
            if (is_definitief(db, id)) out.insert(id);
    } catch (const DbError&) {
    }
    return out;
}

bool hoort_bij(QWidget* w, const QList<QWidget*>& vrij) {
    for (QWidget* v : vrij)
        if (v && (w == v || v->isAncestorOf(w))) return true;
    return false;
}

void maak_alleen_lezen(FactuurDialog& d) {
    const QList<QWidget*> vrij = {static_cast<QWidget*>(d.status_combo),
                                  static_cast<QWidget*>(d.betaaldatum_edit)};
    const auto zet = [&](auto* w) {
        if (!hoort_bij(w, vrij)) w->setEnabled(false);
    };
    for (auto* w : d.findChildren<QComboBox*>())
        zet(w);
    for (auto* w : d.findChildren<QAbstractSpinBox*>())
        zet(w);
    for (auto* w : d.findChildren<QLineEdit*>())
        zet(w);
    for (auto* w : d.findChildren<QPlainTextEdit*>())
        zet(w);
    for (auto* w : d.findChildren<QAbstractItemView*>())
        zet(w);
    for (auto* w : d.findChildren<QCheckBox*>())
        zet(w);
    if (d.btn_regel) d.btn_regel->setEnabled(false);
}

QBoxLayout* knoppenrij(FactuurDialog& d) {
    for (QBoxLayout* l : d.findChildren<QBoxLayout*>())
        if (l->indexOf(d.btn_pdf) >= 0) return l;
    return nullptr;
}
} // namespace

void definitief_rijknoppen(RegisterTable* tabel, const QList<int>& ids, const QStringList& alle_knoppen) {
    const QSet<int> vast = definitieve(ids);
    for (int r = 0; r < ids.size(); ++r) {
        QStringList keys = alle_knoppen;
        if (vast.contains(ids.at(r))) {
            keys.removeAll(QStringLiteral("definitief"));
            keys.removeAll(QStringLiteral("wis"));
        } else {
            keys.removeAll(QStringLiteral("crediteer"));
        }
        tabel->set_row_buttons(r, keys);
    }
}

VerzendWacht::VerzendWacht(const QString& key, int factuur_id) : id_(factuur_id) {
    static const QStringList verzenden = {QStringLiteral("pdf"), QStringLiteral("print"),
                                          QStringLiteral("mail"), QStringLiteral("ubl")};
    if (!verzenden.contains(key)) return;
    try {
        let_op_ = !is_definitief(factuur_id);
    } catch (const DbError&) {
    }
}

bool VerzendWacht::werd_definitief() const {
    if (!let_op_) return false;
    try {
        return is_definitief(id_);
    } catch (const DbError&) {
        return false;
    }
}

bool crediteren_vragen(QWidget* parent, int factuur_id) {
    CrediterenDialog dlg(parent, factuur_id);
    if (prompts::exec(dlg) != QDialog::Accepted) return false;
    prompts::information(parent, QStringLiteral("Crediteren"),
                         QStringLiteral("De creditnota is gemaakt; u vindt hem bij Creditnota's."));
    return true;
}

bool definitief_rij_actie(QWidget* parent, const QString& key, int factuur_id) {
    if (key == QLatin1String("definitief")) return definitief_maken_vragen(parent, factuur_id);
    if (key == QLatin1String("crediteer")) return crediteren_vragen(parent, factuur_id);
    return false;
}

void toon_definitief_in_editor(FactuurDialog& d) {
    if (!d.factuur_id || d.ftype == QLatin1String("inkoop")) return;
    const int id = *d.factuur_id;
    bool vast = false;
    try {
        vast = is_definitief(id);
    } catch (const DbError&) {
        return;
    }
    QBoxLayout* rij = knoppenrij(d);
    if (vast) {
        maak_alleen_lezen(d);
        d.setWindowTitle(d.windowTitle() + QStringLiteral(" (definitief)"));
        if (auto* col = qobject_cast<QBoxLayout*>(d.layout())) {
            auto* melding = new QLabel(QStringLiteral("Deze factuur is definitief: alleen de status en de "
                                                      "betaaldatum kunnen nog wijzigen."));
            melding->setObjectName(QStringLiteral("lbl_definitief"));
            melding->setWordWrap(true);
            col->insertWidget(0, melding);
        }
        if (rij && d.ftype == QLatin1String("verkoop")) {
            auto* knop = new QPushButton(QStringLiteral("Crediteren"));
            knop->setObjectName(QStringLiteral("btn_crediteren"));
            knop->setAutoDefault(false);
            rij->insertWidget(rij->indexOf(d.btn_pdf), knop);
            QObject::connect(knop, &QPushButton::clicked, &d, [&d, id] {
                if (crediteren_vragen(&d, id)) d.reject();
            });
        }
        return;
    }
    if (!rij) return;
    auto* knop = new QPushButton(QStringLiteral("Definitief maken"));
    knop->setObjectName(QStringLiteral("btn_definitief"));
    knop->setAutoDefault(false);
    rij->insertWidget(rij->indexOf(d.btn_pdf), knop);
    QObject::connect(knop, &QPushButton::clicked, &d, [&d, id, knop] {
        if (!definitief_maken_vragen(&d, id)) return;
        knop->hide();
        toon_definitief_in_editor(d);
    });
}
