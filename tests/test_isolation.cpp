// What a test may leave behind, put back for the next one (see tests/test_isolation.h).
#include "tests/test_isolation.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/named_globals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/trace.h"

// Saves the state a test can change and writes it back when the test or its suite ends.
// GlobalsSnapshot walks the registered globals and copies their value bytes into one buffer, with
// a list of runs saying where each piece goes. ProcessSnapshot holds one of these and adds the
// platform's settings, the working folder and the environment. EachTestAlone keeps
// ProcessSnapshots on a stack: the suite's goes on first, each test's on top of it, and each end
// restores the top one before dropping it.
extern char** environ;

GlobalsSnapshot::GlobalsSnapshot() {
    for (const VarInfo& v : AllVars()) {
        // Nothing is recorded for a pointer, for a global marked indirect, or for one without a
        // positive count and width.
        if (v.type == VarType::Pointer || v.indirect || v.count <= 0 || v.width <= 0) continue;
        // Which bytes of one element are values: all, but for a record's pointers.
        std::vector<bool> value((size_t)v.width, true);
        for (const FieldInfo& f : v.fields) {
            size_t from = 0, to = 0;
            // A field with via set is reached through a pointer held at that offset of the
            // element, so the pointer's own bytes are masked, not the field's.
            if (f.via >= 0) {
                from = (size_t)f.via;
                to = from + sizeof(void*);
            } else if (f.type == VarType::Pointer) {
                from = f.offset;
                to = from + (size_t)f.count * (size_t)f.width;
            }
            // The bound on value.size() keeps a field that claims to reach past the element from
            // writing outside the mask.
            for (size_t b = from; b < to && b < value.size(); ++b) value[b] = false;
        }
        uint8_t* base = (uint8_t*)v.address;
        for (int e = 0; e < v.count; ++e) {
            uint8_t* element = base + (size_t)e * (size_t)v.width;
            // Neighbouring value bytes are joined into one run. A 24-byte element with an 8-byte
            // pointer at offset 8 gives two runs, bytes 0 to 7 and 16 to 23.
            for (size_t b = 0; b < value.size();) {
                if (!value[b]) {
                    ++b;
                    continue;
                }
                size_t end = b;
                while (end < value.size() && value[end]) ++end;
                // The offset is taken before the insert, so it names where these bytes will start.
                // It is an index and not an address because bytes_ may move as it grows.
                runs_.push_back({element + b, bytes_.size(), end - b});
                bytes_.insert(bytes_.end(), element + b, element + end);
                b = end;
            }
        }
    }
}

void GlobalsSnapshot::Restore() const {
    for (const Run& r : runs_) std::memcpy(r.at, bytes_.data() + r.offset, r.size);
}

namespace {

std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) out[std::string(*e, (size_t)(eq - *e))] = eq + 1;
    }
    return out;
}

std::string WorkDir() {
    char buf[4096];
    // A folder that cannot be read becomes an empty string, which makes Restore leave the working
    // folder alone.
    return getcwd(buf, sizeof buf) ? buf : "";
}

}  // namespace

ProcessSnapshot::ProcessSnapshot()
    : fakeClock_(FakeClockOn()),
      realLanClock_(RealLanClockOn()),
      clockMs_(TimeGetTime()),
      random_(SaveRandomGenerator()),
      traceOn_(g_traceOn),
      codePage_(GetTextCodePage()),
      saveFolder_(SaveFolder()),
      workDir_(WorkDir()),
      environment_(Environment()) {}

void ProcessSnapshot::Restore() const {
    globals_.Restore();
    // A fake clock goes back to the very millisecond it showed. For the real clock clockMs_ is not
    // used.
    if (fakeClock_) UseFakeClock(clockMs_);
    else UseRealClock();
    UseRealLanClock(realLanClock_);
    SetFakeLocalTime(nullptr);
    RestoreRandomGenerator(random_);
    g_traceOn = traceOn_;
    TraceClear();
    ForgetDamagedFileReports();
    ClearMemoryGameFiles();
    UseOnlyMemoryGameFiles(false);
    SetTextCodePage(codePage_);
    SetSaveFolder(saveFolder_);
    // Tests that follow would resolve relative paths from the wrong folder, so failing to return
    // ends the whole program.
    if (!workDir_.empty() && WorkDir() != workDir_ && chdir(workDir_.c_str()) != 0) std::abort();
    // The loops walk a copy, since unsetenv and setenv change environ itself while they run.
    const std::map<std::string, std::string> now = Environment();
    for (const auto& [name, value] : now)
        if (!environment_.count(name)) unsetenv(name.c_str());
    for (const auto& [name, value] : environment_) {
        const auto it = now.find(name);
        if (it == now.end() || it->second != value) setenv(name.c_str(), value.c_str(), 1);
    }
}

void EachTestAlone::OnTestSuiteStart(const ::testing::TestSuite&) { taken_.emplace_back(); }

void EachTestAlone::OnTestSuiteEnd(const ::testing::TestSuite&) {
    // Restored while still on the stack. By now the snapshots of the suite's tests have been
    // popped, so the top one is the suite's own.
    taken_.back().Restore();
    taken_.pop_back();
}

void EachTestAlone::OnTestStart(const ::testing::TestInfo&) { taken_.emplace_back(); }

void EachTestAlone::OnTestEnd(const ::testing::TestInfo&) {
    taken_.back().Restore();
    taken_.pop_back();
}
