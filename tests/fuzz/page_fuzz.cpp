// Fuzzes the page-file reader: the first two bytes choose the row count and width of a
// table sized exactly so, the rest is the page file; then the same file as a topic page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/page_file.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

// Every row of the table ends inside its width.
void CheckRows(const char* table, int count, int width) {
    for (int i = 0; i < count; ++i)
        if (memchr(table + (size_t)i * width, 0, (size_t)width) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    BeginFuzzInput("vn_page_fuzz_");
    const int count = 1 + data[0] % 70;
    const int width = 1 + data[1] % 100;
    PutFuzzFile("p_help/fuzz.vrn", data + 2, size - 2);

    // Heap-allocated to the byte, so a row written past the table is caught.
    char* table = new char[(size_t)count * width];
    std::memset(table, 'x', (size_t)count * width);
    const PageFixUp fixUps[] = {{0, " "}, {count - 1, "%% "}, {data[0] % count, ""}, {count, " "}};
    ReadPageFile("p_help/fuzz.vrn", count, table, width, fixUps, 4);
    CheckRows(table, count, width);
    delete[] table;

    ReadTopicPage("p_help/fuzz.vrn");
    if (g_topicRowCount < 0 || g_topicRowCount > 50) std::abort();
    CheckRows(&g_topicRows[0][0], g_topicRowCount, 100);
    return 0;
}
