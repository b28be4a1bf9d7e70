// The test trace: what the last presented frame drew, sound calls, failed file opens.
// Draws are kept as records (numbers and the bytes of their name or text) and formatted as
// lines only when someone asks: most frames are never looked at.
#include "platform/trace.h"

#include <cstdio>
#include <cstring>

// Records drawing calls into a pending frame, and a present swaps that frame in as the last one,
// which the two frame queries read until the next present. Sounds and failed opens bypass the
// frames and pile up in their own lists until taken. With the flag off, the recording calls and
// the present do nothing, but the queries still return what was kept. The state is global and has
// no lock.
bool g_traceOn = false;

namespace {

struct DrawRecord {
    bool text;
    int slot;           // sprites
    float x, y, z, alpha;
    int tx, ty;         // texts
    unsigned colour;
    // An offset rather than a pointer, because the pool may move as it grows. If "a.x" and then
    // "hello" are drawn, the second record has at 3 and length 5.
    size_t at, length;  // the name or text in the frame's byte pool
    bool boxed;
    int box[4];         // on the screen: left, top, right, bottom
};

struct FrameRecords {
    std::vector<DrawRecord> draws;
    std::string bytes;

    void Clear() {
        draws.clear();
        bytes.clear();
    }
};

FrameRecords pending, lastFrame;
std::vector<std::string> lastFrameLines;
// False only between a present and the first request for lines; true here matches the empty line
// list.
bool lastFrameFormatted = true;
std::vector<std::string> sounds;
std::vector<std::string> missing;
constexpr size_t kMaxLines = 100000;  // a run that never asks for its log must not grow forever

// Fills in the pool position and box, which callers leave as zeros. The offset must be read before
// the append, or it would point past the bytes.
void AddRecord(DrawRecord r, const char* bytes, size_t length, const int* box) {
    r.boxed = box != nullptr;
    for (int i = 0; i < 4; ++i) r.box[i] = box ? box[i] : 0;
    r.at = pending.bytes.size();
    r.length = length;
    pending.bytes.append(bytes, length);
    pending.draws.push_back(r);
}

std::string Format(const FrameRecords& frame, const DrawRecord& r) {
    std::string bytes = frame.bytes.substr(r.at, r.length);
    if (r.text) {
        char buf[96];
        snprintf(buf, sizeof buf, " at %d %d colour %08x", r.tx, r.ty, r.colour);
        return "text " + bytes + buf;
    }
    char buf[512];
    snprintf(buf, sizeof buf, "sprite %s slot %d pos %.6g %.6g %.6g alpha %.6g", bytes.c_str(),
             r.slot, r.x, r.y, r.z, r.alpha);
    return buf;
}

}  // namespace

void TraceDraw(const char* file, int slot, float x, float y, float z, float alpha, const int* box) {
    // Past the limit further draws are dropped until a present empties the pending frame.
    if (!g_traceOn || pending.draws.size() >= kMaxLines) return;
    const char* name = file ? file : "?";
    AddRecord(DrawRecord{false, slot, x, y, z, alpha, 0, 0, 0, 0, 0, false, {}}, name, strlen(name), box);
}

void TraceText(const char* bytes, int byteCount, int x, int y, unsigned colour, const int* box) {
    if (!g_traceOn || pending.draws.size() >= kMaxLines) return;
    // A negative count means the text ends at its NUL; a null pointer records an empty text.
    size_t length = !bytes ? 0 : byteCount < 0 ? strlen(bytes) : (size_t)byteCount;
    AddRecord(DrawRecord{true, 0, 0, 0, 0, 0, x, y, colour, 0, 0, false, {}}, bytes ? bytes : "", length, box);
}

void TraceSound(const std::string& line) {
    if (!g_traceOn || sounds.size() >= kMaxLines) return;
    sounds.push_back(line);
}

void TraceMissingFile(const char* name) {
    if (!g_traceOn || missing.size() >= kMaxLines) return;
    missing.push_back(std::string("missing ") + name);
}

void TraceFramePresented() {
    if (!g_traceOn) return;
    // Swapping leaves the older frame in pending, so it must be cleared before new draws arrive.
    std::swap(lastFrame, pending);
    pending.Clear();
    lastFrameFormatted = false;
}

// The returned reference is to a shared list, refilled on the first call after another present;
// copy it to keep a frame's lines.
const std::vector<std::string>& TraceLastFrameDraws() {
    if (!lastFrameFormatted) {
        lastFrameLines.clear();
        for (const DrawRecord& r : lastFrame.draws) lastFrameLines.push_back(Format(lastFrame, r));
        lastFrameFormatted = true;
    }
    return lastFrameLines;
}

std::vector<std::string> TraceLastFrameBoxes() {
    std::vector<std::string> out;
    for (const DrawRecord& r : lastFrame.draws) {
        if (!r.boxed) continue;
        const std::string bytes = lastFrame.bytes.substr(r.at, r.length);
        char buf[256];
        if (r.text)
            snprintf(buf, sizeof buf, "text %d %d %d %d at %d %d colour %08x ", r.box[0], r.box[1], r.box[2],
                     r.box[3], r.tx, r.ty, r.colour);
        else
            snprintf(buf, sizeof buf, "sprite %d %d %d %d alpha %.3g slot %d pos %.6g %.6g %.6g ", r.box[0],
                     r.box[1], r.box[2], r.box[3], r.alpha, r.slot, r.x, r.y, r.z);
        // The name or text goes last and outside the buffer, so its length is not bound by the
        // buffer's size.
        out.push_back(buf + bytes);
    }
    return out;
}

std::vector<std::string> TraceTakeSounds() {
    std::vector<std::string> out;
    // Swapping with an empty list returns and clears in one step, without copying lines.
    out.swap(sounds);
    return out;
}

std::vector<std::string> TraceTakeMissingFiles() {
    std::vector<std::string> out;
    out.swap(missing);
    return out;
}

void TraceClear() {
    pending.Clear();
    lastFrame.Clear();
    lastFrameLines.clear();
    // Marks the emptied line list as current; the on/off flag is left as it was.
    lastFrameFormatted = true;
    sounds.clear();
    missing.clear();
}
