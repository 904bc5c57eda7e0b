#include "app/administratie_slot.h"

#include <QDir>

AdministratieSlot::AdministratieSlot(const QString& map)
    : lock_(QDir(map).filePath(QStringLiteral("velmora.lock"))) {
    // Only a lock whose process is gone counts as stale, never one that is merely old: the program runs
    // for days.
    lock_.setStaleLockTime(0);
    if (lock_.tryLock(0))
        uitkomst_ = Uitkomst::Genomen;
    else if (lock_.error() == QLockFile::LockFailedError)
        uitkomst_ = Uitkomst::AlGeopend;
    else
        uitkomst_ = Uitkomst::NietSchrijfbaar;
}
