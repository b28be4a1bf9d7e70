// The characters' portraits: the rows of assets/src/portraits.txt (one a character, by the
// face file the character table names), each drawn as its kind, hair, extra feature and
// clothes, with the expression its picture number stands for.
#pragma once
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"

// The expression of a numbered picture: 1 calm, 2 smiling, 3 laughing, 4 angry, 5 sad,
// 6 surprised; other numbers (the small faces) calm.
enum class Mood { Calm, Smile, Laugh, Angry, Sad, Surprised };
Mood MoodOfPictureNumber(int number);

struct PortraitRow {
    std::string file;      // "dlg/leo/leo1.bmp"
    int team = -1;         // whose kit and backing; -1 the team whose roster holds the face
    std::string kind;      // human, heavy (a big, stout human), reptile, serpent, alien, demon, clown
    std::string hair;      // style
    std::string extra;     // one feature, or "-"
    std::string clothes;   // kit (the team's), casual (no team's), tracksuit, suit, blouse, coat
    Argb hairColour = 0;   // 0: drawn from the seed
    int ownMood = -1;      // the row's own picture: -1 the mood of its number
    unsigned seed = 0;     // from the row's place in the file: skin, eyes and the finer details
};

// Every row of portraits.txt, in file order; false (after saying which line) on a bad row.
bool LoadPortraitRows(const AssetContext& ctx, std::vector<PortraitRow>* rows);
// Skin and hair as the portrait of that row draws them (the match figures wear the same).
void PortraitColours(const PortraitRow& row, Argb* skin, Argb* hair);

// Every row's own picture, and a check that every face the character table names has a row.
bool WritePortraits(const AssetContext& ctx);
