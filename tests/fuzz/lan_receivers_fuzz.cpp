// Fuzzes the match's LAN receivers as the session hands them a payload. First byte: bit 7
// the role (set: host), the rest picks the screen showing; the remaining bytes are the
// payload. Only a payload of exactly the expected size may change anything, and nothing it
// changes may leave its range.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/lan_receivers_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool host = (data[0] & 0x80) != 0;
    constexpr size_t kScreenCount = sizeof lan_receivers::kScreens / sizeof lan_receivers::kScreens[0];
    const int32_t token = lan_receivers::kScreens[(data[0] & 0x7F) % kScreenCount];
    if (const char* fault = lan_receivers::FeedAndCheck(host, token, data + 1, size - 1)) {
        std::fprintf(stderr, "Token %d, %s, %zu bytes: %s\n", token, host ? "host" : "client", size - 1, fault);
        std::abort();
    }
    return 0;
}
