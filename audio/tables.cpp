// The audio file tables and the opponent-to-track table, one row a line.
#include "audio/tables.h"

// Rows are found by position alone, so a row's place is its slot, track or team id, and the
// trailing numbers only label it. Array sizes come from the header: a row too many fails to
// compile, while a missing last row compiles and leaves a null path, or in the team table a 0,
// which is a real track and not the -1 that means none.
const char* const kSoundFiles[kSoundSlotCount] = {
    "wav\\0.wav",       //  0
    "wav\\1.wav",       //  1
    "wav\\2.wav",       //  2
    "wav\\3.wav",       //  3
    "wav\\4.wav",       //  4
    "wav\\5.wav",       //  5
    "wav\\6.wav",       //  6
    "wav\\7.wav",       //  7
    "wav\\8.wav",       //  8
    "wav\\9.wav",       //  9
    "wav\\10.wav",      // 10
    "wav\\people.wav",  // 11
    "wav\\12.wav",      // 12
    "wav\\13.wav",      // 13
    "wav\\goal.wav",    // 14
    "wav\\hero.wav",    // 15
    "wav\\win.wav",     // 16
    "wav\\lose.wav",    // 17
    "wav\\18.wav",      // 18
    "wav\\19.wav",      // 19
    "wav\\20.wav",      // 20
    "wav\\21.wav",      // 21
    "wav\\22.wav",      // 22
    "wav\\23.wav",      // 23
    "wav\\24.wav",      // 24
    "wav\\25.wav",      // 25
    "wav\\26.wav",      // 26
    "wav\\27.wav",      // 27
    "wav\\28.wav",      // 28
    "wav\\29.wav",      // 29
    "wav\\30.wav",      // 30
    "wav\\31.wav",      // 31
    "wav\\32.wav",      // 32
    "wav\\33.wav",      // 33
    "wav\\34.wav",      // 34
    "wav\\35.wav",      // 35
    "wav\\36.wav",      // 36
    "wav\\37.wav",      // 37
    "wav\\38.wav",      // 38
};

// The match table stores positions in this list, so moving a row changes which music a match gets.
// Team 7 holds 12, which is wav/et.mp3 here, and ids 18 and 19 both hold 10, wav/soccer.mp3.
const char* const kMusicFiles[kMusicTrackCount] = {
    "wav/menu1.mp3",       //  0
    "wav/menu2.mp3",       //  1
    "wav/menu3.mp3",       //  2
    "wav/battl1.mp3",      //  3
    "wav/battl2.mp3",      //  4
    "wav/battl3.mp3",      //  5
    "wav/2021_33712.mp3",  //  6
    "wav/2021_33715.mp3",  //  7
    "wav/2021_33448.mp3",  //  8
    "wav/2021_33714.mp3",  //  9
    "wav/soccer.mp3",      // 10
    "wav/girl.mp3",        // 11
    "wav/et.mp3",          // 12
    "wav/edit.mp3",        // 13
};

// Index: team B's id. Ids 10 to 17 name no team and choose no track.
const int32_t kMatchTrackByTeam[kTeamIdCount] = {
    //  0   1   2   3   4   5   6   7   8   9
        9,  6,  7, 11,  6,  3,  6, 12, 10,  8,
    // 10  11  12  13  14  15  16  17  18  19
       -1, -1, -1, -1, -1, -1, -1, -1, 10, 10,
};
