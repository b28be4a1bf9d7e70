// An optional record, for tests, of what the game did: draws of the last presented
// frame, sound and music calls, and file opens that failed.
#pragma once
#include <string>
#include <vector>

extern bool g_traceOn;

// A sprite or model draw: its file, texture slot (-1 main), position and alpha.
void TraceDraw(const char* file, int slot, float x, float y, float z, float alpha);
// A text draw: the bytes as given, the rectangle's top-left and the ARGB colour.
void TraceText(const char* bytes, int byteCount, int x, int y, unsigned colour);
// One sound or music call as a line ("play 8 0", "track 3", ...).
void TraceSound(const std::string& line);
void TraceMissingFile(const char* name);

// Called by Present: the draws recorded since the previous present become "the last frame".
void TraceFramePresented();

const std::vector<std::string>& TraceLastFrameDraws();
// Return and clear.
std::vector<std::string> TraceTakeSounds();
std::vector<std::string> TraceTakeMissingFiles();
