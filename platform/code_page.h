// The two double-byte code pages of the game's texts (GBK for the Simplified set, Big5 for
// the Traditional one): which bytes make a two-byte character, and cutting a text at a
// whole character. Every reader that fits texts into fixed rows and the font that draws
// them count characters the same way.
#pragma once
#include <cstddef>
#include <string>

enum class CodePage { Gbk, Big5 };

// Both code pages start their two-byte characters with 0x81 to 0xFE; 0x80 and 0xFF begin
// none (0x80 is a character of its own in GBK, 0xFF is undefined in both).
constexpr bool IsLeadByte(CodePage, unsigned char b) { return b >= 0x81 && b <= 0xFE; }
// GBK: 0x40 to 0xFE but 0x7F. Big5: 0x40 to 0x7E and 0xA1 to 0xFE.
constexpr bool IsTrailByte(CodePage cp, unsigned char b) {
    if (cp == CodePage::Gbk) return b >= 0x40 && b <= 0xFE && b != 0x7F;
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// Bytes of the character that starts text[0] among `length` bytes: 2 for a lead byte with a
// trail byte after it, else 1 (a lead byte without its trail stands alone); 0 when empty.
size_t CharacterLength(CodePage cp, const char* text, size_t length);

// The longest prefix of text[0, length) of at most `room` bytes that ends on a character
// boundary: a two-byte character goes in whole or not at all.
size_t WholeCharactersThatFit(CodePage cp, const char* text, size_t length, size_t room);

// Where the first byte stands that belongs to no text of the code page: a control byte other
// than white space, a lead byte without its trail byte, or a byte no character uses (0xFF in
// both, 0x80 in Big5). `length` when every byte is text. A damaged or foreign file shows
// itself here at once: random bytes hold such a byte within their first few dozen.
size_t FirstNonTextByte(CodePage cp, const char* text, size_t length);
// The same as a reason for a damaged file ("byte 0x07 at offset 12 is no GBK text"); empty
// when every byte is text.
std::string NonTextFault(CodePage cp, const char* text, size_t length);
