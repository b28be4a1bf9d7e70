// The two code pages of the game's text files: GBK for the Simplified set and Big5 for the
// Traditional set, converted from the UTF-8 sources (Traditional forms by assets/src/hant.txt).
#pragma once
#include <string>

#include "assets/generator.h"

enum class TextSet { Simplified, Traditional };

// The Traditional form of a Simplified text: phrases and characters of assets/src/hant.txt,
// the longest match first; characters the table lacks stay as they are.
bool ToTraditional(const AssetContext& ctx, const std::string& simplified, std::string* traditional);

// The text as the set shows it: the Traditional form for the Traditional set.
bool TextForSet(const AssetContext& ctx, TextSet set, const std::string& utf8, std::string* text);
// The bytes of a UTF-8 text already in the set's script, in the set's code page.
bool EncodeText(TextSet set, const std::string& text, const std::string& where, std::string* bytes);

// The bytes of a UTF-8 text in the set's code page (converted to Traditional first for the
// Traditional set). `where` names the text in the error that lists a character with no
// form in the code page.
bool EncodeForSet(const AssetContext& ctx, TextSet set, const std::string& utf8, const std::string& where,
                  std::string* bytes);
