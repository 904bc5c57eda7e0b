#include "books/ui/rollen_dialog.h"

#include "books/grootboek_rollen.h"
#include "core/db_foutmelding.h"
#include "core/rekeningen_store.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

RollenDialog::RollenDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rekeningen voor het grootboek"));
    setMinimumSize(560, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(dialog_heading(QStringLiteral("Systeemrekeningen"), 14));

    QHash<QString, int> rollen;
    QList<Rekening> rekeningen;
    try {
        rollen = rol_rekeningen();
        rekeningen = load_rekeningen();
    } catch (const std::exception& e) {
        prompts::warning(parent, QStringLiteral("Fout"), foutmelding(e));
    }
    tabel = new QTableWidget(int(GROOTBOEK_ROLLEN().size()), 2);
    tabel->setHorizontalHeaderLabels({"Rol", "Rekening"});
    tabel->verticalHeader()->setVisible(false);
    tabel->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tabel->setColumnWidth(0, 220);
    tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < GROOTBOEK_ROLLEN().size(); ++r) {
        const GrootboekRol& g = GROOTBOEK_ROLLEN().at(r);
        tabel->setItem(r, 0, new QTableWidgetItem(rol_omschrijving(g.rol)));
        auto* c = new QComboBox;
        for (const Rekening& k : rekeningen)
            c->addItem(k.code + QStringLiteral("  ") + k.naam, k.id);
        c->setCurrentIndex(std::max(0, c->findData(rollen.value(g.rol))));
        tabel->setCellWidget(r, 1, c);
        combos.insert(g.rol, c);
    }
    layout->addWidget(tabel, 1);
    layout->addWidget(make_divider());
    add_dialog_buttons(this, layout, &RollenDialog::_save);
}

void RollenDialog::_save() {
    if (save_or_fout(this, [&] {
            for (auto it = combos.cbegin(); it != combos.cend(); ++it)
                if (it.value()->currentIndex() >= 0)
                    zet_rol_rekening(it.key(), it.value()->currentData().toInt());
        }))
        accept();
}
