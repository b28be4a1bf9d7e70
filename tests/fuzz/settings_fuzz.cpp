// Fuzzes the start-up settings file reader: the input as "ini/setup.ini". Whatever it holds,
// every run ends full screen, without developer mode, in the Simplified set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/app.h"
#include "tests/fuzz/fuzz_util.h"
#include "tests/test_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_settings_fuzz_");
    PutFuzzFile("ini/setup.ini", data, size);
    int32_t& windowed = Global<int32_t>("g_windowed");
    windowed = g_developerMode = g_big5FileSet = 7;
    ReadSetupIni();
    if (windowed || g_developerMode || g_big5FileSet) std::abort();
    return 0;
}
