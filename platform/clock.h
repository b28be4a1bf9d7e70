// The millisecond clock of frame pacing, a fake clock for scripted runs, and local time.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32 (timeGetTime semantics).
uint32_t TimeGetTime();
// Sleeps until TimeGetTime reads `ms`, to the moment it turns (at once on the fake clock or
// when it already has).
void SleepUntilClock(uint32_t ms);

// Replace the real clock by a fake one starting at startMs; it moves only by AdvanceFakeClock.
void UseFakeClock(uint32_t startMs);
void AdvanceFakeClock(uint32_t ms);
bool FakeClockOn();
// Back to the real clock (a test that borrowed the fake one for its own frames).
void UseRealClock();

// The clock of the LAN session's timers (discovery, join retries, keepalive, the peer's
// silence, the match load's waits). It reads TimeGetTime unless UseRealLanClock is on: two
// scripted copies talk over a real network in real time while each game's own clock stays
// fake, so their timers must not run ahead of the other copy with the fake clock.
uint32_t LanClockMs();
void UseRealLanClock(bool on);
bool RealLanClockOn();

struct LocalTime {
    int year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
LocalTime GetLocalTimeNow();
// Fixes what GetLocalTimeNow returns (tests); pass nullptr to go back to the real time.
void SetFakeLocalTime(const LocalTime* t);
