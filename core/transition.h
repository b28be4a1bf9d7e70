// The scene change between two screens: the fade to black, one black frame, the steps of
// the (Token, next Token) pair, the switch of g_token and the fade back.
#pragma once
#include <cstdint>

class Sprite;

extern int32_t g_transitionState;  // 1 fading out, 2 switching, 3 fading in
extern Sprite* g_fadeMask;         // "skyline\mask.zef": the logos' art, made and freed with it

// Draws the mask blended at the given alpha, fading by its material alpha whatever
// texture-stage preset the screen left set (the screen's preset is restored).
void DrawFadeMaskAt(float alpha);

// Called by every frame function while g_fading is set, inside its open scene.
void UpdateSceneTransition();

// The one way to ask for another screen: starts the scene change to `token` (g_nextToken,
// g_fading).
void RequestToken(int32_t token);
// Asks for `token` even while a scene change runs: one still fading out takes it as its new
// target. One that has switched (fading in, or waiting black for a pair with an entry) is
// not turned: false, and the caller asks again once it has ended.
bool ForceToken(int32_t token);

// One entry of the pair table: when g_token is `from` and g_nextToken is `to` (any, for
// kAnyToken) and the condition holds, `before` runs, g_token := g_nextToken, the fade-in
// starts, then `after` runs.
enum class PairCondition : uint8_t { None, FriendlyMatch, RestartPending, GoalScored, GoalClear };
constexpr int32_t kAnyToken = INT32_MIN;
struct ScenePair {
    int32_t from;
    int32_t to;
    PairCondition condition;
    void (*before)();
    void (*after)();
};
constexpr int kScenePairCount = 142;
// The table and its conditions are the game's wiring, defined above every screen.
extern const ScenePair g_scenePairs[kScenePairCount];
bool PairConditionHolds(PairCondition c);

// Tests every entry in order, each against the Tokens as earlier entries left them;
// true when one matched.
bool RunScenePairs();
