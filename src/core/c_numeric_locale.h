#pragma once
#include <string>

// Qt sets the C library's number format from the desktop at start-up, so on a Dutch desktop printf
// writes "12,5". Libraries that write files with printf (libxlsxwriter) must run under this guard,
// which switches to the "C" number format and back.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string before_;
};
