// Character boundaries of the double-byte code pages.
#include "platform/code_page.h"

#include <cstdio>

// Walks double-byte text one character at a time. CharacterLength gives the step for cutting a
// text to a given room, while FirstNonTextByte does its own stricter walk, stopping at a lead byte
// without its trail, and NonTextFault words its result.
size_t CharacterLength(CodePage cp, const char* text, size_t length) {
    if (length == 0) return 0;
    if (length >= 2 && IsLeadByte(cp, (unsigned char)text[0]) && IsTrailByte(cp, (unsigned char)text[1]))
        return 2;
    return 1;
}

size_t WholeCharactersThatFit(CodePage cp, const char* text, size_t length, size_t room) {
    size_t used = 0;
    while (used < length) {
        const size_t step = CharacterLength(cp, text + used, length - used);
        // Stops at the first character that doesn't fit: two double-byte characters with room 3
        // give 2.
        if (used + step > room) break;
        used += step;
    }
    return used;
}

size_t FirstNonTextByte(CodePage cp, const char* text, size_t length) {
    for (size_t i = 0; i < length;) {
        const unsigned char b = (unsigned char)text[i];
        if (b < 0x80) {
            const bool space = b == ' ' || (b >= '\t' && b <= '\r');
            if ((b < 0x20 && !space) || b == 0x7F) return i;
            ++i;
        } else if (IsLeadByte(cp, b)) {
            // The length is tested first, so a lead byte at the very end reads nothing beyond it.
            if (i + 1 >= length || !IsTrailByte(cp, (unsigned char)text[i + 1])) return i;
            i += 2;
        } else if (b == 0x80 && cp == CodePage::Gbk) {
            ++i;
        } else {
            return i;
        }
    }
    return length;
}

std::string NonTextFault(CodePage cp, const char* text, size_t length) {
    const size_t at = FirstNonTextByte(cp, text, length);
    // Must precede the message, which reads text[at].
    if (at == length) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, "byte 0x%02X at offset %zu is no %s text", (unsigned char)text[at], at,
                  cp == CodePage::Gbk ? "GBK" : "Big5");
    return buf;
}
