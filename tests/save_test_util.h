// Shared by the save tests: the moment every test save is made at, so slot files have
// known bytes (the fixture slot_known_par.sav ends with it).
#pragma once
#include "platform/clock.h"

// Wednesday 3 March 2004, 09:05:07.456.
inline LocalTime KnownSaveTime() {
    LocalTime t{};
    t.year = 2004;
    t.month = 3;
    t.dayOfWeek = 3;
    t.day = 3;
    t.hour = 9;
    t.minute = 5;
    t.second = 7;
    t.milliseconds = 456;
    return t;
}
