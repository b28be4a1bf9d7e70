// The test program's entry point. A skipped test must never pass for a run that checked it:
// outside CI a skip ends the program with kSkippedExit, which CTest shows as "Skipped"; under
// CI (CI set, and not "false" or "0"), where everything a test can ask for is installed, a
// skip fails the program like any other failure. (CTest lists a skip as skipped either way;
// ./test fails a CI run on that list, for every program.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_isolation.h"
#include "tests/test_main.h"

namespace {

bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

class SkipCollector : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Skipped()) skipped.push_back(std::string(info.test_suite_name()) + "." + info.name());
    }
    std::vector<std::string> skipped;
};

// The run's own check of the rule above (tests/test_main_test.cpp starts it in a child).
class ProbeSkips : public ::testing::Test {
public:
    void TestBody() override { GTEST_SKIP() << "the skip probe skips"; }
};

}  // namespace

int main(int argc, char** argv) {
    // Headless video and silent audio unless a test asks otherwise; software OpenGL keeps to
    // one raster thread, as the tests run side by side (the programs they start inherit it).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv(kSkipProbeVariable))
        ::testing::RegisterTest("SkipProbe", "Skips", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ::testing::Test* { return new ProbeSkips; });
    auto* collector = new SkipCollector;  // the listener list owns it, as the next
    ::testing::UnitTest::GetInstance()->listeners().Append(collector);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlone);
    const int result = RUN_ALL_TESTS();
    if (result != 0 || collector->skipped.empty()) return result;
    const bool ci = UnderCi();
    for (const std::string& name : collector->skipped)
        std::fprintf(stderr, ci ? "error: %s was skipped under CI, which fails the run\n"
                                : "note: %s was skipped\n",
                     name.c_str());
    return ci ? 1 : kSkippedExit;
}
