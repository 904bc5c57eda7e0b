#include "support/test_env.h"

#include "core/clock.h"
#include "core/credential_store.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/platform.h"

#include <QDir>
#include <QTest>

TestEnv::TestEnv(bool with_database, const QDate& pinned_today)
    : old_cwd_(QDir::currentPath()), responder_(std::make_unique<prompts::Responder>()) {
    set_data_dir_for_tests(data_.path());
    QDir::setCurrent(work_.path());
    credentials::use_file_store_only(true);
    set_today_for_tests(pinned_today);
    platform::set_hand_over_for_tests([](const QString&, const QString&) {});
    set_busy_timeout_for_tests(100); // a locked database fails fast instead of after 5 s
    set_disk_sync_for_tests(false);  // the folder is thrown away; waiting for the disk tests nothing
    if (with_database) init_db();
}

TestEnv::~TestEnv() {
    // A scripted dialog that never opened: the action under test did not open what it should.
    if (responder_->pending_dialogs() > 0 && !QTest::currentTestFailed())
        QTest::qFail("a scripted dialog never opened", __FILE__, __LINE__);
    responder_.reset();
    set_busy_timeout_for_tests(-1);
    set_disk_sync_for_tests(true);
    platform::set_hand_over_for_tests({});
    set_today_for_tests(QDate());
    QDir::setCurrent(old_cwd_);
    set_data_dir_for_tests(QString());
}

QString TestEnv::path(const QString& name) const {
    return QDir(work_.path()).filePath(name);
}
