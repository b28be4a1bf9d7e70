// The colour keys the art is loaded with: a texel of exactly the key's colour becomes
// transparent. The data-set generator writes every picture for the key its loader passes.
#pragma once
#include <cstdint>

constexpr uint32_t kArtKey = 0xFF090909;      // most art: a near-black that no drawn texel uses
constexpr uint32_t kBlackKey = 0xFF000000;    // models and figures, shadows, glows, the skyline
constexpr uint32_t kRedKey = 0xFFFF0000;      // the fade mask, the ball, stat panels, buttons
constexpr uint32_t kGreenKey = 0xFF00FF00;    // team select's backdrop, the stadium's surroundings
constexpr uint32_t kMarkKey = 0xFF191919;     // the team marks and the goal-mouth marks
constexpr uint32_t kMagentaKey = 0xFFFF00FF;  // backdrops (title, cards, creation), help pages, slot screens
constexpr uint32_t kWhiteKey = 0xFFFFFFFF;    // the title's logo, creation's name plate and panels
