#pragma once
#include <QLockFile>
#include <QString>

// Holds velmora.lock in the data directory for as long as it lives, so a second copy of the program
// cannot open the same administration: when both edited one invoice, the later save would overwrite
// the other's change. A lock left behind by a run that crashed is taken over.
class AdministratieSlot {
public:
    enum class Uitkomst {
        Genomen,         // this run holds the administration
        AlGeopend,       // another running copy holds it
        NietSchrijfbaar, // the folder takes no lock file (read-only): nobody can save there anyway
    };

    explicit AdministratieSlot(const QString& map);
    Uitkomst uitkomst() const { return uitkomst_; }

private:
    QLockFile lock_;
    Uitkomst uitkomst_;
};
