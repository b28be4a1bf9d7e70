// Simplified-to-Traditional conversion by table, and the code-page conversion of the sources.
#include "assets/text_encoding.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "assets/out_files.h"
#include "platform/font.h"

namespace {

// LoadHant raises longest with each key it stores, and ToTraditional starts its search at that
// length, so a longer key added without it would never be found.
struct HantTable {
    std::map<std::string, std::string> entries;  // simplified -> traditional, UTF-8
    size_t longest = 0;                          // bytes of the longest key
};

// The file is parsed once per source folder and kept for the rest of the run. Map nodes do not
// move, so the pointer handed out stays valid when other folders are loaded. A failed load stores
// nothing, and the next call reads the file again.
bool LoadHant(const AssetContext& ctx, const HantTable** out) {
    static std::map<std::string, HantTable> tables;  // by source folder
    auto it = tables.find(ctx.srcDir);
    if (it == tables.end()) {
        std::vector<std::string> lines;
        if (!ReadSourceLines(ctx, "hant.txt", &lines)) return false;
        HantTable t;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            std::string from, to;
            if (!(in >> from) || from[0] == '#') continue;
            if (!(in >> to)) return Fail("hant.txt line " + std::to_string(i + 1) + " has no Traditional form");
            // A line may hold several pairs: "门 門 问 問".
            do {
                t.entries[from] = to;
                t.longest = std::max(t.longest, from.size());
            } while (in >> from && in >> to);
        }
        it = tables.emplace(ctx.srcDir, std::move(t)).first;
    }
    *out = &it->second;
    return true;
}

// Length of a UTF-8 character from the top bits of its first byte: 门 starts with E9, and E9 >> 4
// is 14, so it takes 3 bytes.
size_t CharLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; }

}  // namespace

// s and *out must be different strings, because *out is cleared before s is read.
bool ToTraditional(const AssetContext& ctx, const std::string& s, std::string* out) {
    const HantTable* t = nullptr;
    if (!LoadHant(ctx, &t)) return false;
    out->clear();
    for (size_t i = 0; i < s.size();) {
        size_t take = 0;
        // Lengths count bytes; a cut inside a character matches no key made of whole characters.
        // With longest 6 and 4 bytes left, the search starts at 4.
        for (size_t n = std::min(t->longest, s.size() - i); n > 0; --n) {
            auto e = t->entries.find(s.substr(i, n));
            if (e != t->entries.end()) {
                *out += e->second;
                take = n;
                break;
            }
        }
        if (!take) {
            take = CharLength((unsigned char)s[i]);
            *out += s.substr(i, take);
        }
        i += take;
    }
    return true;
}

bool TextForSet(const AssetContext& ctx, TextSet set, const std::string& utf8, std::string* text) {
    if (set == TextSet::Simplified) {
        *text = utf8;
        return true;
    }
    return ToTraditional(ctx, utf8, text);
}

bool EncodeForSet(const AssetContext& ctx, TextSet set, const std::string& utf8, const std::string& where,
                  std::string* bytes) {
    std::string text;
    return TextForSet(ctx, set, utf8, &text) && EncodeText(set, text, where, bytes);
}

bool EncodeText(TextSet set, const std::string& text, const std::string& where, std::string* bytes) {
    CodePage cp = set == TextSet::Traditional ? CodePage::Big5 : CodePage::Gbk;
    // Both code pages use at most two bytes per character, so this holds the result and its
    // terminator.
    std::vector<char> buf(text.size() * 2 + 4);
    if (Utf8ToCodePage(cp, text.c_str(), buf.data(), (int)buf.size())) {
        *bytes = buf.data();
        return true;
    }
    // Name the character that has no form in the code page.
    for (size_t i = 0; i < text.size();) {
        size_t n = CharLength((unsigned char)text[i]);
        std::string ch = text.substr(i, n);
        char one[8];
        if (!Utf8ToCodePage(cp, ch.c_str(), one, sizeof one))
            return Fail(where + ": '" + ch + "' has no " + (cp == CodePage::Big5 ? "Big5" : "GBK") +
                        " form (add its Traditional form to hant.txt?)");
        i += n;
    }
    // Reached when each character converts alone although the whole text did not.
    return Fail(where + ": cannot convert '" + text + "'");
}
