#pragma once
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/ui/prompts.h"

// A fresh world for one test: data directory and working directory in temporary folders,
// credentials in the file store, today pinned, every prompt answered by a scripted responder, and a
// short wait on a locked database.
class TestEnv {
public:
    explicit TestEnv(bool with_database = true, const QDate& pinned_today = QDate(2024, 6, 15));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString data_dir() const { return data_.path(); }
    QString work_dir() const { return work_.path(); }
    QString path(const QString& name) const; // a file in the working directory
    prompts::Responder& prompts() { return *responder_; }

private:
    QTemporaryDir data_;
    QTemporaryDir work_;
    QString old_cwd_;
    std::unique_ptr<prompts::Responder> responder_;
};
