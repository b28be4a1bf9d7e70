// Fuzzes the profile and save-slot readers: the input up to its first 0xff byte is the name
// file, the rest the par file (no 0xff: the par file is missing). Both pairs get them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/profile.h"
#include "tests/fuzz/fuzz_util.h"
#include "tests/test_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_profile_fuzz_");
    const uint8_t* split = static_cast<const uint8_t*>(memchr(data, 0xff, size));
    const size_t nameSize = split ? (size_t)(split - data) : size;
    PutFuzzFile("save/name.sav", data, nameSize);
    PutFuzzFile("save/ini/name.sav", data, nameSize);
    if (split) {
        PutFuzzFile("save/par.sav", split + 1, size - nameSize - 1);
        PutFuzzFile("save/ini/par.sav", split + 1, size - nameSize - 1);
    }

    LoadCurrentProfile();
    ScanSaveSlots();
    if (g_slotUsed[0] && Global<uint8_t[kSlotCount]>("g_slotDamaged")[0]) std::abort();
    for (int slot : {0, 1, -1, kSlotCount}) {
        ReadSaveSlotSummary(slot);
        LoadGameFromSlot(slot);
    }
    return 0;
}
