// The formation slots, the slots of each formation type and the placing of the teams.
#include "match/formation.h"

#include "core/named_globals.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_state.h"

#include "match/formation_slots.inc"

namespace {
FormationSlot g_formationSlots[kFormationSlotCount] = {};
}  // namespace

VN_GLOBALS(VN_RECORD(g_formationSlots, VN_FIELD(FormationSlot, x), VN_FIELD(FormationSlot, z)));

void InitFormationSlots() {
    for (int i = 0; i < kFormationSlotCount; ++i) g_formationSlots[i] = kFormationSlotTable[i];
}

void AssignFormation(int32_t type, bool teamA) {
    const int first = teamA ? 0 : kKeeperA + 1;
    if (type >= 1 && type <= kFormationTypeCount) {
        for (int k = 0; k < 5; ++k)
            if (Footballer* f = g_footballers[first + k]) f->SetSlot(kFormationTypeSlots[type - 1][k]);
    }
    if (g_footballers[kKeeperA]) g_footballers[kKeeperA]->SetSlot(0);
    if (g_footballers[kKeeperB]) g_footballers[kKeeperB]->SetSlot(0);
}

void PlaceFormation() {
    for (int i = 0; i < kFootballerCount; ++i) {
        Footballer* f = g_footballers[i];
        if (!f) continue;
        const int32_t s = f->GetSlot();
        if (s < 0 || s >= kFormationSlotCount) continue;  // no home position: he stays
        const FormationSlot& home = g_formationSlots[s];
        // Team B defends the other end: the same slots mirrored along the pitch.
        f->SetPosition(home.x, 0.0f, i <= kKeeperA ? home.z : -home.z);
    }
}

void AutoSwitchPlayer() {
    if (!g_ball) return;
    const int32_t owner = g_ball->GetOwner();
    if (owner >= 0 && owner < kKeeperA) g_controlled = owner;
}
