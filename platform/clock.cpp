// The millisecond clock (real or fake) and local time.
#include "platform/clock.h"

#include <SDL.h>

#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> fakeOn{false};
std::atomic<uint32_t> fakeMs{0};
bool fakeLocalOn = false;
LocalTime fakeLocal{};
}  // namespace

uint32_t TimeGetTime() {
    if (fakeOn) return fakeMs;
    // SDL_GetTicks64 counts from SDL's start; the low 32 bits wrap like timeGetTime.
    return (uint32_t)SDL_GetTicks64();
}

void UseFakeClock(uint32_t startMs) {
    fakeMs = startMs;
    fakeOn = true;
}

void AdvanceFakeClock(uint32_t ms) { fakeMs += ms; }

bool FakeClockOn() { return fakeOn; }

LocalTime GetLocalTimeNow() {
    if (fakeLocalOn) return fakeLocal;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    LocalTime lt{};
    lt.year = t.tm_year + 1900;
    lt.month = t.tm_mon + 1;
    lt.dayOfWeek = t.tm_wday;
    lt.day = t.tm_mday;
    lt.hour = t.tm_hour;
    lt.minute = t.tm_min;
    lt.second = t.tm_sec;
    lt.milliseconds = (int)(ts.tv_nsec / 1000000);
    return lt;
}

void SetFakeLocalTime(const LocalTime* t) {
    fakeLocalOn = t != nullptr;
    if (t) fakeLocal = *t;
}
