// Writes the game's sound effects (16-bit WAV) and music (MP3, encoded by the lame tool)
// into the data set's wav folder. Unchanged files are left alone: an effect is rewritten
// only when its bytes differ, a track is re-encoded only when the fingerprint of its
// source, kept in the MP3's ID3v1 comment, differs.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "assets/audio_synth.h"
#include "assets/generator.h"
#include "audio/tables.h"

namespace {

namespace fs = std::filesystem;

// Part of the fingerprint: changing how tracks are encoded re-encodes them all.
const char* const kLameArgs = "--quiet --noreplaygain -m m -b 64";

std::string OutPath(const AssetContext& ctx, const char* gameName) {
    std::string name = gameName;
    for (char& c : name)
        if (c == '\\') c = '/';
    return ctx.outDir + "/" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

std::string Fingerprint(const std::string& wav) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    auto feed = [&h](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ (uint8_t)p[i]) * 0x100000001b3ull;
    };
    feed(wav.data(), wav.size());
    feed(kLameArgs, std::char_traits<char>::length(kLameArgs));
    char hex[24];
    snprintf(hex, sizeof hex, "vn%016llx", (unsigned long long)h);
    return hex;
}

// The comment field of an ID3v1 tag at the file's end ("TAG", then 30 + 30 + 30 + 4 bytes
// of title, artist, album and year, then the comment).
std::string Id3Comment(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return {};
    std::streamoff size = f.tellg();
    if (size < 128) return {};
    char tag[128];
    f.seekg(size - 128);
    if (!f.read(tag, 128) || tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') return {};
    std::string comment(tag + 97, 28);
    return comment.substr(0, comment.find('\0'));
}

// Single-quoted for the shell; the paths come from our own arguments, never from data.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct TrackJob {
    int track;
    std::string mp3;
    bool ok = true;
    bool encoded = false;
    std::string error;
};

void BuildTrack(TrackJob& job) {
    std::string wav = WavBytes(SynthesizeMusic(job.track));
    std::string print = Fingerprint(wav);
    if (fs::exists(job.mp3) && Id3Comment(job.mp3) == print) return;
    std::string tmpWav = job.mp3 + ".tmp.wav", tmpMp3 = job.mp3 + ".tmp";
    if (!WriteFile(tmpWav, wav)) {
        job.ok = false;
        job.error = "cannot write " + tmpWav;
        return;
    }
    std::string cmd = std::string("lame ") + kLameArgs + " --id3v1-only --tc " + print + " " + Quote(tmpWav) +
                      " " + Quote(tmpMp3) + " </dev/null";
    int rc = std::system(cmd.c_str());
    std::error_code ec;
    fs::remove(tmpWav, ec);
    if (rc != 0 || !fs::exists(tmpMp3)) {
        job.ok = false;
        job.error = "lame failed on " + tmpWav;
        fs::remove(tmpMp3, ec);
        return;
    }
    fs::rename(tmpMp3, job.mp3, ec);
    if (ec) {
        job.ok = false;
        job.error = "cannot rename " + tmpMp3 + ": " + ec.message();
        return;
    }
    job.encoded = true;
}

}  // namespace

bool GenerateAudio(const AssetContext& ctx) {
    std::error_code ec;
    fs::create_directories(ctx.outDir + "/wav", ec);
    if (ec) {
        fprintf(stderr, "audio: cannot make %s/wav: %s\n", ctx.outDir.c_str(), ec.message().c_str());
        return false;
    }
    if (std::system("command -v lame >/dev/null 2>&1") != 0) {
        fprintf(stderr, "audio: the MP3 encoder 'lame' is not installed (Debian package lame)\n");
        return false;
    }

    // The tracks take the time (synthesis and encoding): one thread each, while the
    // effects are made on this one.
    std::vector<TrackJob> jobs;
    for (int t = 0; t < kMusicTrackCount; ++t) jobs.push_back({t, OutPath(ctx, kMusicFiles[t]), true, false, {}});
    std::vector<std::thread> threads;
    for (TrackJob& job : jobs) threads.emplace_back(BuildTrack, std::ref(job));

    bool ok = true;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        std::string path = OutPath(ctx, kSoundFiles[slot]);
        std::string bytes = WavBytes(SynthesizeSound(slot));
        if (ReadFile(path) == bytes) continue;
        if (!WriteFile(path, bytes)) {
            fprintf(stderr, "audio: cannot write %s\n", path.c_str());
            ok = false;
        }
    }

    int encoded = 0;
    for (std::thread& th : threads) th.join();
    for (const TrackJob& job : jobs) {
        if (!job.ok) {
            fprintf(stderr, "audio: %s\n", job.error.c_str());
            ok = false;
        }
        encoded += job.encoded;
    }
    if (encoded > 0) printf("audio: encoded %d of %d music tracks\n", encoded, kMusicTrackCount);
    return ok;
}
