// The 39 sound effects: menu ticks and picks, match sounds (whistle, crowd, goal), the
// result jingles and the dialogue scenes' cues. Each slot has its own seed.
#include <algorithm>
#include <cmath>

#include "assets/audio_synth.h"
#include "audio/sound_slots.h"

namespace {

// SynthesizeSound is the way in: it seeds one Rng from the slot number, runs the builder for that
// slot and sends the result through Finish, except for the two loops, which come back already
// crossfaded and normalised. A builder makes a silent buffer and mixes layers into it, placing
// them in seconds that SampleCount turns into sample positions. The one generator is passed by
// reference through the helpers, so the order and number of draws is part of a sound. Moving,
// adding or dropping a draw changes what is drawn after it in that slot, and so the bytes that are
// written.
constexpr float kTwoPi = 6.28318530717958f;

// The length asked for here is the length of the sound. The adders defined in this file never grow
// the buffer and drop what falls past its end, so a builder must ask for enough room for its last
// layer.
Samples Blank(float seconds) { return Samples(SampleCount(seconds), 0.0f); }

// Noise through a band-pass whose centre glides from hz0 to hz1; the envelope rises for
// `attack` of the length and falls for the rest.
void AddNoiseSweep(Samples& out, int at, float seconds, float hz0, float hz1, float resonance,
                   float gain, float attack, Rng& rng) {
    const int n = SampleCount(seconds);
    // Fresh filter state for each sweep, so nothing rings over from an earlier layer.
    Svf f;
    for (int i = 0; i < n; ++i) {
        float u = (float)i / n;
        // The centre moves by equal ratios, not equal steps: from 1500 to 4500 Hz it is at about
        // 2598 Hz halfway. Both ends must be above zero. Updating every 16th sample saves the pow
        // and the coefficient work, and i = 0 is among them, so the filter is set before its first
        // Run.
        if ((i & 15) == 0) f.Set(hz0 * std::pow(hz1 / hz0, u), resonance);
        f.Run(rng.Noise());
        // Peaks at 1 where u equals attack. With attack 0.25 it is 0.5 at u = 0.125 and again at u
        // = 0.625.
        float env = u < attack ? u / attack : (1.0f - u) / (1.0f - attack);
        // A negative position becomes a huge unsigned number and ends the sweep at once, so `at`
        // must not be negative. Stopping early also stops the noise draws, so a shorter buffer
        // shifts the generator for the layers that follow.
        size_t k = (size_t)(at + i);
        if (k >= out.size()) return;
        out[k] += f.band * env * gain;
    }
}

// The ratio of 3.5 gives partials off the harmonic series, and the index falling to 0 turns a
// bright strike into a plain sine. Sustain is 0, so the decay alone carries the note; callers pass
// a decay at least as long as the note.
FmVoice Bell(float length) {
    FmVoice v;
    v.ratio = 3.5f;
    v.index = 2.4f;
    v.indexEnd = 0.0f;
    v.attack = 0.002f;
    v.decay = length;
    v.sustain = 0.0f;
    v.release = 0.05f;
    return v;
}

// The index grows from 1.2 to 2.6, so a held note brightens as it goes, and the carrier 6 cents
// above beats slowly against the first. The attack of 0.06 s suits long notes; callers with short
// ones lower it on their copy.
FmVoice Brass() {
    FmVoice v;
    v.ratio = 1.0f;
    v.index = 1.2f;
    v.indexEnd = 2.6f;
    v.attack = 0.06f;
    v.decay = 0.3f;
    v.sustain = 0.8f;
    v.release = 0.25f;
    v.vibrato = 0.08f;
    v.detune = 6.0f;
    return v;
}

// A voice of a crowd: a buzzing source shaped by two vowel formants, gliding in pitch.
void AddVoice(Samples& out, int at, float seconds, float hz0, float hz1, float f1, float f2,
              float gain, Rng& rng) {
    const int n = SampleCount(seconds);
    Svf a, b;
    // The two formants stay put while the pitch glides, which is what makes the buzz sound like
    // one vowel.
    a.Set(f1, 4.0f);
    b.Set(f2, 5.0f);
    // A random starting phase keeps voices that begin close together from adding up in step.
    float phase = rng.Uniform(), jitter = 0;
    // Short syllables get a shorter rise: 0.12 s of sound rises in 0.036 s instead of 0.08.
    const float attack = std::min(0.08f, seconds * 0.3f);
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        float u = (float)i / n;
        // A new pitch error of up to 2 percent about 345 times a second roughens the voice. It is
        // drawn at i = 0 too, after the starting phase.
        if ((i & 63) == 0) jitter = rng.Range(-0.02f, 0.02f);
        // The phase is summed sample by sample rather than worked out from t, so a change of pitch
        // bends the wave without a jump. It counts turns, hence the division by the sample rate.
        phase += hz0 * std::pow(hz1 / hz0, u) * (1.0f + jitter) / kAudioRate;
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        a.Run(saw);
        b.Run(saw);
        // Rise and 0.1 s fall are multiplied, so they may overlap. In a syllable of 0.12 s the
        // rise ends at 0.036 s, when the fall already stands at 0.84, and full level is never
        // reached.
        float env = std::min(1.0f, t / attack) * std::min(1.0f, (seconds - t) / 0.1f);
        size_t k = (size_t)(at + i);
        if (k >= out.size()) return;
        out[k] += (a.band + 0.6f * b.band) * env * gain;
    }
}

// Each row holds the centres of two formants in Hz. Crowd draws from all five rows but GoalCheer
// only from the first two, so reordering changes the cheer, and a new row is not heard until the
// count given to Int grows.
const float kVowels[5][2] = {{800, 1200}, {500, 1800}, {320, 2300}, {500, 900}, {350, 750}};

// Many people talking at once, with a noise bed under them.
Samples Crowd(float seconds, int voices, float level, Rng& rng) {
    Samples s = Blank(seconds);
    Svf bed;
    bed.Set(700.0f, 0.6f);
    float swell = 0, target = 0.7f;
    for (size_t i = 0; i < s.size(); ++i) {
        // The noise bed wanders: a new target every 0.1 s, approached by 0.04 percent of the gap
        // per sample, which covers about 59 percent of it before the next target. Starting from 0
        // also fades the bed in.
        if ((i % 2205) == 0) target = rng.Range(0.55f, 1.0f);
        swell += (target - swell) * 0.0004f;
        bed.Run(rng.Noise());
        s[i] += bed.band * 0.5f * swell * level;
    }
    // One voice is laid down over the whole length before the next begins. The voices share the
    // generator, so a different voice count keeps the earlier voices and changes whatever is drawn
    // afterwards.
    for (int v = 0; v < voices; ++v) {
        float t = rng.Range(0.0f, seconds);
        while (t < seconds) {
            float len = rng.Range(0.12f, 0.45f);
            float hz = rng.Range(100.0f, 260.0f);
            const float* vowel = kVowels[rng.Int(5)];
            // The end pitch is the only draw among these arguments, so the order in which a
            // compiler evaluates them cannot matter. A second draw would need its own statement.
            AddVoice(s, SampleCount(t), len, hz, hz * rng.Range(0.85f, 1.2f), vowel[0], vowel[1],
                     0.05f * level, rng);
            t += len + rng.Range(0.05f, 0.6f);
        }
    }
    return s;
}

void AddApplause(Samples& s, int at, float seconds, float claps, float gain, Rng& rng) {
    // `claps` is a rate per second, cut to a whole number: 4 a second over 6.6 s makes 26.
    const int count = (int)(claps * seconds);
    for (int c = 0; c < count; ++c) {
        float t = rng.Range(0.0f, seconds);
        // Full level through the first half, then a straight fall to zero: with 2.4 s, a clap at
        // 1.8 s gets 0.5.
        float fade = std::min(1.0f, (seconds - t) / (seconds * 0.5f));
        // One draw a statement, in the order the clap has always drawn them (its loudness,
        // then its pitch), so every compiler makes the same sound.
        const float clapGain = gain * fade * rng.Range(0.5f, 1.0f);
        const float hz = rng.Range(900.0f, 2500.0f);
        AddNoiseBurst(s, at + SampleCount(t), 0.001f, 0.004f, 0.03f, hz, 1.2f, clapGain, rng);
    }
}

// Referee's pea whistle: the pea rattles the pitch and the level.
void AddWhistle(Samples& s, int at, float seconds, float gain, Rng& rng) {
    const int n = SampleCount(seconds);
    float phase = 0, pea = 0, rate = 34.0f;
    Svf breath;
    breath.Set(3000.0f, 5.0f);
    for (int i = 0; i < n; ++i) {
        float t = Seconds(i);
        // The rattle's speed is drawn anew about every 12 ms, and at i = 0 as well, so the sound
        // does not settle into an even trill.
        if ((i & 255) == 0) rate = rng.Range(28.0f, 42.0f);
        pea += rate / kAudioRate;
        float r = Sine(pea);
        // The pitch swings 6 percent either way, between 2726 and 3074 Hz.
        float hz = 2900.0f * (1.0f + 0.06f * r);
        phase += hz / kAudioRate;
        breath.Run(rng.Noise());
        float env = std::min(1.0f, t / 0.015f) * std::min(1.0f, (seconds - t) / 0.04f);
        // The same r moves the level between 0.5 and 1, so pitch and loudness rise together. The
        // breath noise is outside that factor and stays even.
        float v = (Sine(phase) * (0.75f + 0.25f * r) + 0.15f * breath.band) * env * gain;
        // Samples outside the buffer are skipped instead of ending the loop, so the number of
        // noise draws depends on the length alone and not on the room left.
        if ((size_t)(at + i) < s.size()) s[at + i] += v;
    }
}

// The fades come first so that the peak is measured on what will be heard. As the whole is then
// scaled, the gains in a builder only set the balance between its layers, not the final loudness.
// The fade-in is just 16 samples, under 1 ms, to keep sharp attacks.
Samples Finish(Samples s, float peak) {
    FadeEnds(s, 16, SampleCount(0.01f));
    Normalize(s, peak);
    return s;
}

// --- menu and match effects -------------------------------------------------------------

Samples PageChime(Rng& rng) {  // 0: a slot written or loaded, a help page turned
    Samples s = Blank(0.6f);
    AddNoiseSweep(s, 0, 0.16f, 1500.0f, 4500.0f, 1.2f, 0.5f, 0.3f, rng);
    AddFm(s, SampleCount(0.05f), 0.4f, MidiHz(79), 0.5f, Bell(0.4f));
    // The last bell ends at 0.13 + 0.4 = 0.53 s, inside the 0.6 s buffer.
    AddFm(s, SampleCount(0.13f), 0.4f, MidiHz(84), 0.45f, Bell(0.45f));
    return s;
}

Samples Pop() {  // 1: an option chosen
    Samples s = Blank(0.16f);
    // A decay of 25 per second leaves about 5 percent of the level after 0.12 s, so the sweep ends
    // almost silent.
    AddSweep(s, 0, 0.12f, 380.0f, 980.0f, 0.9f, 25.0f);
    AddFm(s, SampleCount(0.02f), 0.08f, MidiHz(86), 0.25f, Bell(0.08f));
    return s;
}

Samples WhooshDown(Rng& rng) {  // 2: leaving a screen
    Samples s = Blank(0.45f);
    AddNoiseSweep(s, 0, 0.42f, 3500.0f, 400.0f, 1.4f, 1.0f, 0.25f, rng);
    AddSweep(s, 0, 0.3f, 900.0f, 300.0f, 0.25f, 6.0f);
    return s;
}

Samples Surprise(Rng& rng) {  // 3: a sudden turn in a conversation
    Samples s = Blank(0.7f);
    // An attack of 0.9 makes the noise swell until 0.135 s, so it leads into the chord that starts
    // at 0.13 s.
    AddNoiseSweep(s, 0, 0.15f, 600.0f, 3000.0f, 1.0f, 0.4f, 0.9f, rng);
    int at = SampleCount(0.13f);
    for (int note : {72, 76, 79, 84}) AddFm(s, at, 0.45f, MidiHz(note), 0.22f, Bell(0.5f));
    return s;
}

Samples Sparkle(Rng& rng) {  // 4: the special effect fades away
    Samples s = Blank(1.0f);
    // A major pentatonic scale: notes picked at random from it do not clash when they overlap.
    static const int kNotes[] = {84, 86, 88, 91, 93, 96};
    for (int k = 0; k < 14; ++k) {
        // The jitter stays below the step of 0.05 s, so the notes keep their order. The last
        // starts by 0.69 s and ends by 0.99 s, just within the buffer.
        float t = 0.05f * k + rng.Range(0.0f, 0.04f);
        // The level falls with each note, from 0.25 down to 3/16 of that for the fourteenth.
        AddFm(s, SampleCount(t), 0.3f, MidiHz(kNotes[rng.Int(6)]), 0.25f * (1.0f - k / 16.0f), Bell(0.3f));
    }
    AddNoiseSweep(s, 0, 0.8f, 5000.0f, 8000.0f, 2.0f, 0.15f, 0.1f, rng);
    return s;
}

Samples PowerUp(Rng& rng) {  // 5: special shot, new player confirmed
    Samples s = Blank(1.3f);
    const int n = SampleCount(0.6f);
    Samples sweep(n, 0.0f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float u = (float)i / n;
        // Ten times the pitch over the sweep: 180 Hz at the start, about 569 Hz halfway, close to
        // 1800 Hz at the end.
        float hz = 180.0f * std::pow(10.0f, u);
        float idx = 1.0f + 3.0f * u;
        // Sine takes turns while the modulation depth is in radians, hence the division by two pi.
        // The modulator runs at twice the carrier, and depth and level both grow towards the hit.
        sweep[i] = Sine(phase + idx / kTwoPi * Sine(phase * 2.0f)) * (0.3f + 0.7f * u);
        phase += hz / kAudioRate;
    }
    for (int i = 0; i < n; ++i) s[i] += sweep[i] * 0.5f;
    // The noise peaks at 0.585 s, right before the chord, kick and crash that land together at 0.6
    // s.
    AddNoiseSweep(s, 0, 0.65f, 400.0f, 6000.0f, 1.5f, 0.4f, 0.9f, rng);
    int at = SampleCount(0.6f);
    for (int note : {74, 78, 81, 86}) AddFm(s, at, 0.6f, MidiHz(note), 0.2f, Bell(0.7f));
    AddKick(s, at, 0.6f);
    AddCrash(s, at, 0.25f, rng);
    return s;
}

Samples Back() {  // 6: going back, "no", a slide tackle
    Samples s = Blank(0.35f);
    FmVoice v;
    v.ratio = 1.0f;
    v.index = 2.0f;
    v.indexEnd = 0.5f;
    v.attack = 0.003f;
    v.decay = 0.1f;
    v.sustain = 0.5f;
    v.release = 0.06f;
    AddFm(s, 0, 0.08f, MidiHz(76), 0.45f, v);
    // Seven semitones below the first note and 0.01 s after its end, so the two are heard as
    // separate steps down.
    AddFm(s, SampleCount(0.09f), 0.12f, MidiHz(69), 0.45f, v);
    AddTom(s, 0, 90.0f, 0.4f);
    return s;
}

Samples Shing(Rng& rng) {  // 7: the shot duel, an item equipped
    Samples s = Blank(0.8f);
    FmVoice v;
    // A ratio that is not a whole number spreads the partials off the harmonic series, which gives
    // the metallic ring.
    v.ratio = 1.41f;
    v.index = 5.0f;
    v.indexEnd = 0.0f;
    v.attack = 0.001f;
    v.decay = 0.7f;
    v.sustain = 0.0f;
    v.release = 0.05f;
    AddFm(s, 0, 0.7f, 1250.0f, 0.5f, v);
    AddFm(s, 0, 0.7f, 1873.0f, 0.25f, v);
    AddNoiseSweep(s, 0, 0.12f, 6000.0f, 3000.0f, 1.0f, 0.4f, 0.05f, rng);
    return s;
}

Samples Tick(Rng& rng) {  // 8: the cursor moves to another entry
    Samples s = Blank(0.045f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Seconds((int)i);
        // Sine counts turns, so t * 2200 is a 2.2 kHz tone. The level falls to about a third in 6
        // ms and is near zero by the buffer's end.
        s[i] = (Sine(t * 2200.0f) * 0.8f + rng.Noise() * 0.2f) * std::exp(-t * 160.0f);
    }
    return s;
}

Samples Pick() {  // 9: a pick or a value changes
    Samples s = Blank(0.14f);
    FmVoice v = Bell(0.06f);
    v.ratio = 2.0f;
    v.index = 1.0f;
    AddFm(s, 0, 0.05f, MidiHz(81), 0.5f, v);
    AddFm(s, SampleCount(0.055f), 0.06f, MidiHz(88), 0.5f, v);
    return s;
}

Samples Confirm() {  // 10: a menu item confirmed, the match started
    Samples s = Blank(0.6f);
    int k = 0;
    // k counts the notes, 45 ms apart; the last starts at 0.135 s, just before the pad comes in at
    // 0.14 s.
    for (int note : {72, 76, 79, 84}) AddFm(s, SampleCount(0.045f * k++), 0.35f, MidiHz(note), 0.3f, Bell(0.45f));
    FmVoice pad = Brass();
    pad.attack = 0.01f;
    AddFm(s, SampleCount(0.14f), 0.25f, MidiHz(60), 0.25f, pad);
    return s;
}

Samples People(Rng& rng) {  // 11: the crowd, looped
    const float loop = 6.0f, fade = 0.6f;
    // The loop is made longer by the fade: 6.6 s are built, and the crossfade folds the last 0.6 s
    // into the start and leaves 6 s.
    Samples s = Crowd(loop + fade, 48, 1.0f, rng);
    AddApplause(s, 0, loop + fade, 4.0f, 0.15f, rng);
    // Folding the tail into the start adds samples together and can raise the peak, so the level
    // is set only afterwards.
    CrossfadeLoop(s, SampleCount(fade));
    Normalize(s, 0.6f);  // under the effects that play over it
    return s;
}

Samples Whistle(Rng& rng) {  // 12: the referee's whistle, a help page opened
    Samples s = Blank(0.7f);
    AddWhistle(s, 0, 0.62f, 0.8f, rng);
    return s;
}

Samples Rain(Rng& rng) {  // 13: a looped rain shower; also a one-shot cue
    const float loop = 5.0f, fade = 0.5f;
    Samples s = Blank(loop + fade);
    Svf bed;
    bed.Set(1800.0f, 0.5f);
    // The bed is assigned, not added, so it has to be laid before the drops.
    for (float& x : s) {
        bed.Run(rng.Noise());
        x = bed.low * 0.25f + bed.band * 0.15f;
    }
    // 120 drops a second over 5.5 s make 660, scattered at random. The part that is folded away
    // needs them too, or the rain would thin out where the loop joins.
    for (int d = 0; d < (int)(120 * (loop + fade)); ++d) {
        int at = SampleCount(rng.Range(0.0f, loop + fade));
        const float dropGain = rng.Range(0.1f, 0.35f);
        const float hz = rng.Range(1500.0f, 5000.0f);
        AddNoiseBurst(s, at, 0.0005f, 0.001f, 0.006f, hz, 3.0f, dropGain, rng);
    }
    CrossfadeLoop(s, SampleCount(fade));
    Normalize(s, 0.6f);
    return s;
}

Samples GoalCheer(Rng& rng) {  // 14: a goal
    const float len = 3.8f;
    Samples s = Blank(len);
    for (int v = 0; v < 60; ++v) {
        float start = rng.Range(0.0f, 0.25f);
        float hz = rng.Range(150.0f, 320.0f);
        // Only the first two vowels are used here. Every draw has its own statement, which fixes
        // the order as start, pitch, vowel, end pitch, length.
        const float* vowel = kVowels[rng.Int(2)];
        const float endHz = hz * rng.Range(1.1f, 1.35f);
        const float seconds = rng.Range(2.2f, 3.4f);
        AddVoice(s, SampleCount(start), seconds, hz, endHz, vowel[0], vowel[1], 0.05f, rng);
    }
    Svf bed;
    bed.Set(900.0f, 0.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Seconds((int)i);
        // Rises over 0.25 s, holds until 1.6 s, then falls in a straight line to zero at 3.8 s,
        // the end of the buffer; at 2.7 s it is 0.5. The inner max keeps the fall from lifting the
        // level before 1.6 s.
        float env = std::min(1.0f, t / 0.25f) * std::max(0.0f, 1.0f - std::max(0.0f, t - 1.6f) / 2.2f);
        bed.Run(rng.Noise());
        s[i] += bed.band * env * 0.6f;
    }
    AddApplause(s, SampleCount(0.3f), 3.0f, 70.0f, 0.3f, rng);
    return s;
}

Samples HeroSting(Rng& rng) {  // 15: a chapter card, the goal scene
    Samples s = Blank(2.4f);
    AddTom(s, 0, 65.0f, 0.9f);
    AddTom(s, SampleCount(0.12f), 65.0f, 0.6f);
    // The crash and the chord share the second drum hit at 0.12 s, so the first hit works as a
    // pickup.
    AddCrash(s, SampleCount(0.12f), 0.3f, rng);
    for (int note : {50, 57, 62, 66, 69}) {
        AddAdditive(s, SampleCount(0.12f), 1.5f, MidiHz(note), 0.22f, 10, 0.18f, 0.6f, 0.8f);
    }
    return s;
}

Samples WinJingle(Rng& rng) {  // 16: a won match
    Samples s = Blank(3.0f);
    FmVoice b = Brass();
    b.attack = 0.02f;
    int k = 0;
    // The melody sits on a grid of 0.14 s: these three notes, then steps 3 and 5, and the chord on
    // step 6 at 0.84 s. Moving one start means moving the rest.
    for (int note : {67, 72, 76}) AddFm(s, SampleCount(0.14f * k++), 0.11f, MidiHz(note), 0.35f, b);
    AddFm(s, SampleCount(0.42f), 0.2f, MidiHz(79), 0.35f, b);
    AddFm(s, SampleCount(0.7f), 0.11f, MidiHz(76), 0.35f, b);
    int at = SampleCount(0.84f);
    for (int note : {60, 64, 67, 72, 79}) AddFm(s, at, 1.4f, MidiHz(note), 0.2f, b);
    AddTom(s, at, 70.0f, 0.6f);
    AddCrash(s, at, 0.3f, rng);
    // Six snare hits at half the grid step, growing from 0.12 to 0.27. The last falls at 0.77 s,
    // one hit short of the chord.
    for (int r = 0; r < 6; ++r) AddSnare(s, SampleCount(0.42f + 0.07f * r), 0.12f + 0.03f * r, rng);
    return s;
}

Samples LoseJingle() {  // 17: a drawn or lost match
    Samples s = Blank(3.2f);
    FmVoice b = Brass();
    b.index = 0.8f;
    b.indexEnd = 1.4f;
    b.vibrato = 0.15f;
    const int notes[] = {76, 72, 69, 68};
    const float lens[] = {0.38f, 0.38f, 0.38f, 0.5f};
    float t = 0;
    for (int k = 0; k < 4; ++k) {
        AddFm(s, SampleCount(t), lens[k], MidiHz(notes[k]), 0.4f, b);
        // t carries the start of the next note with a gap of 0.04 s. After the four notes it is
        // 1.8 s, where the closing chord and drum begin.
        t += lens[k] + 0.04f;
    }
    for (int note : {57, 60, 64, 69}) AddAdditive(s, SampleCount(t), 1.0f, MidiHz(note), 0.2f, 6, 0.1f, 0.5f, 0.6f);
    AddTom(s, SampleCount(t), 55.0f, 0.4f);
    return s;
}

// --- dialogue cues ----------------------------------------------------------------------

Samples Knock(Rng& rng) {
    Samples s = Blank(0.8f);
    for (int k = 0; k < 3; ++k) {
        int at = SampleCount(0.2f * k);
        AddTom(s, at, 180.0f, 0.6f);
        AddNoiseBurst(s, at, 0.001f, 0.003f, 0.05f, 900.0f, 2.0f, 0.6f, rng);
    }
    return s;
}

Samples Footsteps(Rng& rng) {
    Samples s = Blank(1.4f);
    for (int k = 0; k < 4; ++k) {
        int at = SampleCount(0.32f * k);
        // Each step gets its own pitch. It is drawn before the burst runs, so it comes ahead of
        // the noise that the burst draws.
        AddNoiseBurst(s, at, 0.004f, 0.01f, 0.08f, rng.Range(500.0f, 700.0f), 1.0f, 0.8f, rng);
        AddTom(s, at, 70.0f, 0.3f);
    }
    return s;
}

Samples Punch(Rng& rng) {
    Samples s = Blank(0.5f);
    AddKick(s, 0, 0.8f);
    AddNoiseBurst(s, 0, 0.002f, 0.02f, 0.12f, 1200.0f, 0.8f, 0.9f, rng);
    return s;
}

Samples Explosion(Rng& rng) {
    Samples s = Blank(2.2f);
    Svf low;
    low.Set(500.0f, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Seconds((int)i);
        // The cutoff slides down with time, from 560 Hz towards 60, and is about 211 Hz after one
        // second, so the blast darkens into a rumble.
        low.Set(500.0f * std::exp(-t * 1.2f) + 60.0f, 0.7f);
        low.Run(rng.Noise());
        // This assigns and would wipe earlier layers, so the kick is added after the loop. The
        // ramp of 5 ms takes the edge off the first sample.
        s[i] = low.low * std::exp(-t * 1.8f) * std::min(1.0f, t / 0.005f);
    }
    AddKick(s, 0, 0.8f);
    return s;
}

Samples DoorBell() {
    Samples s = Blank(1.6f);
    AddFm(s, 0, 0.8f, MidiHz(76), 0.5f, Bell(0.9f));
    // Starts while the first bell still sounds, so the two notes overlap from 0.5 to 0.8 s.
    AddFm(s, SampleCount(0.5f), 0.9f, MidiHz(72), 0.5f, Bell(1.0f));
    return s;
}

Samples Alarm() {
    Samples s = Blank(1.2f);
    for (int k = 0; k < 4; ++k) {
        FmVoice v;
        v.ratio = 1.0f;
        v.index = 3.0f;
        v.indexEnd = 3.0f;
        v.attack = 0.005f;
        v.decay = 0.01f;
        v.sustain = 1.0f;
        v.release = 0.02f;
        // Even beats are high and odd ones low. With equal indexes at both ends and a sustain of
        // 1, each beep holds its tone and level throughout.
        AddFm(s, SampleCount(0.28f * k), 0.12f, k % 2 ? 880.0f : 1175.0f, 0.4f, v);
    }
    return s;
}

Samples Thunder(Rng& rng) {
    Samples s = Blank(3.0f);
    Svf low;
    low.Set(260.0f, 0.6f);
    float swell = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Seconds((int)i);
        // The rumble gets a new strength every 1000 samples, about 45 ms. It only moves the level
        // between 0.76 and 1, so the steps stay small.
        if ((i % 1000) == 0) swell = rng.Range(0.4f, 1.0f);
        low.Run(rng.Noise());
        float env = std::min(1.0f, t / 0.05f) * std::exp(-t * 1.1f);
        s[i] = low.low * env * (0.6f + 0.4f * swell);
    }
    // The opening crack comes after the loop because the loop overwrites the buffer.
    AddNoiseBurst(s, 0, 0.001f, 0.05f, 0.3f, 2500.0f, 0.7f, 0.4f, rng);
    return s;
}

Samples GlassBreak(Rng& rng) {
    Samples s = Blank(1.2f);
    AddNoiseBurst(s, 0, 0.001f, 0.02f, 0.25f, 4500.0f, 1.0f, 0.8f, rng);
    for (int k = 0; k < 12; ++k) {
        FmVoice v = Bell(0.25f);
        // Every shard has its own ratio, pitch and start, so no common note forms. The latest ends
        // at 0.6 + 0.2 = 0.8 s.
        v.ratio = rng.Range(2.2f, 3.9f);
        const float hz = rng.Range(2500.0f, 5000.0f);
        const float start = rng.Range(0.02f, 0.6f);
        AddFm(s, SampleCount(start), 0.2f, hz, 0.15f, v);
    }
    return s;
}

Samples Heartbeat() {
    Samples s = Blank(1.6f);
    for (int beat = 0; beat < 2; ++beat) {
        // Two beats of two thumps each, 0.18 s apart; the buffer holds exactly two periods of 0.8
        // s.
        int at = SampleCount(0.8f * beat);
        AddTom(s, at, 55.0f, 0.9f);
        AddTom(s, at + SampleCount(0.18f), 50.0f, 0.6f);
    }
    return s;
}

Samples Magic(Rng& rng) {
    Samples s = Blank(1.4f);
    int k = 0;
    for (int note : {72, 76, 79, 83, 86, 88, 91, 95}) {
        AddFm(s, SampleCount(0.07f * k++), 0.5f, MidiHz(note), 0.2f, Bell(0.6f));
    }
    AddNoiseSweep(s, 0, 1.0f, 2000.0f, 8000.0f, 3.0f, 0.2f, 0.6f, rng);
    return s;
}

Samples Shutter(Rng& rng) {
    Samples s = Blank(0.3f);
    AddNoiseBurst(s, 0, 0.001f, 0.004f, 0.02f, 3000.0f, 2.0f, 0.9f, rng);
    AddNoiseBurst(s, SampleCount(0.09f), 0.001f, 0.004f, 0.03f, 2000.0f, 2.0f, 0.8f, rng);
    return s;
}

Samples Gasp(Rng& rng) {
    Samples s = Blank(1.6f);
    for (int v = 0; v < 24; ++v) {
        float hz = rng.Range(140.0f, 300.0f);
        const float seconds = rng.Range(0.8f, 1.3f);
        const float start = rng.Range(0.0f, 0.1f);
        // All voices share one pair of formants and fall from 1.2 to 0.8 of their pitch, so they
        // merge into a single gasp. None starts later than 0.1 s.
        AddVoice(s, SampleCount(start), seconds, hz * 1.2f, hz * 0.8f, 500.0f, 900.0f, 0.06f, rng);
    }
    return s;
}

Samples DrumRoll(Rng& rng) {
    Samples s = Blank(2.2f);
    // The roll grows from 0.25 to 0.71, and its last hit at 1.15 s is one step before the crash
    // and kick at 1.2 s.
    for (int k = 0; k < 24; ++k) AddSnare(s, SampleCount(0.05f * k), 0.25f + 0.02f * k, rng);
    AddCrash(s, SampleCount(1.2f), 0.5f, rng);
    AddKick(s, SampleCount(1.2f), 0.8f);
    return s;
}

Samples Gong(Rng& rng) {
    Samples s = Blank(3.0f);
    FmVoice v;
    // The ratio is off the whole numbers for a clang, and the index falls from 4 to 0.5, so the
    // bright strike settles into a dull hum.
    v.ratio = 1.47f;
    v.index = 4.0f;
    v.indexEnd = 0.5f;
    v.attack = 0.01f;
    v.decay = 2.6f;
    v.sustain = 0.0f;
    v.release = 0.2f;
    AddFm(s, 0, 2.6f, 110.0f, 0.6f, v);
    AddFm(s, 0, 2.6f, 165.5f, 0.3f, v);
    AddNoiseBurst(s, 0, 0.002f, 0.01f, 0.3f, 600.0f, 1.0f, 0.3f, rng);
    return s;
}

Samples Swoosh(Rng& rng) {
    Samples s = Blank(0.6f);
    AddNoiseSweep(s, 0, 0.55f, 500.0f, 3500.0f, 2.0f, 1.0f, 0.6f, rng);
    return s;
}

Samples BallKick(Rng& rng) {
    Samples s = Blank(0.4f);
    AddKick(s, 0, 0.7f);
    AddNoiseBurst(s, 0, 0.001f, 0.005f, 0.04f, 1800.0f, 1.5f, 0.8f, rng);
    AddSweep(s, 0, 0.1f, 500.0f, 300.0f, 0.3f, 20.0f);
    return s;
}

Samples Applause(Rng& rng) {
    Samples s = Blank(2.6f);
    AddApplause(s, 0, 2.4f, 90.0f, 0.4f, rng);
    return s;
}

Samples BirdChirp(Rng& rng) {
    Samples s = Blank(1.2f);
    float t = 0;
    for (int k = 0; k < 5; ++k) {
        float len = rng.Range(0.05f, 0.1f);
        // The end pitch is drawn before the start pitch. The order is part of the sound, so
        // swapping the two lines changes it.
        const float endHz = rng.Range(3800.0f, 4800.0f);
        const float startHz = rng.Range(2500.0f, 3200.0f);
        AddSweep(s, SampleCount(t), len, startHz, endHz, 0.4f, 10.0f);
        t += len + rng.Range(0.05f, 0.2f);
    }
    return s;
}

Samples Tension() {
    Samples s = Blank(2.4f);
    // This layer and the next are a semitone apart, as are the high pair below, and the rough
    // beating between neighbours is the effect.
    AddAdditive(s, 0, 1.8f, MidiHz(38), 0.35f, 10, 0.6f, 0.5f, 0.7f);
    AddAdditive(s, 0, 1.8f, MidiHz(39), 0.3f, 10, 0.8f, 0.5f, 0.7f);
    AddAdditive(s, SampleCount(0.4f), 1.4f, MidiHz(74), 0.12f, 4, 0.5f, 0.4f, 0.5f);
    AddAdditive(s, SampleCount(0.4f), 1.4f, MidiHz(75), 0.12f, 4, 0.5f, 0.4f, 0.5f);
    return s;
}

Samples SadChord() {
    Samples s = Blank(2.6f);
    int k = 0;
    for (int note : {69, 72, 76, 81}) AddFm(s, SampleCount(0.15f * k++), 1.6f, MidiHz(note), 0.2f, Bell(1.8f));
    AddAdditive(s, 0, 1.8f, MidiHz(45), 0.25f, 6, 0.3f, 0.5f, 0.5f);
    return s;
}

Samples StingUp() {
    Samples s = Blank(1.2f);
    FmVoice b = Brass();
    AddFm(s, 0, 0.14f, MidiHz(62), 0.35f, b);
    for (int note : {67, 71, 74}) AddFm(s, SampleCount(0.18f), 0.6f, MidiHz(note), 0.25f, b);
    return s;
}

}  // namespace

Samples SynthesizeSound(int slot) {
    // The seed depends on the slot alone and differs for each, so reworking one builder leaves the
    // bytes of the other slots as they were.
    Rng rng(0x5EED0000ull + (uint64_t)slot * 7919u);
    Samples s;
    // The peak Finish scales to. The tick and the pick lower it, while the crowd and the rain do
    // not use it, as they set their own level.
    float peak = 0.9f;
    switch (slot) {
        case kSoundPageChime: s = PageChime(rng); break;
        case kSoundPop: s = Pop(); break;
        case kSoundWhooshDown: s = WhooshDown(rng); break;
        case kSoundSurprise: s = Surprise(rng); break;
        case kSoundSparkle: s = Sparkle(rng); break;
        case kSoundPowerUp: s = PowerUp(rng); break;
        case kSoundBack: s = Back(); break;
        case kSoundShing: s = Shing(rng); break;
        case kSoundTick: s = Tick(rng); peak = 0.6f; break;
        case kSoundPick: s = Pick(); peak = 0.7f; break;
        case kSoundConfirm: s = Confirm(); break;
        case kSoundCrowd: return People(rng);  // loops: no fades at its ends
        case kSoundWhistle: s = Whistle(rng); break;
        case kSoundRain: return Rain(rng);
        case kSoundGoalCheer: s = GoalCheer(rng); break;
        case kSoundHeroSting: s = HeroSting(rng); break;
        case kSoundWinJingle: s = WinJingle(rng); break;
        case kSoundLoseJingle: s = LoseJingle(); break;
        case kSoundKnock: s = Knock(rng); break;
        case kSoundFootsteps: s = Footsteps(rng); break;
        case kSoundPunch: s = Punch(rng); break;
        case kSoundExplosion: s = Explosion(rng); break;
        case kSoundDoorBell: s = DoorBell(); break;
        case kSoundAlarm: s = Alarm(); break;
        case kSoundThunder: s = Thunder(rng); break;
        case kSoundGlassBreak: s = GlassBreak(rng); break;
        case kSoundHeartbeat: s = Heartbeat(); break;
        case kSoundMagic: s = Magic(rng); break;
        case kSoundShutter: s = Shutter(rng); break;
        case kSoundGasp: s = Gasp(rng); break;
        case kSoundDrumRoll: s = DrumRoll(rng); break;
        case kSoundGong: s = Gong(rng); break;
        case kSoundSwoosh: s = Swoosh(rng); break;
        case kSoundBallKick: s = BallKick(rng); break;
        case kSoundApplause: s = Applause(rng); break;
        case kSoundStingUp: s = StingUp(); break;
        case kSoundBirdChirp: s = BirdChirp(rng); break;
        case kSoundTension: s = Tension(); break;
        case kSoundSadChord: s = SadChord(); break;
        // An unknown slot gives an empty result, without passing through Finish.
        default: return {};
    }
    return Finish(std::move(s), peak);
}
