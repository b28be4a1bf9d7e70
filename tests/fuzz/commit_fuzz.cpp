// Fuzzes the save commit record: a slot's pair with its new pair written aside and a commit
// file holding the input (after its first byte), as a kill may leave them, recovered by the
// slot scan. The first byte's low bit says whether the name file was already renamed into
// place (a kill between the two renames). Whatever the record holds, the scan ends with one
// whole pair, old or new, and nothing left beside it; the new one only for the exact record.
// These files are real files in the harness's scratch folder, since a recovery renames them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/profile.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

const char kOldName[] = "79 108 100 32 32 32 ";
const char kNewName[] = "78 101 119 32 32 32 ";
const char kOldPar[] = "1 2 3 4 5 6 7 8 9 0 0 0 1 100 4 4 1 1 2004 3 3 9 5 7 ";
const char kNewPar[] = "9 8 7 6 5 4 3 2 1 1 1 1 2 900 4 4 3 2 2005 4 4 10 6 8 ";
const char kRecord[] = "name.sav.tmp name.sav\npar.sav.tmp par.sav\n";

void Write(const char* path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_commit_fuzz_");
    UseOnlyMemoryGameFiles(false);
    if (size == 0) return 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all("save", ec);
    fs::create_directories("save/ini");
    const bool nameRenamed = data[0] & 1;
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool exact = record == kRecord;
    // A kill between the renames happens only after the record was complete.
    if (nameRenamed && !exact) return 0;
    Write("save/name.sav", nameRenamed ? kNewName : kOldName);
    Write("save/par.sav", kOldPar);
    if (!nameRenamed) Write("save/name.sav.tmp", kNewName);
    Write("save/par.sav.tmp", kNewPar);
    Write("save/par.sav.commit", record);

    ScanSaveSlots();

    const std::string name = Read("save/name.sav"), par = Read("save/par.sav");
    if (name != (exact ? kNewName : kOldName) || par != (exact ? kNewPar : kOldPar)) std::abort();
    for (const char* left : {"save/name.sav.tmp", "save/par.sav.tmp", "save/par.sav.commit"})
        if (fs::exists(left)) std::abort();
    if (!g_slotUsed[0] || g_slotScore[0] != (exact ? 900 : 100)) std::abort();
    return 0;
}
