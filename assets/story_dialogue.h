// The dialogue scenes' data: the shared art, the script files of every scene written from
// assets/src/story/, the portraits the scripts name, and the check of the script files
// against their scenes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Every problem of one scene's script files in a data set, each "FILE line N: why" (the
// line of the file where the offending value stands). No files at all is no problem: a
// scene whose script is not written yet shows empty pages.
void CheckDialogueScript(const std::string& dataDir, int32_t token, std::vector<std::string>* problems);
// Whether the data set holds a script for the scene (its Simplified text file).
bool HasDialogueScript(const std::string& dataDir, int32_t token);
