// The synthesiser's building blocks. Instruments add into a caller's buffer and stop at
// its end, so a mix never grows behind the caller's back.
#include "assets/audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Turns instrument calls into float samples and then into WAV bytes. Each instrument computes one
// value per sample from a phase accumulator, filtered noise or a delay line, shapes it with an
// envelope and hands it to Mix, which ends the voice at the buffer's end. The caller therefore
// sizes the buffer before adding voices. Voices keep their state in locals and share just the
// buffer and, for noise, the caller's Rng, so the order of noisy calls changes the result. The
// later passes, such as AddRoom and Normalize, rewrite the whole mix in place, and WavBytes
// encodes it last.
constexpr float kPi = 3.14159265358979f;
constexpr int kSineSize = 4096;

// Built once, on the first call. The extra last entry repeats the start of the cycle, so Sine can
// read t[i + 1] at the top index without wrapping.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = (float)std::sin(2.0 * 3.14159265358979323846 * i / kSineSize);
        return t;
    }();
    return table;
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 22050 is 0x5622 and
// goes out as 22 56 00 00.
void Put(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back((char)((v >> (8 * i)) & 0xFF));
}

// Leaves a phase below one turn untouched, negative ones included; Sine copes with those itself.
inline float Wrap(float phase) { return phase >= 1.0f ? phase - std::floor(phase) : phase; }

// Adds one sample when it lies inside the buffer; false once past its end.
inline bool Mix(Samples& out, int at, float v) {
    // A voice may start before the buffer. With at = -100 its first 100 samples are dropped and
    // the next lands in out[0], so this must not return false.
    if (at < 0) return true;
    if ((size_t)at >= out.size()) return false;
    out[at] += v;
    return true;
}

}  // namespace

uint64_t Rng::Next() {
    // The state just steps by a constant and the mixing below works on a copy, so a zero seed is
    // as good as another. Unsigned overflow wraps by design.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is (2^24 - 1) / 2^24, so
// rounding can't produce 1.
float Rng::Uniform() { return (float)(Next() >> 40) / (float)(1ull << 24); }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
// For n of 0 or less no number is drawn, so the sequence doesn't advance.
int Rng::Int(int n) { return n <= 0 ? 0 : (int)(Next() % (uint64_t)n); }

float Sine(float phase) {
    const auto& t = SineTable();
    float p = phase - std::floor(phase);
    float x = p * kSineSize;
    int i = (int)x;
    // A tiny negative phase can round to exactly one turn after the floor. Then x is 4096, i
    // becomes 4095 and f becomes 1, which reads the last entry and stays in the table.
    if (i >= kSineSize) i = kSineSize - 1;
    float f = x - (float)i;
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Note 69 gives 440 Hz and each 12 notes double it, so 81 gives 880. Fractions of a note are
// allowed.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
int SampleCount(float seconds) { return (int)std::lround(seconds * kAudioRate); }
float Seconds(int samples) { return (float)samples / kAudioRate; }

float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0) return 0;
    // The level while the note is held. It is also taken at `length` as the start of the release,
    // so a note cut short doesn't jump: attack 0.1 and length 0.05 release from 0.5.
    auto held = [&](float u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t <= length) return held(t);
    if (release <= 0) return 0;
    float r = 1.0f - (t - length) / release;
    // The square makes the tail drop quickly and then ease out: halfway through the release a
    // quarter of the level is left.
    return r <= 0 ? 0 : held(length) * r * r;
}

void Svf::Set(float hz, float resonance) {
    // The tangent below runs to infinity at half the sample rate, so the cutoff stops just short
    // of it.
    hz = std::clamp(hz, 10.0f, kAudioRate * 0.49f);
    float g = std::tan(kPi * hz / kAudioRate);
    // k is the damping, the inverse of resonance; the floor of 0.1 limits it to 10. Set changes
    // coefficients and leaves the filter's memory alone.
    k = 1.0f / std::max(resonance, 0.1f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void Svf::Run(float in) {
    float v3 = in - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    // The two integrator states advance after v1 and v2 are worked out, since both need the old
    // values.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
}

// The share of the gap to the input that Low closes per sample: 6000 Hz gives about 0.82.
void OnePole::SetLow(float hz) { a = 1.0f - std::exp(-2.0f * kPi * hz / kAudioRate); }

void AddFm(Samples& out, int at, float seconds, float hz, float gain, const FmVoice& v) {
    const float total = seconds + v.release;
    const int n = SampleCount(total);
    const float detuneRatio = std::pow(2.0f, v.detune / 1200.0f);
    float pc = 0, pc2 = 0, pm = 0, pv = 0;
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        float env = Adsr(t, seconds, v.attack, v.decay, v.sustain, v.release);
        // The index glides over the release as well, so the tone goes on changing until the voice
        // ends.
        float idx = v.index + (v.indexEnd - v.index) * (t / total);
        // ln 2 / 12 per semitone: close enough to 2^(x/12) for a fraction of a semitone.
        float vib = 1.0f + v.vibrato * 0.05776f * Sine(pv);
        // The index is in radians while Sine takes turns, hence the division by 2 pi.
        float mod = idx / (2 * kPi) * Sine(pm);
        float s = Sine(pc + mod);
        // Both carriers share the modulator; halving the sum keeps the level of a single one.
        if (v.detune != 0) s = 0.5f * (s + Sine(pc2 + mod));
        if (!Mix(out, at + i, s * env * gain)) return;
        // Kept within one turn, so long notes keep float precision in their phase.
        pc = Wrap(pc + hz * vib / kAudioRate);
        pc2 = Wrap(pc2 + hz * detuneRatio * vib / kAudioRate);
        pm = Wrap(pm + hz * v.ratio / kAudioRate);
        pv = Wrap(pv + 5.5f / kAudioRate);
    }
}

void AddAdditive(Samples& out, int at, float seconds, float hz, float gain, int harmonics,
                 float attack, float release, float brightness) {
    const int n = SampleCount(seconds + release);
    float amps[16], phases[16] = {}, steps[16];
    int h = 0;
    float norm = 0;
    for (int k = 1; k <= harmonics && k <= 16; ++k) {
        // Partials above about 9922 Hz are left out, since close to and past half the sample rate
        // they would alias. At 3000 Hz just the first three remain.
        if (hz * k > kAudioRate * 0.45f) break;
        amps[h] = std::pow(brightness, (float)(k - 1)) / (float)k;
        steps[h] = hz * k / kAudioRate;
        norm += amps[h];
        ++h;
    }
    // With no partial left norm is 0, so leave before dividing by it.
    if (h == 0) return;
    // The amplitudes now add up to 1, so the voice peaks at `gain` at most, however many partials
    // it has.
    for (int k = 0; k < h; ++k) amps[k] /= norm;
    for (int i = 0; i < n; ++i) {
        float env = Adsr(Seconds(i), seconds, attack, 0.0f, 1.0f, release);
        float s = 0;
        for (int k = 0; k < h; ++k) {
            s += amps[k] * Sine(phases[k]);
            phases[k] = Wrap(phases[k] + steps[k]);
        }
        if (!Mix(out, at + i, s * env * gain)) return;
    }
}

void AddPluck(Samples& out, int at, float seconds, float hz, float gain, Rng& rng, float damping) {
    // The pitch comes from a whole number of samples: 440 Hz needs 50.1, gets 50 and sounds at 441
    // Hz.
    int period = std::max(2, (int)std::lround(kAudioRate / hz));
    std::vector<float> line(period);
    float prev = 0;
    for (float& x : line) x = prev = 0.5f * prev + 0.5f * rng.Noise();  // a softer first burst
    const int n = SampleCount(seconds);
    const int fade = std::min(n, SampleCount(0.02f));
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        int next = pos + 1 == period ? 0 : pos + 1;
        float y = line[pos];
        // Averaging neighbours is the loop's low-pass: treble dies first, and a damping below 1
        // shortens the whole note. y was read before this overwrites it.
        line[pos] = damping * 0.5f * (line[pos] + line[next]);
        pos = next;
        float env = i >= n - fade ? (float)(n - i) / fade : 1.0f;
        if (!Mix(out, at + i, y * env * gain)) return;
    }
}

void AddSweep(Samples& out, int at, float seconds, float hz0, float hz1, float gain, float decayPerSecond) {
    const int n = SampleCount(seconds);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float u = (float)i / n;
        // Equal times cover equal ratios: 200 to 800 Hz passes 400 halfway. Both ends must be
        // above zero.
        float hz = hz0 * std::pow(hz1 / hz0, u);
        float env = std::exp(-decayPerSecond * Seconds(i)) * std::min(1.0f, (n - i) / 40.0f);
        if (!Mix(out, at + i, Sine(phase) * env * gain)) return;
        // Summing the steps keeps the wave continuous while the frequency moves.
        phase += hz / kAudioRate;
    }
}

void AddKick(Samples& out, int at, float gain) {
    const int n = SampleCount(0.38f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        float hz = 45.0f + 110.0f * std::exp(-t * 32.0f);
        float env = std::exp(-t * 9.0f) * std::min(1.0f, (n - i) / 60.0f);
        // The click is added outside the envelope and fades over its own 40 samples.
        float click = i < 40 ? (1.0f - i / 40.0f) * 0.3f : 0.0f;
        if (!Mix(out, at + i, (Sine(phase) * env + click) * gain)) return;
        phase += hz / kAudioRate;
    }
}

void AddSnare(Samples& out, int at, float gain, Rng& rng) {
    const int n = SampleCount(0.22f);
    Svf bp;
    bp.Set(3200.0f, 0.8f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        bp.Run(rng.Noise());
        float tone = Sine(phase) * std::exp(-t * 25.0f) * 0.5f;
        float noise = (bp.band * 1.4f + bp.high * 0.4f) * std::exp(-t * 16.0f);
        float end = std::min(1.0f, (n - i) / 60.0f);
        if (!Mix(out, at + i, (tone + noise) * end * gain)) return;
        phase += (185.0f + 40.0f * std::exp(-t * 40.0f)) / kAudioRate;
    }
}

void AddHat(Samples& out, int at, float gain, bool open, Rng& rng) {
    const int n = SampleCount(open ? 0.3f : 0.06f);
    const float decay = open ? 11.0f : 70.0f;
    OnePole a, b;
    a.SetLow(6000.0f);
    b.SetLow(6000.0f);
    for (int i = 0; i < n; ++i) {
        // Two filters in series cut the lows more steeply; each needs its own state.
        float s = b.High(a.High(rng.Noise()));
        float env = std::exp(-decay * Seconds(i)) * std::min(1.0f, (n - i) / 30.0f);
        if (!Mix(out, at + i, s * env * gain * 1.6f)) return;
    }
}

void AddClap(Samples& out, int at, float gain, Rng& rng) {
    const int n = SampleCount(0.2f);
    Svf bp;
    bp.Set(1300.0f, 1.5f);
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        // Three quick slaps, then the room's tail.
        float slap = 0;
        for (int k = 0; k < 3; ++k) {
            float u = t - 0.011f * k;
            if (u >= 0 && u < 0.011f) slap = std::max(slap, std::exp(-u * 180.0f));
        }
        // The louder of slap and tail wins. Adding them would bulge where the third slap and the
        // tail overlap, from 22 ms on.
        float env = std::max(slap, t > 0.022f ? std::exp(-(t - 0.022f) * 22.0f) * 0.6f : 0.0f);
        bp.Run(rng.Noise());
        if (!Mix(out, at + i, bp.band * 2.0f * env * gain)) return;
    }
}

void AddTom(Samples& out, int at, float hz, float gain) {
    const int n = SampleCount(0.45f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        float f = hz * (1.0f + 0.5f * std::exp(-t * 20.0f));
        float env = std::exp(-t * 7.0f) * std::min(1.0f, (n - i) / 60.0f);
        if (!Mix(out, at + i, Sine(phase) * env * gain)) return;
        phase += f / kAudioRate;
    }
}

void AddCrash(Samples& out, int at, float gain, Rng& rng) {
    const int n = SampleCount(1.6f);
    OnePole hp;
    hp.SetLow(3500.0f);
    Svf bp;
    bp.Set(7000.0f, 0.7f);
    for (int i = 0; i < n; ++i) {
        float x = rng.Noise();
        bp.Run(x);
        float s = hp.High(x) * 0.6f + bp.band * 0.6f;
        float env = std::exp(-2.6f * Seconds(i)) * std::min(1.0f, (n - i) / 200.0f);
        if (!Mix(out, at + i, s * env * gain)) return;
    }
}

void AddShaker(Samples& out, int at, float gain, Rng& rng) {
    const int n = SampleCount(0.07f);
    OnePole hp;
    hp.SetLow(5000.0f);
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        float env = std::min(1.0f, t / 0.012f) * std::exp(-t * 45.0f);
        if (!Mix(out, at + i, hp.High(rng.Noise()) * env * gain)) return;
    }
}

void AddNoiseBurst(Samples& out, int at, float attack, float hold, float release, float hz,
                   float resonance, float gain, Rng& rng) {
    const int n = SampleCount(attack + hold + release);
    Svf bp;
    bp.Set(hz, resonance);
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        // With an attack of 0 the first test fails at once, so nothing is divided by zero.
        float env = t < attack ? t / attack
                    : t < attack + hold ? 1.0f
                                        : std::max(0.0f, 1.0f - (t - attack - hold) / release);
        bp.Run(rng.Noise());
        if (!Mix(out, at + i, bp.band * env * env * gain)) return;
    }
}

void CrossfadeLoop(Samples& s, int fade) {
    // A buffer no longer than two fades is left as it is.
    if (fade <= 0 || (size_t)fade * 2 >= s.size()) return;
    const size_t keep = s.size() - fade;
    for (int i = 0; i < fade; ++i) {
        // At i = 0 the weight is all on the tail. With 1000 samples and a fade of 100, s[0]
        // becomes the old s[900], which followed s[899], now the last sample, so the wrap is
        // continuous.
        float w = (float)i / fade;
        // Equal power: the loops are noisy, so their two halves add as uncorrelated signals.
        s[i] = s[i] * std::sqrt(w) + s[keep + i] * std::sqrt(1.0f - w);
    }
    s.resize(keep);
}

void FadeEnds(Samples& s, int fadeIn, int fadeOut) {
    const int n = (int)s.size();
    for (int i = 0; i < fadeIn && i < n; ++i) s[i] *= (float)i / fadeIn;
    for (int i = 0; i < fadeOut && i < n; ++i) s[n - 1 - i] *= (float)i / fadeOut;
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::fabs(x));
    // Near silence would ask for an enormous gain, so it is left alone.
    if (m < 1e-9f) return;
    const float k = peak / m;
    for (float& x : s) x *= k;
}

void SoftClip(Samples& s, float drive) {
    // Maps an input of 1 back to 1, so quieter samples gain: at drive 1, 0.5 becomes about 0.61. A
    // drive of 0 would divide by zero.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : s) x = std::tanh(x * drive) * norm;
}

void AddRoom(Samples& s, float mix, float seconds) {
    static const float kCombMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    static const float kAllpassMs[2] = {5.0f, 1.7f};
    const size_t n = s.size();
    Samples wet(n, 0.0f);
    for (float ms : kCombMs) {
        int d = SampleCount(ms / 1000.0f);
        // Picks the feedback that falls to a thousandth after `seconds`, before damping. For the
        // 29.7 ms line and 0.297 s that is ten passes at about 0.5 each.
        float g = std::pow(10.0f, -3.0f * (ms / 1000.0f) / seconds);
        std::vector<float> line(d, 0.0f);
        float damp = 0;
        int pos = 0;
        for (size_t i = 0; i < n; ++i) {
            float y = line[pos];
            damp = y * 0.6f + damp * 0.4f;  // darker with each pass, as a room is
            line[pos] = s[i] + damp * g;
            wet[i] += y * 0.25f;
            if (++pos == d) pos = 0;
        }
    }
    // The combs ran side by side on the dry signal; these run one after the other on their sum,
    // blurring separate echoes together.
    for (float ms : kAllpassMs) {
        int d = SampleCount(ms / 1000.0f);
        std::vector<float> line(d, 0.0f);
        int pos = 0;
        for (size_t i = 0; i < n; ++i) {
            float buf = line[pos];
            float in = wet[i];
            float y = -0.5f * in + buf;
            line[pos] = in + 0.5f * y;
            wet[i] = y;
            if (++pos == d) pos = 0;
        }
    }
    // Added at the end because the combs read s as their dry input. The length stays n, so a tail
    // needs silence already in the buffer.
    for (size_t i = 0; i < n; ++i) s[i] += wet[i] * mix;
}

std::string WavBytes(const Samples& s) {
    std::string b;
    const uint32_t dataBytes = (uint32_t)s.size() * 2;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // This size leaves out the eight bytes of the tag and of the size itself: 44 - 8 = 36 header
    // bytes plus the data.
    Put(b, 36 + dataBytes, 4);
    b += "WAVEfmt ";
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, 1, 2);  // mono
    Put(b, kAudioRate, 4);
    Put(b, kAudioRate * 2, 4);
    Put(b, 2, 2);
    Put(b, 16, 2);
    b += "data";
    Put(b, dataBytes, 4);
    for (float x : s) {
        // Clamped first so loud samples flatten and don't wrap round. Full scale is 32767 both
        // ways, so -1 is stored as 0x8001.
        long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        Put(b, (uint32_t)(uint16_t)(int16_t)v, 2);
    }
    return b;
}
