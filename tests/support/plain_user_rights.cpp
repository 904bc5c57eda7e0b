#include "support/plain_user_rights.h"

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr std::uint32_t OVERRIDES =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
} // namespace

PlainUserRights::PlainUserRights() {
    if (geteuid() != 0) return;
    __user_cap_data_struct data[2] = {};
    active_ = capabilities(data, false);
    if (!active_) return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    data[0].effective &= ~OVERRIDES;
    dropped_ = active_ = capabilities(data, true);
}

PlainUserRights::~PlainUserRights() {
    if (!dropped_) return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    capabilities(data, true);
}
#else
PlainUserRights::PlainUserRights() {}
PlainUserRights::~PlainUserRights() {}
#endif
