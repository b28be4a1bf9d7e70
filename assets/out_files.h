// Where the generator's files land: game names ("UI\onhelp.zef") become paths below the
// output folder, one folder on disk per name whatever case the game spells it in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/generator.h"

// Prints "varnelia-assets: <message>" to stderr and returns false, so a writer can end
// with `return Fail(...)`.
bool Fail(const std::string& message);

// The disk path of a game file name below ctx.outDir, creating its folders. A folder that
// already exists in any case is reused; a new one takes the spelling of assets/src/folders.txt
// when listed there, else the spelling given. A file that exists under another case is
// renamed to the spelling given, so each file exists once.
bool OutputPath(const AssetContext& ctx, const std::string& gameName, std::string* path);

bool WriteFileBytes(const AssetContext& ctx, const std::string& gameName, const std::vector<uint8_t>& bytes);
bool WriteFileText(const AssetContext& ctx, const std::string& gameName, const std::string& text);
// An empty folder the game expects to exist (it never creates folders itself).
bool MakeFolder(const AssetContext& ctx, const std::string& gameName);

// A UTF-8 source file below ctx.srcDir, split into lines (without their line ends).
bool ReadSourceLines(const AssetContext& ctx, const std::string& relative, std::vector<std::string>* lines);

// Every game file name written in this run, in order (for the run's summary and checks).
extern std::vector<std::string> g_writtenFiles;
