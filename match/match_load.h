// Building a match and taking it down: the stadium and the match's pictures, the twelve
// footballers with a loading frame each, the ball the first time, the cut-in pictures, the
// kick-off formation and the match texts.
#pragma once
#include <cstdint>

class Model;
class Sprite;
class Texture;

// The stadium, in the order the goal and result screens know it by. The logo boards and
// the nets are made by the first match and kept for the run; the rest comes and goes with
// each match.
struct StadiumArt {
    Sprite* viewer;     // 0 "stadium\viewer.zef": the spectators
    Sprite* outside2;   // 1 "stadium\outside2.zef"
    Sprite* outside1;   // 2 "stadium\outside1.zef"
    Model* pitch;       // 3 by team B's id
    Model* sdout;       // 4 "stadium\sdout1.zef": the ground round the pitch
    Sprite* logo;       // 5 "stadium\logo.zef": the advertising board (kept)
    Sprite* goalMarks;  // 6 "stadium\gdmark.zef": the teams' pictures on the pitch
    Sprite* topNet;     // 7 "stadium\tnet.zef" (kept)
    Sprite* sideNet;    // 8 "stadium\snet.zef" (kept)
};
extern StadiumArt g_stadiumArt;

// g_matchUiSprites by what they show.
enum MatchUiSprite {
    kUiSkillBox,          //  0 "ui\ssbb.zef"
    kUiCutInBannerB,      //  1 "ui\ss2.zef"
    kUiCutInBannerA,      //  2 "ui\ss1.zef"
    kUiPickMarker,        //  3 "ui\pick.zef", scaled (20, 20, 0)
    kUiCursor,            //  4 "UI/cursor.zef"
    kUiBillboard,         //  5 "ui\bill.zef": half time; frames full time, goal, draw, lose, win
    kUiDuelBox,           //  6 "ui\tk10dlg.zef"
    kUiOutSign,           //  7 "ui\foul.zef": throw-in; frame 0 corner or end line
    kUiMapMarker,         //  8 "ui\mapind.zef": the ball; frames team A, team B, controlled
    kUiMinimap,           //  9 "stadium\map.zef"
    kUiFreeBallMarker,    // 10 "ui\ftg.zef"
    kUiEmotion,           // 11 "emotion\emo.zef"
    kUiGaugeBar,          // 12 "ui\pgb.zef"
    kUiGaugeFrame,        // 13 "ui\pg.zef"
    kUiSmallFacesA,       // 14 "ui\sface.zef": frames team A's players 0 to 4
    kUiKeeperFaces,       // 15 "dlg\face.zef": frames keeper A, keeper B
    kUiFacesB,            // 16 "dlg\face.zef": frames team B's players 6 to 10
    kUiFacesA,            // 17 "dlg\face.zef": frames team A's players 0 to 4
    kUiBallShadow,        // 18 "ball\bsd.zef"
    kUiShadow,            // 19 "shadow\sd1.zef"
    kUiArrowGlow,         // 20 "UI\arr2.zef"
    kUiArrow,             // 21 "UI\arr.zef"
    kMatchUiSpriteCount
};
// g_matchEffectSprites by what they show.
enum MatchEffectSprite {
    kFxKeeperSmoke,       // 0 "ui\gksmoke.zef"
    kFxSkillOn,           // 1 "ui\sson.zef"
    kFxSkillBox,          // 2 "ui\ssdlg.zef"
    kFxTitleBar,          // 3 "ui\tbar.zef"
    kFxNormalSkill,       // 4 "ui\nskill.zef"
    kFxShotRing,          // 5 "ui\exp.zef"
    kFxSmoke,             // 6 "ui\smoke.zef"
    kFxDuelPrompt,        // 7 "ui\pd.zef"
    kFxKeeperPrompt,      // 8 "ui\gfp.zef"
    kFxPassMarker,        // 9 "ui\pt.zef"
    kMatchEffectSpriteCount
};
extern Sprite* g_matchUiSprites[kMatchUiSpriteCount];
extern Sprite* g_matchEffectSprites[kMatchEffectSpriteCount];
// One special-skill cut-in picture per footballer (empty for those who have none).
extern Texture* g_cutInPictures[12];
// "ui\loadbg.zef": the background of the loading frames and of the LAN waits, made and
// freed with the logos' art (frontend/logos.h).
extern Sprite* g_loadingBg;

// Runs inside the scene change into the match (after team setup is unloaded, before the
// stadium lights); draws its own thirteen loading frames.
void LoadMatch();
// Every change that leaves the match; a second call in a row only stops the sounds and
// resets the ball again.
void UnloadMatchAssets();
// The goal screen's headlines and remarks and the duel's number formats.
void LoadMatchTexts();
// At shutdown: whatever match is loaded and what the matches keep for the run (the ball,
// the boards, the nets, the cut-in pictures).
void ReleaseMatchArt();

// One loading frame: black, the loading background, "Loading..... N %" in yellow.
void DrawLoadingFrame(int percent);
// Tests: called after each loading frame is presented, with its percentage.
extern void (*g_loadingFrameShown)(int percent);

// The files chosen by team id (nullptr: that id has none).
const char* PitchModelFile(int32_t teamId);
const char* TeamPictureFile(int32_t teamId);
const char* MapMarkerFile(int32_t teamId);
// The minimap's marker of a team's away kit, by the team whose kit it is (0 to 9).
const char* AwayMapMarkerFile(int32_t kitTeam);
