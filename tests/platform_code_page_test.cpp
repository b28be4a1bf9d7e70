// The double-byte code pages: which bytes lead and trail a two-byte character in GBK and
// Big5, and cutting texts at whole characters, as the readers and the font count them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/code_page.h"

namespace {

// The ranges as the two code pages define them, written out byte range by byte range.
struct ByteRange {
    int first, last;
    bool lead;       // begins a two-byte character
    bool gbkTrail;   // may follow a lead byte in GBK
    bool big5Trail;  // ... in Big5
};
const ByteRange kRanges[] = {
    {0x00, 0x3F, false, false, false},
    {0x40, 0x7E, false, true, true},
    {0x7F, 0x7F, false, false, false},
    {0x80, 0x80, false, true, false},
    {0x81, 0xA0, true, true, false},
    {0xA1, 0xFE, true, true, true},
    {0xFF, 0xFF, false, false, false},
};

TEST(CodePage, LeadAndTrailBytesOfEveryByte) {
    int covered = 0;
    for (const ByteRange& r : kRanges) {
        for (int b = r.first; b <= r.last; ++b, ++covered) {
            const auto u = (unsigned char)b;
            EXPECT_EQ(IsLeadByte(CodePage::Gbk, u), r.lead) << std::hex << b;
            EXPECT_EQ(IsLeadByte(CodePage::Big5, u), r.lead) << std::hex << b;
            EXPECT_EQ(IsTrailByte(CodePage::Gbk, u), r.gbkTrail) << std::hex << b;
            EXPECT_EQ(IsTrailByte(CodePage::Big5, u), r.big5Trail) << std::hex << b;
        }
    }
    EXPECT_EQ(covered, 256);
}

struct FitCase {
    const char* name;
    CodePage cp;
    std::string text;
    size_t room;
    size_t fits;
};

const FitCase kFits[] = {
    {"empty", CodePage::Gbk, "", 5, 0},
    {"ascii shorter than the room", CodePage::Gbk, "abc", 5, 3},
    {"ascii cut", CodePage::Gbk, "abcdef", 4, 4},
    {"no room", CodePage::Gbk, "\xD7\xE3", 0, 0},
    {"gbk pair fits exactly", CodePage::Gbk, "\xD7\xE3", 2, 2},
    {"gbk pair never split", CodePage::Gbk, "a\xD7\xE3", 2, 1},
    {"gbk pairs after ascii", CodePage::Gbk, "a\xD7\xE3\xC7\xF2", 4, 3},
    {"gbk trail 0x40", CodePage::Gbk, "\x81\x40z", 2, 2},
    {"gbk trail 0x80", CodePage::Gbk, "\x81\x80z", 1, 0},
    {"gbk 0x7f is no trail", CodePage::Gbk, "\xD7\x7F", 1, 1},
    {"gbk lead before a blank stands alone", CodePage::Gbk, "\xD7 A", 1, 1},
    {"gbk lead at the end stands alone", CodePage::Gbk, "ab\xD7", 3, 3},
    {"gbk 0x80 is one byte", CodePage::Gbk, "\x80\x80", 1, 1},
    // 0xFF leads nothing: the byte after it is a character of its own.
    {"0xff is one byte", CodePage::Gbk, "\xFF\xD7\xE3", 2, 1},
    {"0xff before a letter", CodePage::Gbk, "\xFF" "A", 1, 1},
    {"0xff in big5", CodePage::Big5, "\xFF\xA4\x6B", 2, 1},
    {"big5 pair fits exactly", CodePage::Big5, "\xA8\xAC\xB2\x79", 4, 4},
    {"big5 pair never split", CodePage::Big5, "\xA8\xAC\xB2\x79", 3, 2},
    {"big5 trail 0x7e", CodePage::Big5, "\xA4\x7E", 1, 0},
    {"big5 0x80 is no trail", CodePage::Big5, "\xA4\x80", 1, 1},
    {"big5 0xa0 is no trail", CodePage::Big5, "\xA4\xA0", 1, 1},
    {"big5 trail 0xa1", CodePage::Big5, "\xA4\xA1", 1, 0},
};

TEST(CodePage, WholeCharactersThatFit) {
    for (const FitCase& c : kFits)
        EXPECT_EQ(WholeCharactersThatFit(c.cp, c.text.data(), c.text.size(), c.room), c.fits) << c.name;
}

TEST(CodePage, CharacterLengthAtTheEndOfTheText) {
    EXPECT_EQ(CharacterLength(CodePage::Gbk, "", 0), 0u);
    EXPECT_EQ(CharacterLength(CodePage::Gbk, "\xD7\xE3", 1), 1u);  // the count ends inside it
    EXPECT_EQ(CharacterLength(CodePage::Gbk, "\xD7\xE3", 2), 2u);
    EXPECT_EQ(CharacterLength(CodePage::Big5, "\xD7\x45", 2), 2u);
}

}  // namespace
