// An optional record, for tests, of what the game did: draws of the last presented
// frame, sound and music calls, and file opens that failed.
#pragma once
#include <string>
#include <vector>

extern bool g_traceOn;

// A sprite or model draw: its file, texture slot (-1 main), position and alpha, and where
// its picture shows on the screen (pixels: left, top, right, bottom; nullptr: unknown).
void TraceDraw(const char* file, int slot, float x, float y, float z, float alpha,
               const int* box = nullptr);
// A text draw: the bytes as given, the rectangle's top-left and the ARGB colour, and the box
// of the pixels its glyphs touch (nullptr: none).
void TraceText(const char* bytes, int byteCount, int x, int y, unsigned colour,
               const int* box = nullptr);
// One sound or music call as a line ("play 8 0", "track 3", ...).
void TraceSound(const std::string& line);
void TraceMissingFile(const char* name);

// Called by Present: the draws recorded since the previous present become "the last frame".
void TraceFramePresented();

const std::vector<std::string>& TraceLastFrameDraws();
// The same frame as the layout check reads it: the screen boxes of its texts and pictures,
// one a line in drawing order ("text L T R B at X Y colour C BYTES", "sprite L T R B alpha A
// slot S pos X Y Z FILE"; a draw whose place on the screen is unknown is left out).
std::vector<std::string> TraceLastFrameBoxes();
// Return and clear.
std::vector<std::string> TraceTakeSounds();
std::vector<std::string> TraceTakeMissingFiles();
// Forgets every record: draws pending and of the last frame, sounds, missing files (the test
// program, between tests).
void TraceClear();
