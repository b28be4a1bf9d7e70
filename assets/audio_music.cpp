// The fourteen music tracks, each from a row of style settings and a seeded pattern
// generator: chord progression, melody motifs, bass line, pads, arpeggios and drums.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/audio_synth.h"

namespace {

// Composes one music track as samples, starting from a track number alone. SynthesizeMusic picks a
// row of kStyles, works out how many four-bar phrases fill the time, writes two melodies with
// MakePhrase, then walks a form string such as AABA while the Play functions mix chords, bass,
// drums and lead into the one buffer held by a Composer. Room, clipping and level come last, on
// the finished mix. Writing and playing share the Composer's random generator, so the order of
// calls is part of the music: an extra or a missing draw changes what follows it.
enum Mode { kMajor, kMinor, kDorian, kMixolydian };
enum Drums { kDrumsLight, kDrumsPop, kDrumsRock, kDrumsDance, kDrumsMarch };
enum Bass { kBassLong, kBassRootFifth, kBassDriving, kBassSyncopated };
enum Lead { kLeadKeys, kLeadBrass, kLeadSynth, kLeadPluck, kLeadFlute };
enum Pad { kPadNone, kPadSoft, kPadStabs };
enum Arp { kArpNone, kArpEighths, kArpSixteenths };

// The rows of kStyles fill these fields by position, so a field added or moved here must be added
// or moved in all fourteen rows too. The mode also serves as an index into kScales.
struct TrackStyle {
    uint32_t seed;
    float bpm;
    int key;  // pitch class of the tonic, 0 = C
    Mode mode;
    Drums drums;
    Bass bass;
    Lead lead;
    Pad pad;
    Arp arp;
    float swing;   // delay of the off-beat eighths, as a fraction of an eighth
    float energy;  // 0 calm to 1 driving: note density, drum fills, room
    // Degrees count from 0 for the tonic, so {0, 5, 3, 4} in a major key is I, vi, IV, V.
    // PlayChords stacks the triad in steps of the scale, which is why no chord quality is stored.
    int progressionA[4];  // scale degrees, one chord a bar
    int progressionB[4];
};

// Menus calm, match tracks driving, the ending's track (3) warm and broad.
const TrackStyle kStyles[14] = {
    //  seed    bpm key mode         drums        bass             lead        pad       arp            swing energy  A             B
    {0x1101,  96, 5, kMajor,      kDrumsLight, kBassRootFifth,  kLeadKeys,  kPadSoft,  kArpEighths,    0.12f, 0.35f, {0, 5, 3, 4}, {3, 4, 5, 4}},  // menu1
    {0x1202, 104, 7, kMajor,      kDrumsPop,   kBassRootFifth,  kLeadPluck, kPadSoft,  kArpNone,       0.00f, 0.45f, {0, 3, 4, 3}, {5, 3, 0, 4}},  // menu2
    {0x1303,  84, 2, kDorian,     kDrumsLight, kBassLong,       kLeadFlute, kPadSoft,  kArpEighths,    0.00f, 0.25f, {0, 3, 0, 6}, {5, 6, 0, 4}},  // menu3
    {0x2104, 118, 3, kMajor,      kDrumsRock,  kBassDriving,    kLeadBrass, kPadSoft,  kArpNone,       0.00f, 0.70f, {0, 4, 5, 3}, {3, 0, 4, 4}},  // battl1
    {0x2205, 112, 9, kMixolydian, kDrumsMarch, kBassRootFifth,  kLeadBrass, kPadStabs, kArpEighths,    0.00f, 0.60f, {0, 6, 3, 0}, {3, 6, 0, 4}},  // battl2
    {0x2306, 100, 4, kMinor,      kDrumsPop,   kBassSyncopated, kLeadKeys,  kPadSoft,  kArpSixteenths, 0.00f, 0.50f, {0, 5, 2, 6}, {3, 0, 6, 4}},  // battl3
    {0x3107, 134, 11, kMinor,     kDrumsRock,  kBassDriving,    kLeadSynth, kPadStabs, kArpSixteenths, 0.00f, 0.90f, {0, 5, 6, 0}, {3, 4, 5, 6}},  // 2021_33712
    {0x3208, 120, 9, kDorian,     kDrumsDance, kBassSyncopated, kLeadPluck, kPadStabs, kArpNone,       0.15f, 0.65f, {0, 3, 0, 3}, {5, 6, 3, 4}},  // 2021_33715
    {0x3309, 112, 2, kMajor,      kDrumsPop,   kBassRootFifth,  kLeadBrass, kPadSoft,  kArpEighths,    0.00f, 0.60f, {0, 3, 4, 0}, {5, 3, 1, 4}},  // 2021_33448
    {0x340a, 116, 0, kMajor,      kDrumsPop,   kBassRootFifth,  kLeadPluck, kPadNone,  kArpEighths,    0.20f, 0.50f, {0, 5, 1, 4}, {3, 4, 2, 5}},  // 2021_33714
    {0x410b, 140, 4, kMajor,      kDrumsRock,  kBassDriving,    kLeadSynth, kPadStabs, kArpSixteenths, 0.00f, 1.00f, {0, 4, 3, 4}, {5, 3, 0, 4}},  // soccer
    {0x420c, 126, 10, kMajor,     kDrumsDance, kBassDriving,    kLeadFlute, kPadSoft,  kArpEighths,    0.00f, 0.75f, {0, 5, 3, 4}, {1, 4, 0, 5}},  // girl
    {0x430d, 124, 6, kMinor,      kDrumsDance, kBassSyncopated, kLeadSynth, kPadSoft,  kArpSixteenths, 0.00f, 0.70f, {0, 0, 5, 6}, {3, 3, 5, 4}},  // et
    {0x440e, 100, 0, kMinor,      kDrumsPop,   kBassRootFifth,  kLeadKeys,  kPadSoft,  kArpSixteenths, 0.00f, 0.45f, {0, 5, 3, 4}, {2, 6, 0, 4}},  // edit
};

// Semitones above the tonic for the seven degrees. The rows follow the order of enum Mode because
// Pitch uses the mode as the row index; reordering one without the other puts tracks in the wrong
// scale.
const int kScales[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},   // major
    {0, 2, 3, 5, 7, 8, 10},   // natural minor
    {0, 2, 3, 5, 7, 9, 10},   // dorian
    {0, 2, 4, 5, 7, 9, 10},   // mixolydian
};

struct Note {
    float beat;    // start, in beats from the phrase's start
    float length;  // in beats
    int degree;    // scale degree from the melody's tonic
};

// One piece being written: its style, timing and the buffer it fills.
struct Composer {
    // Held by reference, so the style must outlive the Composer; the rows of the constant kStyles
    // do.
    const TrackStyle& style;
    Rng rng;
    Samples out;
    float beatSeconds;

    // The seed comes from the style alone, so a track gets the same random draws on each run and
    // the WAV bytes that BuildTrack fingerprints stay the same. The buffer gets its full length
    // here, as silence for the instruments to mix into.
    Composer(const TrackStyle& s, float seconds)
        : style(s), rng(s.seed * 0x9E3779B1ull + 17), out(SampleCount(seconds), 0.0f), beatSeconds(60.0f / s.bpm) {}

    // Turns a scale degree into a MIDI note. The octave is rounded down, so the step stays within
    // 0 to 6 for negative degrees too: degree -1 gives octave -1 and step 6, where plain division
    // would give step -1, outside the table. In F major (key 5), Pitch(60, 9) is octave 1, step 2:
    // 60 + 5 + 12 + 4 = 81.
    int Pitch(int base, int degree) const {
        int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        int step = degree - octave * 7;
        return base + style.key + 12 * octave + kScales[style.mode][step];
    }
    // A sample position for a beat, with swing on the off-beat eighths and a little play.
    int At(float beat, float humanize) {
        // Counted in eighths, an off-beat is an odd whole number: beat 2.5 is 5, and a swing of
        // 0.12 moves it to 2.56. Sixteenths such as 0.25 fall between whole numbers and stay put.
        // The tolerances absorb float rounding in the beat sums.
        float eighths = beat * 2.0f;
        float whole = std::floor(eighths + 1e-4f);
        if (std::fabs(eighths - whole) < 1e-3f && ((int)whole & 1)) beat += style.swing * 0.5f;
        // With humanize 0 nothing is drawn, so such calls leave the random sequence untouched.
        float jitter = humanize > 0 ? rng.Range(-humanize, humanize) : 0.0f;
        // Jitter can pull a hit on the very first beat to before the buffer's start; the clamp
        // holds it at sample 0.
        return std::max(0, SampleCount(beat * beatSeconds + jitter));
    }
    // True for the chord's root, third or fifth in any octave. The second modulo makes the
    // remainder positive when the degree lies below the root: degree -1 against chord 4 gives -5,
    // then 2, the third.
    bool IsChordTone(int degree, int chord) const {
        int d = ((degree - chord) % 7 + 7) % 7;
        return d == 0 || d == 2 || d == 4;
    }
};

// A two-bar motif: rhythm on an eighth (or, when driving, sixteenth) grid and a contour
// that walks the scale, landing on chord tones on the strong beats.
std::vector<Note> MakeMotif(Composer& c, const int* chords, int startDegree) {
    std::vector<Note> notes;
    // Only above 0.75 does the grid turn to sixteenths; a track at exactly 0.75 keeps eighths.
    const bool fine = c.style.energy > 0.75f;
    const int perBeat = fine ? 4 : 2;
    const float density = 0.3f + 0.35f * c.style.energy;
    int degree = startDegree;
    for (int bar = 0; bar < 2; ++bar) {
        for (int pos = 0; pos < 4 * perBeat; ++pos) {
            bool strong = pos % perBeat == 0;
            // Chance of a note here. At energy 0.35 the density is about 0.42, giving 0.85 on the
            // bar's first beat, 0.62 on the other beats and 0.34 between them. The smaller factor
            // on the fine grid makes up for its extra positions.
            float p = pos == 0 ? 0.85f : strong ? density + 0.2f : density * (fine ? 0.5f : 0.8f);
            // A rest skips the step as well, so the contour moves only when a note sounds.
            if (c.rng.Uniform() >= p) continue;
            static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3, 1};
            degree += kSteps[c.rng.Int(10)];
            // Past a limit the line is put back two degrees inside it, so that it does not stick
            // at the edge. The search for a chord tone below may still carry it a little outside.
            if (degree < -3) degree = -1;
            if (degree > 10) degree = 8;
            if (strong) {
                int chord = chords[bar];
                // Off the chord, the note wanders by up to three single steps at random and stops
                // at the first chord tone it meets.
                for (int k = 0; k < 3 && !c.IsChordTone(degree, chord); ++k) degree += (c.rng.Int(2) ? 1 : -1);
                if (!c.IsChordTone(degree, chord)) ++degree;
            }
            // The length stays 0 until the whole motif is known, as it depends on where the next
            // note falls.
            notes.push_back({bar * 4.0f + (float)pos / perBeat, 0.0f, degree});
        }
    }
    // The draws may all come up as rests. MakePhrase calls back() on what it builds from this, so
    // the motif must hold at least one note.
    if (notes.empty()) notes.push_back({0.0f, 0.0f, startDegree});
    for (size_t i = 0; i < notes.size(); ++i) {
        // A note fills nine tenths of the gap to the next one, or to the motif's end at beat 8,
        // with the gap capped at 3 beats. Notes at beats 1 and 2.5 make the first 1.35 beats long.
        float next = i + 1 < notes.size() ? notes[i + 1].beat : 8.0f;
        notes[i].length = std::min(next - notes[i].beat, 3.0f) * 0.9f;
    }
    return notes;
}

// Four bars: the motif, then the motif again with its second bar re-written to close the
// phrase on a long chord tone, so each phrase (and the loop) comes home.
std::vector<Note> MakePhrase(Composer& c, const int* chords, int startDegree) {
    std::vector<Note> motif = MakeMotif(c, chords, startDegree);
    std::vector<Note> phrase = motif;
    // Two full bars are written over the third and fourth chords, but only the first half of the
    // second one is used, at beats 12 to 14. The unused notes still take random draws.
    std::vector<Note> answer = MakeMotif(c, chords + 2, startDegree);
    for (const Note& n : motif)
        if (n.beat < 4.0f) phrase.push_back({n.beat + 8.0f, n.length, n.degree});
    int last = phrase.back().degree;
    for (const Note& n : answer)
        if (n.beat >= 4.0f && n.beat < 6.0f) phrase.push_back({n.beat + 8.0f, n.length, n.degree});
    // Land: the last chord's root or third, held to the end of the bar.
    int land = chords[3];
    // Of the root and the same note an octave up, take the one nearer to `last`, the degree read
    // before the answer went in. With land 4 and last 8 the distances are 4 and 3, so the phrase
    // lands on 11; a tie keeps the lower.
    if (std::abs(land + 7 - last) < std::abs(land - last)) land += 7;
    float start = 14.0f;
    while (!phrase.empty() && phrase.back().beat >= start) phrase.pop_back();
    // This length was measured to a neighbour that may not have been copied. A note at 13.5
    // lasting 2.25 beats would sound over the landing at 14, so it is cut to 0.5.
    if (!phrase.empty()) phrase.back().length = std::min(phrase.back().length, start - phrase.back().beat);
    phrase.push_back({start, 1.8f, land});
    return phrase;
}

// Plays a phrase in the style's lead voice. For a note the timing is drawn first, then the
// loudness. `transpose` counts scale degrees, not semitones, since it is added before Pitch.
void PlayLead(Composer& c, const std::vector<Note>& notes, float phraseBeat, int transpose) {
    const TrackStyle& s = c.style;
    for (const Note& n : notes) {
        int at = c.At(phraseBeat + n.beat, 0.004f);
        float len = n.length * c.beatSeconds;
        float hz = MidiHz((float)c.Pitch(72, n.degree + transpose));
        float vel = c.rng.Range(0.85f, 1.0f);
        switch (s.lead) {
            case kLeadKeys: {
                FmVoice v;
                v.ratio = 1.0f;
                v.index = 1.8f;
                v.indexEnd = 0.2f;
                v.attack = 0.004f;
                v.decay = 0.6f;
                v.sustain = 0.35f;
                v.release = 0.25f;
                AddFm(c.out, at, len, hz, 0.32f * vel, v);
                break;
            }
            // The modulation index rises here while the other FM leads let it fall, so this tone
            // brightens as it is held and theirs are brightest at the start.
            case kLeadBrass: {
                FmVoice v;
                v.ratio = 1.0f;
                v.index = 1.0f;
                v.indexEnd = 2.2f;
                v.attack = 0.04f;
                v.decay = 0.2f;
                v.sustain = 0.8f;
                v.release = 0.15f;
                v.vibrato = 0.1f;
                v.detune = 7.0f;
                AddFm(c.out, at, len, hz, 0.34f * vel, v);
                break;
            }
            case kLeadSynth: {
                FmVoice v;
                v.ratio = 2.0f;
                v.index = 2.2f;
                v.indexEnd = 1.2f;
                v.attack = 0.005f;
                v.decay = 0.15f;
                v.sustain = 0.7f;
                v.release = 0.08f;
                v.detune = 10.0f;
                AddFm(c.out, at, len, hz, 0.28f * vel, v);
                break;
            }
            case kLeadPluck:
                AddPluck(c.out, at, len + 0.3f, hz, 0.5f * vel, c.rng, 0.996f);
                break;
            case kLeadFlute: {
                FmVoice v;
                v.ratio = 1.0f;
                v.index = 0.35f;
                v.indexEnd = 0.25f;
                v.attack = 0.05f;
                v.decay = 0.1f;
                v.sustain = 0.85f;
                v.release = 0.18f;
                v.vibrato = 0.18f;
                AddFm(c.out, at, len, hz, 0.33f * vel, v);
                break;
            }
        }
    }
}

// Plays one triad a bar as pad and arpeggio. Its tones are the chord's degree and the second and
// fourth degrees above, so the scale decides between major and minor: chord 5 in F major gives 74,
// 77 and 81, which is D minor.
void PlayChords(Composer& c, const int* chords, float phraseBeat) {
    const TrackStyle& s = c.style;
    for (int bar = 0; bar < 4; ++bar) {
        float beat = phraseBeat + bar * 4.0f;
        int chord = chords[bar];
        int tones[3] = {chord, chord + 2, chord + 4};
        if (s.pad == kPadSoft) {
            for (int t : tones)
                AddAdditive(c.out, c.At(beat, 0), 4.0f * c.beatSeconds, MidiHz((float)c.Pitch(60, t)), 0.07f,
                            6, 0.35f, 0.5f, 0.55f);
        } else if (s.pad == kPadStabs) {
            // Short chords on the second half of each beat. These are off-beat eighths, so At
            // delays them by the swing: 0.15 moves beat 0.5 to 0.575. The three tones are jittered
            // separately, by up to 2 ms.
            for (int k = 0; k < 4; ++k) {
                float b = beat + k + 0.5f;
                for (int t : tones)
                    AddAdditive(c.out, c.At(b, 0.002f), 0.18f * c.beatSeconds, MidiHz((float)c.Pitch(60, t)),
                                0.06f, 8, 0.005f, 0.06f, 0.75f);
            }
        }
        if (s.arp != kArpNone) {
            const int steps = s.arp == kArpEighths ? 8 : 16;
            // Indexes into `tones`, with 3 standing for the root an octave up. Over chord 0 the
            // degrees run 0, 2, 4, 7, 4, 2, 0, 4; sixteenths go round twice in a bar.
            static const int kOrder[] = {0, 1, 2, 3, 2, 1, 0, 2};
            for (int k = 0; k < steps; ++k) {
                int idx = kOrder[k % 8];
                int degree = idx == 3 ? chord + 7 : tones[idx];
                float b = beat + k * 4.0f / steps;
                float hz = MidiHz((float)c.Pitch(72, degree));
                float len = 4.0f / steps * c.beatSeconds;
                // Eighths are plucks lasting 1.8 steps, so they ring into one another. Sixteenths,
                // in the other branch, stop after 0.7 of a step and start without jitter, which
                // keeps them distinct at speed.
                if (s.arp == kArpEighths)
                    AddPluck(c.out, c.At(b, 0.003f), len * 1.8f, hz, 0.12f, c.rng, 0.994f);
                else {
                    FmVoice v;
                    v.ratio = 3.0f;
                    v.index = 1.2f;
                    v.indexEnd = 0.4f;
                    v.attack = 0.002f;
                    v.decay = 0.08f;
                    v.sustain = 0.2f;
                    v.release = 0.05f;
                    AddFm(c.out, c.At(b, 0.0f), len * 0.7f, hz, 0.08f, v);
                }
            }
        }
    }
}

void PlayBass(Composer& c, const int* chords, float phraseBeat) {
    const TrackStyle& s = c.style;
    FmVoice v;
    v.ratio = 1.0f;
    v.index = 2.4f;
    v.indexEnd = 0.6f;
    v.attack = 0.004f;
    v.decay = 0.25f;
    v.sustain = 0.6f;
    v.release = 0.06f;
    // One-bar pattern of sixteenth steps for the syncopated line, fixed by the seed.
    bool groove[16] = {};
    // Step 0 is fixed so the root marks each bar. The other fifteen are drawn whatever the bass
    // style: moving this into the syncopated case would shift the later draws, and so the sound,
    // of tracks that do not use it.
    groove[0] = true;
    // The chances are 0.5 on a beat, 0.35 on an off-beat eighth and 0.2 on the sixteenths between,
    // about 5.5 notes a bar in all. The four bars of a call share the pattern; the next phrase
    // draws its own.
    for (int k = 1; k < 16; ++k) groove[k] = c.rng.Uniform() < (k % 4 == 0 ? 0.5f : k % 2 ? 0.2f : 0.35f);
    for (int bar = 0; bar < 4; ++bar) {
        float beat = phraseBeat + bar * 4.0f;
        int chord = chords[bar];
        int root = c.Pitch(36, chord);
        int fifth = c.Pitch(36, chord + 4);
        auto note = [&](float b, float beats, int midi, float gain) {
            AddFm(c.out, c.At(b, 0.002f), beats * c.beatSeconds, MidiHz((float)midi), gain, v);
        };
        switch (s.bass) {
            case kBassLong:
                note(beat, 1.9f, root, 0.42f);
                note(beat + 2, 1.9f, c.rng.Int(2) ? fifth : root, 0.38f);
                break;
            case kBassRootFifth:
                for (int k = 0; k < 4; ++k) note(beat + k, 0.85f, k % 2 ? fifth : root, 0.4f);
                break;
            case kBassDriving:
                // The fourth and eighth notes jump up an octave, which pushes the line into the
                // next half bar.
                for (int k = 0; k < 8; ++k) note(beat + k * 0.5f, 0.42f, k % 4 == 3 ? root + 12 : root, 0.36f);
                break;
            case kBassSyncopated:
                // The octave falls on steps 6 and 14, if the groove has them. Notes last 0.4 beats
                // against a step of 0.25, so neighbours overlap slightly.
                for (int k = 0; k < 16; ++k)
                    if (groove[k]) note(beat + k * 0.25f, 0.4f, k % 8 == 6 ? root + 12 : root, 0.4f);
                break;
        }
    }
}

// section: 0 intro (sparser), 1 main, 2 bridge (opens with a crash).
void PlayDrums(Composer& c, float phraseBeat, int section, bool lastPhrase) {
    const TrackStyle& s = c.style;
    Rng& r = c.rng;
    const float k = 0.55f, sn = 0.32f, hat = 0.11f;
    for (int bar = 0; bar < 4; ++bar) {
        float beat = phraseBeat + bar * 4.0f;
        // A call draws its own jitter of up to 2 ms, so drums on the same beat need not fall on
        // the same sample, and adding or dropping a hit changes the draws after it.
        auto at = [&](float b) { return c.At(beat + b, 0.002f); };
        // Fills close the bridge and the final phrase. The styles at energy 0.35 and 0.25 are too
        // calm to get one.
        bool fill = bar == 3 && (section == 2 || lastPhrase) && s.energy > 0.4f;
        if (bar == 0 && section == 2 && s.drums != kDrumsLight) AddCrash(c.out, at(0), 0.2f, r);
        switch (s.drums) {
            case kDrumsLight:
                AddKick(c.out, at(0), k * 0.6f);
                if (section > 0) AddKick(c.out, at(2.5f), k * 0.35f);
                for (int e = 0; e < 8; ++e) AddShaker(c.out, at(e * 0.5f), hat * (e % 2 ? 0.6f : 1.0f), r);
                if (section > 0) AddClap(c.out, at(3), sn * 0.35f, r);
                break;
            case kDrumsPop:
                AddKick(c.out, at(0), k);
                AddKick(c.out, at(2), k);
                // The intro goes without the backbeat on the second and fourth beats, so its entry
                // marks the main part.
                if (section > 0) {
                    AddSnare(c.out, at(1), sn, r);
                    AddSnare(c.out, at(3), sn, r);
                }
                for (int e = 0; e < 8; ++e) AddHat(c.out, at(e * 0.5f), hat * (e % 2 ? 0.6f : 1.0f), false, r);
                break;
            case kDrumsRock:
                AddKick(c.out, at(0), k);
                AddKick(c.out, at(1.5f), k * 0.8f);
                AddKick(c.out, at(2), k);
                AddSnare(c.out, at(1), sn, r);
                AddSnare(c.out, at(3), sn, r);
                for (int e = 0; e < 8; ++e) AddHat(c.out, at(e * 0.5f), hat, e == 7 && section > 0, r);
                break;
            case kDrumsDance:
                for (int b = 0; b < 4; ++b) {
                    AddKick(c.out, at((float)b), k);
                    AddHat(c.out, at(b + 0.5f), hat * 1.1f, true, r);
                    AddHat(c.out, at(b + 0.25f), hat * 0.5f, false, r);
                    AddHat(c.out, at(b + 0.75f), hat * 0.5f, false, r);
                }
                if (section > 0) {
                    AddClap(c.out, at(1), sn, r);
                    AddClap(c.out, at(3), sn, r);
                }
                break;
            case kDrumsMarch:
                AddKick(c.out, at(0), k);
                AddKick(c.out, at(2), k);
                for (int e = 0; e < 16; ++e) {
                    bool accent = e % 4 == 0;
                    // The beats and the sixteenth before each beat are certain; the two steps
                    // between sound three times in ten. The short circuit draws a number only for
                    // those two, eight times a bar.
                    if (accent || e % 4 == 3 || r.Uniform() < 0.3f) AddSnare(c.out, at(e * 0.25f), sn * (accent ? 0.8f : 0.35f), r);
                }
                AddTom(c.out, at(3.5f), 110.0f, 0.3f);
                break;
        }
        if (fill) {
            // Four toms over the last two beats, falling through 160, 135, 110 and 85 Hz. They are
            // added on top of the pattern, which keeps playing.
            for (int e = 0; e < 4; ++e) AddTom(c.out, at(2 + e * 0.5f), 160.0f - 25.0f * e, 0.32f);
        }
    }
}

}  // namespace

// Renders a whole track, or returns an empty buffer for a number outside the rows of kStyles.
Samples SynthesizeMusic(int track) {
    if (track < 0 || track >= 14) return {};
    const TrackStyle& style = kStyles[track];
    const float beat = 60.0f / style.bpm;
    const float phraseSeconds = 16.0f * beat;
    // At least 31 seconds of music, in whole four-bar phrases.
    int phrases = std::max(3, (int)std::ceil(31.0f / phraseSeconds));
    std::string form = phrases == 3 ? "ABA" : phrases == 4 ? "AABA" : phrases == 5 ? "IAABA" : "IAABAB";
    while ((int)form.size() < phrases) form += "A";
    const float tail = 1.2f;
    Composer c(style, phrases * phraseSeconds + tail);

    // Both themes are written before anything is played and then reused, so a returning section is
    // recognised. Their walks start from degrees 2 and 4.
    std::vector<Note> themeA = MakePhrase(c, style.progressionA, 2);
    std::vector<Note> themeB = MakePhrase(c, style.progressionB, 4);
    // The repeat of A varies its closing bar.
    std::vector<Note> themeA2 = themeA;
    // About four in ten of the notes from beat 8 up to 14 move one degree up or down. The landing
    // at 14 is left alone, so both versions close alike.
    for (Note& n : themeA2)
        if (n.beat >= 8.0f && n.beat < 14.0f && c.rng.Uniform() < 0.4f) n.degree += c.rng.Int(2) ? 1 : -1;

    int aCount = 0;
    for (int p = 0; p < phrases; ++p) {
        float at = p * 16.0f;
        char part = form[p];
        const int* chords = part == 'B' ? style.progressionB : style.progressionA;
        int section = part == 'I' ? 0 : part == 'B' ? 2 : 1;
        // These calls keep their order because they draw from the same generator; swapping two of
        // them would change the track.
        PlayChords(c, chords, at);
        PlayBass(c, chords, at);
        PlayDrums(c, at, section, p == phrases - 1);
        if (part == 'A') PlayLead(c, aCount++ % 2 ? themeA2 : themeA, at, 0);
        if (part == 'B') PlayLead(c, themeB, at, 0);
    }
    // The final chord rings into the tail, so the loop's restart follows a cadence.
    for (int t : {0, 2, 4})
        AddAdditive(c.out, SampleCount(phrases * phraseSeconds), 0.2f, MidiHz((float)c.Pitch(60, t)), 0.06f, 6,
                    0.01f, 0.9f, 0.5f);

    // Takes the buffer over without copying it; nothing may be mixed into c.out after this.
    Samples s = std::move(c.out);
    // Calm tracks get more room: 0.22 at energy 0.25 against 0.13 at energy 1.0.
    AddRoom(s, 0.25f - 0.12f * style.energy, 1.4f);
    // Bringing the peak to a known level first makes the clipper act alike on sparse and dense
    // mixes.
    Normalize(s, 1.0f);
    SoftClip(s, 1.3f);
    FadeEnds(s, SampleCount(0.005f), SampleCount(0.4f));
    // Below the effects' 0.9: with the game's music volume the effects stay on top.
    Normalize(s, 0.72f);
    return s;
}
