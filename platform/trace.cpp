// The test trace: what the last presented frame drew, sound calls, failed file opens.
#include "platform/trace.h"

#include <cstdio>

bool g_traceOn = false;

namespace {
std::vector<std::string> pendingDraws;
std::vector<std::string> lastFrameDraws;
std::vector<std::string> sounds;
std::vector<std::string> missing;
constexpr size_t kMaxLines = 100000;  // a run that never asks for its log must not grow forever
}  // namespace

void TraceDraw(const char* file, int slot, float x, float y, float z, float alpha) {
    if (!g_traceOn || pendingDraws.size() >= kMaxLines) return;
    char buf[512];
    snprintf(buf, sizeof buf, "sprite %s slot %d pos %.6g %.6g %.6g alpha %.6g", file ? file : "?",
             slot, x, y, z, alpha);
    pendingDraws.emplace_back(buf);
}

void TraceText(const char* bytes, int byteCount, int x, int y, unsigned colour) {
    if (!g_traceOn || pendingDraws.size() >= kMaxLines) return;
    std::string text = byteCount < 0 ? std::string(bytes ? bytes : "")
                                     : std::string(bytes ? bytes : "", bytes ? (size_t)byteCount : 0);
    char buf[96];
    snprintf(buf, sizeof buf, " at %d %d colour %08x", x, y, colour);
    pendingDraws.push_back("text " + text + buf);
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
    lastFrameDraws.swap(pendingDraws);
    pendingDraws.clear();
}

const std::vector<std::string>& TraceLastFrameDraws() { return lastFrameDraws; }

std::vector<std::string> TraceTakeSounds() {
    std::vector<std::string> out;
    out.swap(sounds);
    return out;
}

std::vector<std::string> TraceTakeMissingFiles() {
    std::vector<std::string> out;
    out.swap(missing);
    return out;
}
