// Fuzzes the names file reader: the input as the Simplified set's names file, read over a
// table that is already loaded (as on every read after start-up).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/app.h"
#include "data/rosters.h"
#include "tests/fuzz/fuzz_util.h"
#include "tests/test_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_names_fuzz_");
    PutFuzzFile("pl_data/namedataGB.par", data, size);
    g_big5FileSet = 0;
    Global<uint8_t>("g_nameTableLoaded") = 1;  // the file is always there; this keeps a failed open from exiting

    LoadNameTable();
    for (int k = 0; k < kNameCount; ++k)
        if (memchr(g_names[k], 0, kNameBytes) == nullptr) std::abort();
    return 0;
}
