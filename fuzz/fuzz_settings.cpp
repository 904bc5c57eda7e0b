// The settings file as it is read at every start and arrives with a restored backup.
#include "core/paths.h"
#include "core/settings.h"
#include "fuzz_support.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    {
        QFile f(settings_file());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const Settings s = load_settings();
    for (const QString& k : s.keys())
        (void)s.value(k).size();
    return 0;
}
