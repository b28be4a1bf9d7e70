// The chapter card (Token 30): every chapter opens with its picture, which sets the chapter
// id and, after 240 frames or at Enter or a click, leads to the chapter's intro scene.
#pragma once
#include <cstdint>

constexpr int kChapterCount = 9;
constexpr int32_t kChapterCardFrames = 240;

// A chapter by its place in the story (1 to 9): its id (also the opponent's team id), its
// picture in each language set and its intro scene.
struct ChapterInfo {
    int32_t id;
    const char* traditionalPicture;
    const char* simplifiedPicture;
    int32_t introToken;
};
extern const ChapterInfo g_chapters[kChapterCount];
// The intro scene of a chapter id, or -1 for an id no chapter has.
int32_t IntroTokenOfChapterId(int32_t id);

// Restarts the countdown; a card still held is kept with its chapter. A number outside 1 to
// 9 loads the card without a chapter picture and leaves the chapter id as it was.
void LoadChapterCard(int number);
void UnloadChapterCard();
void FrameChapterCard();
void HandleChapterCardKeys();
