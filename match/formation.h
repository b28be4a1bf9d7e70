// The two teams' home positions: the slot table, each formation type's slots and the
// placing of all twelve players on them; and the control switch to team A's carrier.
#pragma once
#include <cstdint>

// A home position of team A; team B stands on the same slots with z negated.
struct FormationSlot {
    float x, z;
};

constexpr int kFormationSlotCount = 10;  // 0 the keeper, 1 to 9 three rows of three
constexpr int32_t kFormationTypeCount = 6;

// Fills the slot table; once at start-up.
void InitFormationSlots();
// Gives a side's five outfield players their slots for formation type 1 to 6 (any other
// type keeps theirs) and both keepers slot 0.
void AssignFormation(int32_t type, bool teamA);
// Puts every player on his home position.
void PlaceFormation();
// Hands the local human team A's outfield player who holds the ball.
void AutoSwitchPlayer();
