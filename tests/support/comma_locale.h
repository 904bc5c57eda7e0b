#pragma once
#include <QByteArray>
#include <QTemporaryDir>

// Switches the C library's number format to one with a decimal comma, as Qt does on a Dutch
// desktop, for as long as the object lives. Builds such a locale with localedef where none is
// installed; active() is false when neither works.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

private:
    QTemporaryDir dir_;
    QByteArray before_;
    bool active_ = false;
};
