#include "books/ui/boekjaar_heropenen_vraag.h"

#include "books/boekjaar_heropenen.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"

bool heropen_boekjaar_vragen(QWidget* parent) {
    try {
        const QList<int> jaren = gesloten_boekjaren();
        if (jaren.isEmpty()) {
            prompts::information(parent, QStringLiteral("Boekjaar heropenen"),
                                 QStringLiteral("Er is geen afgesloten boekjaar."));
            return false;
        }
        QStringList keuzes;
        for (int j : jaren)
            keuzes.append(QString::number(j));
        const auto keuze = prompts::item(parent, QStringLiteral("Boekjaar heropenen"),
                                         QStringLiteral("Welk boekjaar wilt u heropenen?"), keuzes);
        if (!keuze) return false;
        const int jaar = keuze->toInt();
        if (!prompts::question(
                parent, QStringLiteral("Boekjaar heropenen"),
                QStringLiteral("Boekjaar %1 heropenen? De documenten van dat jaar kunnen dan weer "
                               "worden gewijzigd. Het heropenen wordt vastgelegd in het "
                               "wijzigingslog.")
                    .arg(jaar)))
            return false;
        heropen_boekjaar(jaar);
        prompts::information(parent, QStringLiteral("Boekjaar heropend"),
                             QStringLiteral("Boekjaar %1 is heropend.").arg(jaar));
        return true;
    } catch (const DbError& e) {
        prompts::critical(parent, QStringLiteral("Fout"), db_foutmelding(e));
        return false;
    }
}
