// The dialogue scenes' data: the shared art, the script files of every scene written from
// assets/src/story/, the portraits the scripts name, and the check of the script files
// against their scenes and against the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/generator.h"

// What a script is checked against besides its scene's own data: the sources (for the
// Traditional forms of the Simplified lines) and the people outside the teams who may
// appear in any chapter (assets/src/story/outsiders.txt, by name-table entry).
struct ScriptCheck {
    AssetContext sources;
    std::vector<int32_t> outsiders;
};
bool LoadScriptCheck(const AssetContext& ctx, ScriptCheck* check);

// Every problem of one scene's script files in a data set, each "FILE line N: why" (the
// line of the file where the offending value stands). Besides the files' own form: every
// page shows only people of the chapter's two rosters or from outside the teams; a
// half-time talk or a talk after the match states no score, draw or lead; the Traditional
// text holds the Simplified pages. No files at all is no problem: a scene whose script is
// not written yet shows empty pages.
void CheckDialogueScript(const ScriptCheck& check, const std::string& dataDir, int32_t token,
                         std::vector<std::string>* problems);
// Whether the data set holds a script for the scene (its Simplified text file).
bool HasDialogueScript(const std::string& dataDir, int32_t token);

// The words of a line (UTF-8) that state a match's result: a score ("二比零"), a draw
// ("平局") or who leads ("落后"); empty when it states none.
std::string StatedResult(const std::string& utf8);
