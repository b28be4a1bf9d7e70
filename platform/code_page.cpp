// Character boundaries of the double-byte code pages.
#include "platform/code_page.h"

// Steps through double-byte text one character at a time, so cuts never split a pair.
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
        // Two double-byte characters with room for 3 bytes stop at 2.
        if (used + step > room) break;
        used += step;
    }
    return used;
}
