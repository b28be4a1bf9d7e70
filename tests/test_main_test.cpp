// The test program's rule for skipped tests, checked on a run of itself whose one test skips:
// outside CI the run ends with the skip code, under CI it fails.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/test_main.h"

namespace {

// The exit code of this program run on its skip probe alone, with CI as given (nullptr: unset).
int ProbeExit(const char* ci) {
    const std::string cmd = std::string("env ") + (ci ? "CI='" + std::string(ci) + "' " : "-u CI ") +
                            kSkipProbeVariable + "=1 /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=SkipProbe.Skips >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TestMain, ASkipEndsWithTheSkipCodeOutsideCiAndFailsTheRunUnderCi) {
    const struct {
        const char* ci;
        int exit;
    } cases[] = {{nullptr, kSkippedExit}, {"", kSkippedExit}, {"false", kSkippedExit}, {"0", kSkippedExit},
                 {"true", 1}, {"1", 1}, {"yes", 1}};
    for (const auto& c : cases) EXPECT_EQ(ProbeExit(c.ci), c.exit) << "CI=" << (c.ci ? c.ci : "(unset)");
}

}  // namespace
