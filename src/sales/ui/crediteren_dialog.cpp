#include "sales/ui/crediteren_dialog.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/document_totalen.h"
#include "core/money.h"
#include "core/ui/prompts.h"
#include "sales/definitief.h"
#include "sales/facturen_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CrediterenDialog::CrediterenDialog(QWidget* parent, int factuur_id)
    : QDialog(parent), factuur_id_(factuur_id) {
    setWindowTitle(QStringLiteral("Crediteren"));
    auto* col = new QVBoxLayout(this);
    const auto f = load_factuur(factuur_id);
    auto* uitleg = new QLabel(QStringLiteral("Kies de regels van factuur %1 die de creditnota terugneemt:")
                                  .arg(f ? f->nummer : QString()));
    uitleg->setTextFormat(Qt::PlainText);
    col->addWidget(uitleg);
    lijst = new QListWidget;
    if (f)
        for (const Regel& r : f->regels) {
            auto* item = new QListWidgetItem(QStringLiteral("%1 × %2  %3  (%4)")
                                                 .arg(fmt_decimaal(r.aantal, 2), r.omschrijving,
                                                      fmt_eur(bereken_regel(r).netto), r.btw_tarief));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            lijst->addItem(item);
        }
    col->addWidget(lijst);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch(1);
    auto* annuleren = new QPushButton(QStringLiteral("Annuleren"));
    auto* ok = new QPushButton(QStringLiteral("Creditnota maken"));
    ok->setObjectName(QStringLiteral("btn_primary"));
    knoppen->addWidget(annuleren);
    knoppen->addWidget(ok);
    col->addLayout(knoppen);
    connect(annuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &CrediterenDialog::_save);
}

QList<int> CrediterenDialog::gekozen() const {
    QList<int> out;
    for (int i = 0; i < lijst->count(); ++i)
        if (lijst->item(i)->checkState() == Qt::Checked) out.append(i);
    return out;
}

void CrediterenDialog::_save() {
    const QList<int> regels = gekozen();
    if (regels.isEmpty()) {
        prompts::warning(this, QStringLiteral("Crediteren"), QStringLiteral("Kies ten minste één regel."));
        return;
    }
    try {
        creditnota_id_ = crediteer_factuur(factuur_id_, regels);
    } catch (const DbError& e) {
        prompts::critical(this, QStringLiteral("Fout"), db_foutmelding(e));
        return;
    }
    accept();
}
