// A backup put back: the archive is checked whole before anything in the data folder changes.
#include "fuzz_support.h"
#include "settings/backup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    try {
        zet_backup_terug(fuzz::bestand(data, size, QStringLiteral("backup.zip")));
    } catch (const std::exception&) {
        // a database error of a restored file ends the action, as in the program
    }
    return 0;
}
