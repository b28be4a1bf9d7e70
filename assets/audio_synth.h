// A small synthesiser for the game's sound effects and music: seeded noise, oscillators,
// envelopes, filters, a few instruments and drums, and 16-bit WAV output. Everything is
// deterministic for a given seed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kAudioRate = 22050;  // mono, 16-bit: plenty for effects and small files

using Samples = std::vector<float>;

// splitmix64: the same numbers on every platform, unlike the standard distributions.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next();
    float Uniform();                // [0, 1)
    float Range(float lo, float hi);
    int Int(int n);                 // [0, n)
    float Noise() { return Uniform() * 2.0f - 1.0f; }
};

float Sine(float phase);  // phase in turns; a table with linear interpolation
float MidiHz(float note);

int SampleCount(float seconds);
float Seconds(int samples);

// Attack, decay to sustain, release at the note's end; t and length in seconds.
float Adsr(float t, float length, float attack, float decay, float sustain, float release);

// State-variable filter (trapezoidal form, stable up to the Nyquist frequency): one Run
// gives the low, band and high outputs.
struct Svf {
    float low = 0, band = 0, high = 0;
    void Set(float hz, float resonance);  // resonance 0.5 (damped) to about 20
    void Run(float in);

private:
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
};

struct OnePole {
    float y = 0, a = 0.5f;
    void SetLow(float hz);
    float Low(float in) { return y += a * (in - y); }
    float High(float in) { return in - Low(in); }
};

// The instruments mix themselves into `out` from sample `at` on, scaled by `gain`.
struct FmVoice {
    float ratio = 1.0f;        // modulator frequency over carrier
    float index = 1.0f;        // modulation depth at the note's start
    float indexEnd = 0.3f;     // ... and at its end
    float attack = 0.005f, decay = 0.2f, sustain = 0.6f, release = 0.1f;
    float vibrato = 0.0f;      // semitones at 5.5 Hz
    float detune = 0.0f;       // a second carrier this many cents above, for width
};
void AddFm(Samples& out, int at, float seconds, float hz, float gain, const FmVoice& v);

// Additive saw-like tone of `harmonics` partials, gently low-passed: pads and brass.
void AddAdditive(Samples& out, int at, float seconds, float hz, float gain, int harmonics,
                 float attack, float release, float brightness);

// Karplus-Strong plucked string.
void AddPluck(Samples& out, int at, float seconds, float hz, float gain, Rng& rng, float damping);

// Drums.
void AddKick(Samples& out, int at, float gain);
void AddSnare(Samples& out, int at, float gain, Rng& rng);
void AddHat(Samples& out, int at, float gain, bool open, Rng& rng);
void AddClap(Samples& out, int at, float gain, Rng& rng);
void AddTom(Samples& out, int at, float hz, float gain);
void AddCrash(Samples& out, int at, float gain, Rng& rng);
void AddShaker(Samples& out, int at, float gain, Rng& rng);

// Band-passed noise under an envelope (attack, hold, release in seconds).
void AddNoiseBurst(Samples& out, int at, float attack, float hold, float release, float hz,
                   float resonance, float gain, Rng& rng);
// A sine sweep from hz0 to hz1 (exponential) with an exponential decay.
void AddSweep(Samples& out, int at, float seconds, float hz0, float hz1, float gain, float decayPerSecond);

// Makes a loop seamless: crossfades the last `fade` samples into the start and drops them.
void CrossfadeLoop(Samples& s, int fade);
// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEnds(Samples& s, int fadeIn, int fadeOut);
// Scales to the given peak (0 to 1); silence stays silence.
void Normalize(Samples& s, float peak);
// A mild saturation that keeps loud mixes off the rails.
void SoftClip(Samples& s, float drive);
// Simple feedback-comb reverb for a sense of room.
void AddRoom(Samples& s, float mix, float seconds);

// The bytes of a 16-bit mono PCM WAV file at kAudioRate.
std::string WavBytes(const Samples& s);

// The game's sounds: effect slot 0 to 38 and music track 0 to 13, ready to write out.
Samples SynthesizeSound(int slot);
Samples SynthesizeMusic(int track);
