// What is wrong with a sound or music file, as far as its own header tells: a ".wav" whose
// sound data runs past its end, an ".mp3" shorter than its first frame's tag says. The
// mixer takes such files without a word and plays what there is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The RIFF chunks of a WAV file (its bytes whole); empty when nothing is wrong.
std::string WaveFileFault(const uint8_t* bytes, size_t size);
// The start of an MP3 file (its ID3 tag, if any, and a few kilobytes after it) and the
// file's whole size; empty when nothing is wrong or its first frame holds no byte count.
std::string Mp3FileFault(const uint8_t* start, size_t startSize, uint64_t fileSize);
// Whether an MPEG audio frame's header follows the ID3 tag (if any) at once, as it does in
// every file an encoder writes (for telling music without a mixer that would decode it).
bool Mp3StartsWithAFrame(const uint8_t* start, size_t startSize);
