// The millisecond clock (real or fake) and local time.
#include "platform/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

// Gives the game its time, real or scripted. Real milliseconds count from the program's start on
// the monotonic clock, so setting the system's date doesn't move them. While the fake clock is on,
// TimeGetTime reads its counter and SleepUntilClock returns at once; LanClockMs can be switched to
// real time regardless. Local time has an override of its own, independent of the fake clock.
uint64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

// The real clock's zero: the program's start.
const uint64_t startNs = MonotonicNs();

std::atomic<bool> fakeOn{false};
std::atomic<bool> realLanClock{false};
std::atomic<uint32_t> fakeMs{0};
bool fakeLocalOn = false;
LocalTime fakeLocal{};
}  // namespace

uint32_t TimeGetTime() {
    if (fakeOn) return fakeMs;
    // The low 32 bits wrap like timeGetTime.
    return (uint32_t)((MonotonicNs() - startNs) / 1000000u);
}

void SleepUntilClock(uint32_t ms) {
    if (fakeOn) return;
    const uint64_t now = MonotonicNs() - startNs;
    // The signed difference survives the wrap: at 0xFFFFFFFB a target of 5 is 10 ms ahead, not
    // long past.
    const int32_t ahead = (int32_t)(ms - (uint32_t)(now / 1000000u));
    if (ahead <= 0) return;
    // The moment the clock turns to `ms`, on the monotonic clock itself.
    const uint64_t at = startNs + (now / 1000000u + (uint64_t)ahead) * 1000000u;
    timespec ts{};
    ts.tv_sec = (time_t)(at / 1000000000u);
    ts.tv_nsec = (long)(at % 1000000000u);
    // The deadline is absolute, so a sleep broken by a signal resumes without growing longer.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void UseFakeClock(uint32_t startMs) {
    // Set before the switch, so whoever sees the fake clock on reads its new start.
    fakeMs = startMs;
    fakeOn = true;
}

void AdvanceFakeClock(uint32_t ms) { fakeMs += ms; }

bool FakeClockOn() { return fakeOn; }

void UseRealClock() { fakeOn = false; }

uint32_t LanClockMs() {
    if (realLanClock) return (uint32_t)((MonotonicNs() - startNs) / 1000000u);
    return TimeGetTime();
}

void UseRealLanClock(bool on) { realLanClock = on; }

bool RealLanClockOn() { return realLanClock; }

LocalTime GetLocalTimeNow() {
    if (fakeLocalOn) return fakeLocal;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    LocalTime lt{};
    // tm counts years from 1900 and months from 0.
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
