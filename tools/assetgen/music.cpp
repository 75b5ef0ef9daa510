#include "music.h"
#include "mastering.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace assetgen {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int DegreeToMidi(const Plan& plan, int degree) {
    const int* scale = plan.minor ? kMinor : kMajor;
    const int octave = FloorDiv(degree, 7);
    return plan.tonic + 12 * octave + scale[degree - octave * 7];
}

// One-bar rhythms in eighth slots: 'x' starts a note, '-' holds it, '.' rests.
const char* const kRhythms[] = {"x-x-x-x-", "x.xxx-x-", "x-xxx---", "xxx-x-x-", "x--xx-x-",
                                "x-x-xxx-", "x---x-xx", "xx-xx-x-", "x-x.x-x.", "x--x--x-"};

struct MotifNote {
    int slot, length;  // eighths within the bar
    int offset;        // scale degrees above the bar's chord root
};
using MotifBar = std::vector<MotifNote>;

bool IsChordTone(int offset) {
    const int m = ((offset % 7) + 7) % 7;
    return m == 0 || m == 2 || m == 4;
}

MotifBar MakeMotifBar(Rng& rng, const char* rhythm, int& offset) {
    MotifBar bar;
    for (int slot = 0; slot < 8; ++slot) {
        if (rhythm[slot] != 'x') continue;
        int length = 1;
        while (slot + length < 8 && rhythm[slot + length] == '-') ++length;
        // Mostly steps, sometimes a leap; strong beats land on chord tones.
        const int r = rng.Below(10);
        int step = r < 3 ? 1 : r < 6 ? -1 : r < 8 ? 2 : r < 9 ? -2 : 3;
        if (offset > 9) step = -std::abs(step);
        if (offset < 0) step = std::abs(step);
        offset += step;
        if (slot % 4 == 0 && !IsChordTone(offset)) offset += (step > 0 ? 1 : -1);
        bar.push_back({slot, length, offset});
    }
    return bar;
}

// The melody of one 8-bar section over `chords`: motif, motif again over the next chords,
// a contrasting pair of bars, then the motif's opening and a held note to close.
void MelodySection(const Plan& plan, Rng& rng, const std::vector<int>& chords, int first_bar,
                   bool last, std::vector<Note>& out) {
    int offset = 4;
    const MotifBar a1 = MakeMotifBar(rng, kRhythms[rng.Below(10)], offset);
    const MotifBar a2 = MakeMotifBar(rng, kRhythms[rng.Below(10)], offset);
    const MotifBar b1 = MakeMotifBar(rng, kRhythms[rng.Below(10)], offset);
    const MotifBar b2 = MakeMotifBar(rng, kRhythms[rng.Below(10)], offset);
    MotifBar ending;
    if (last) {
        ending = {{0, 3, 2}, {3, 1, 1}, {4, 4, 0}};  // settle on the root to round off the loop
    } else {
        ending = {{0, 6, 4}, {6, 2, 3}};  // leave it open, leading on
    }
    const MotifBar* bars[8] = {&a1, &a2, &a1, &a2, &b1, &b2, &a1, &ending};
    int previous = 4;
    for (int i = 0; i < 8; ++i) {
        const int chord = chords[i % chords.size()];
        for (const MotifNote& n : *bars[i]) {
            // The octave nearest the previous note, so the tune moves by steps and small leaps,
            // within a singable range around the tonic.
            int degree = chord + n.offset;
            while (degree - previous > 4) degree -= 7;
            while (previous - degree > 4) degree += 7;
            if (degree > 10) degree -= 7;
            if (degree < -3) degree += 7;
            previous = degree;
            const double beat = (first_bar + i) * kBeatsPerBar + n.slot * 0.5;
            const float accent = n.slot % 4 == 0 ? 1.0f : 0.8f;
            out.push_back({beat, n.length * 0.5 * 0.92, DegreeToMidi(plan, degree), accent});
        }
    }
}

void Accompaniment(const Plan& plan, const std::vector<int>& chords, int first_bar, Song& song) {
    for (int i = 0; i < 8; ++i) {
        const int chord = chords[i % chords.size()];
        const int bar = first_bar + i;
        const int root = DegreeToMidi(plan, chord) - 24;
        for (int slot = 0; slot < 8; ++slot) {
            const char b = plan.bass[slot];
            if (b != '.' && b != '-') {
                int length = 1;
                while (slot + length < 8 && plan.bass[slot + length] == '-') ++length;
                int midi = root;
                if (b == 'F') midi = DegreeToMidi(plan, chord + 4) - 24;
                if (b == 'T') midi = DegreeToMidi(plan, chord + 2) - 24;
                if (b == 'O') midi = root + 12;
                song.bass.push_back(
                    {bar * 4.0 + slot * 0.5, length * 0.5 * 0.85, midi, slot == 0 ? 1.0f : 0.85f});
            }
            const char c = plan.chord[slot];
            const int tones[3] = {DegreeToMidi(plan, chord) - 12,
                                  DegreeToMidi(plan, chord + 2) - 12,
                                  DegreeToMidi(plan, chord + 4) - 12};
            if (c == 'x') {
                for (int t : tones) song.chords.push_back({bar * 4.0 + slot * 0.5, 0.3, t, 0.8f});
            } else if (c == 'a') {
                for (int k = 0; k < 2; ++k)
                    song.chords.push_back({bar * 4.0 + slot * 0.5 + k * 0.25, 0.2,
                                           tones[(slot * 2 + k) % 3] + 12, 0.7f});
            }
        }
        // Drums, with a snare fill on the last beat of each section.
        const bool fill = i == 7;
        for (int step = 0; step < 16; ++step) {
            const double beat = bar * 4.0 + step * 0.25;
            if (fill && step >= 12) {
                song.drums.push_back({beat, Drum::Snare, 0.5f + 0.12f * (step - 12)});
                continue;
            }
            if (plan.kick[step] == 'x') song.drums.push_back({beat, Drum::Kick, 1.0f});
            if (plan.snare[step] == 'x') song.drums.push_back({beat, Drum::Snare, 0.9f});
            if (plan.hat[step] == 'x')
                song.drums.push_back({beat, Drum::HiHat, step % 4 == 0 ? 0.9f : 0.6f});
            if (plan.hat[step] == 'o') song.drums.push_back({beat, Drum::OpenHiHat, 0.7f});
        }
    }
}

// One note of `voice` at full velocity, from its start to the end of its release.
std::vector<float> RenderNote(const Voice& voice, int midi, double held, double rate) {
    EnvelopeRamp envelope(voice.envelope, held, rate);
    Oscillator osc(voice.wave, rate), lfo(Wave::Sine, rate);
    Filter filter(rate);
    const double hz = MidiToHz(midi);
    std::vector<float> out(envelope.Length());
    for (size_t i = 0; i < out.size(); ++i) {
        double f = hz;
        if (voice.vibrato > 0) {
            const double t = i / rate;
            const double vib =
                voice.vibrato * std::min(1.0, std::max(0.0, t - 0.12) * 4.0) * lfo.Next(5.5);
            // Semitones to a frequency ratio, close enough for small depths.
            f *= 1.0 + vib * 0.0578;
        }
        out[i] = filter.Next(osc.Next(f), voice.cutoff, 0.8).low * envelope.Next();
    }
    return out;
}

// A mono sound's place in the stereo picture: its gain on each side.
struct Pan {
    float left, right;
};

// The piece being mixed: frames of `channels` interleaved samples. A mono piece takes both
// sides at once, at their mean.
class Mixdown {
public:
    Mixdown(size_t frames, int channels)
        : frames_(frames), channels_(channels), samples_(frames * channels, 0.0f) {}
    size_t Frames() const { return frames_; }

    // Adds the mono `sound` from frame `at` on; what would run past the end is left out.
    void Add(const std::vector<float>& sound, size_t at, Pan pan) {
        if (at >= frames_) return;
        const size_t count = std::min(sound.size(), frames_ - at);
        float* out = samples_.data() + at * channels_;
        if (channels_ == 1) {
            const float gain = 0.5f * (pan.left + pan.right);
            for (size_t i = 0; i < count; ++i) out[i] += sound[i] * gain;
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            out[2 * i] += sound[i] * pan.left;
            out[2 * i + 1] += sound[i] * pan.right;
        }
    }

    std::vector<float> Take() { return std::move(samples_); }

private:
    size_t frames_;
    int channels_;
    std::vector<float> samples_;
};

void RenderNotes(const std::vector<Note>& notes, const Voice& voice, double seconds_per_beat,
                 double rate, Mixdown& mix) {
    const size_t end = mix.Frames();
    // Constant-power pan.
    const float angle = (voice.pan + 1.0f) * 0.785398f;
    const Pan pan{std::cos(angle) * voice.gain, std::sin(angle) * voice.gain};
    // A voice with an echo gathers its notes on a bus of its own, which feeds the echo.
    std::vector<float> dry(voice.echo > 0 ? end : 0, 0.0f);
    // Tunes repeat, and a note starts afresh each time: each distinct pitch and length is
    // synthesised once, then added in wherever it sounds.
    std::map<std::pair<int, double>, std::vector<float>> made;
    for (const Note& note : notes) {
        const size_t start = static_cast<size_t>(note.beat * seconds_per_beat * rate);
        const double room = (end - start) / rate;  // every sound ends before the loop does
        const double held =
            std::min(note.length * seconds_per_beat, room - voice.envelope.release - 0.01);
        if (held <= 0) continue;
        auto [found, fresh] = made.try_emplace({note.midi, held});
        if (fresh) found->second = RenderNote(voice, note.midi, held, rate);
        const std::vector<float>& sound = found->second;
        mix.Add(sound, start, {pan.left * note.velocity, pan.right * note.velocity});
        if (dry.empty()) continue;
        const size_t count = std::min(sound.size(), end - start);
        for (size_t i = 0; i < count; ++i) dry[start + i] += sound[i] * note.velocity;
    }
    if (dry.empty()) return;
    // The echo bounces to the other side: the notes again a dotted eighth later, each repeat
    // at 0.35 of the one before. Run in place, this comb turns the bus into the echo as it
    // sounds `delay` frames later.
    const size_t delay = static_cast<size_t>(0.75 * seconds_per_beat * rate);
    for (size_t i = delay; i < end; ++i) dry[i] += dry[i - delay] * 0.35f;
    dry.resize(end - delay);
    const size_t quiet = static_cast<size_t>(0.6 * rate);  // the echo dies out before the end
    for (size_t i = 0; i < std::min(quiet, dry.size()); ++i)
        dry[dry.size() - 1 - i] *= static_cast<float>(i + 1) / quiet;
    mix.Add(dry, delay, {pan.right * voice.echo, pan.left * voice.echo});
}

}  // namespace

Song Compose(const Plan& plan) {
    Song song{plan.bpm, static_cast<int>(plan.form.size()) * 8, {}, {}, {}, {}};
    Rng verse_rng(plan.seed), bridge_rng(plan.seed * 7919 + 13);
    for (size_t s = 0; s < plan.form.size(); ++s) {
        const bool bridge = plan.form[s] == 'B';
        const std::vector<int>& chords = bridge ? plan.bridge : plan.verse;
        // Each section kind keeps its own tune: a repeated verse is the same verse.
        Rng rng = bridge ? bridge_rng : verse_rng;
        MelodySection(plan, rng, chords, static_cast<int>(s) * 8, s + 1 == plan.form.size(),
                      song.melody);
        Accompaniment(plan, chords, static_cast<int>(s) * 8, song);
    }
    return song;
}

Sound Render(const Song& song, const Plan& plan, PcmFormat format) {
    const double rate = format.rate;
    const double spb = 60.0 / song.bpm;
    const size_t frames = static_cast<size_t>(std::llround(song.bars * kBeatsPerBar * spb * rate));
    Mixdown mix(frames, format.channels);
    RenderNotes(song.melody, plan.lead, spb, rate, mix);
    RenderNotes(song.bass, plan.bass_voice, spb, rate, mix);
    RenderNotes(song.chords, plan.chord_voice, spb, rate, mix);

    // Drums in the middle, then the hi-hats a little to the right. Every kick is the same,
    // so it is made once; each snare and hi-hat has noise of its own.
    const std::vector<float> kick = Kick(rate);
    uint64_t seed = plan.seed;
    for (const DrumHit& hit : song.drums) {
        const size_t at = static_cast<size_t>(hit.beat * spb * rate);
        const float v = hit.velocity;
        if (hit.drum == Drum::Kick) mix.Add(kick, at, {0.9f * v, 0.9f * v});
        if (hit.drum == Drum::Snare) mix.Add(Snare(rate, ++seed), at, {0.5f * v, 0.5f * v});
    }
    for (const DrumHit& hit : song.drums) {
        const size_t at = static_cast<size_t>(hit.beat * spb * rate);
        const bool open = hit.drum == Drum::OpenHiHat;
        if (hit.drum != Drum::HiHat && !open) continue;
        const float level = (open ? 0.2f : 0.22f) * hit.velocity;
        mix.Add(HiHat(rate, open, ++seed), at, {0.8f * level, 1.1f * level});
    }
    std::vector<float> out = mix.Take();
    FadeEdges(out, rate, 0.003, 0.012, format.channels);
    SoftClip(out, 2.0f);
    return {format, std::move(out)};
}

}  // namespace assetgen

namespace assetgen {

Sound MakeMeadowPolka();
Sound MakeHedgeSpy();
Sound MakeGallop();

Sound MakeMusic(int track) {
    Sound music = track == 0 ? MakeMeadowPolka() : track == 1 ? MakeHedgeSpy() : MakeGallop();
    Master(music, kMusicLevel);
    return music;
}

}  // namespace assetgen
