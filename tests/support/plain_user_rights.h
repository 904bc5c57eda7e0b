#pragma once
#include <cstdint>

// While alive, the calling thread is held to file permissions even when the tests run as root (as in
// containers): the capabilities that let root write into read-only files and folders are dropped from its
// effective set, and put back afterwards. For a normal user it does nothing.
class PlainUserRights {
public:
    PlainUserRights();
    ~PlainUserRights();
    PlainUserRights(const PlainUserRights&) = delete;
    PlainUserRights& operator=(const PlainUserRights&) = delete;
    bool active() const { return active_; } // false when root could not give them up

private:
    bool dropped_ = false;
    bool active_ = true;
    std::uint32_t saved_[2] = {0, 0};
};
