#pragma once
// Music composed by code: a plan (tempo, key, chord progressions, form, accompaniment
// patterns, instrument voices) becomes a song of notes and drum hits, which is rendered to
// a looping piece. Melodies are built from short motifs that are repeated over the chords,
// so they sound like tunes rather than random notes.
#include <cstdint>
#include <string>
#include <vector>

#include "sounds.h"
#include "synth.h"

namespace assetgen {

struct Voice {
    Wave wave;
    Adsr envelope;
    float gain;
    float pan;       // -1 left .. 1 right
    double cutoff;   // low-pass in Hz
    double vibrato;  // depth in semitones
    float echo;      // level of a dotted-eighth echo, 0 for none
};

struct Plan {
    double bpm;
    int tonic;  // MIDI note of the key's root, melody octave
    bool minor;
    std::vector<int> verse, bridge;  // chord per bar, as a scale degree (0 = I)
    std::string form;                // sections, e.g. "AABA": A = verse, B = bridge
    uint64_t seed;
    // Accompaniment per bar in eighth-note slots (8 per bar):
    //   bass: 'R' root, 'F' fifth, 'O' octave, 'T' third, '-' hold, '.' rest
    //   chord: 'x' a chord stab, 'a' an arpeggio of sixteenths over the slot, '.' nothing
    std::string bass, chord;
    // Drums per bar in sixteenth slots (16 per bar): 'x' hit, 'o' open hi-hat, '.' nothing.
    std::string kick, snare, hat;
    Voice lead, bass_voice, chord_voice;
};

struct Note {
    double beat, length;  // in beats from the start
    int midi;
    float velocity;
};

enum class Drum { Kick, Snare, HiHat, OpenHiHat };
struct DrumHit {
    double beat;
    Drum drum;
    float velocity;
};

struct Song {
    double bpm;
    int bars;
    std::vector<Note> melody, bass, chords;
    std::vector<DrumHit> drums;
};

Song Compose(const Plan& plan);
// Renders exactly `song.bars` bars; every note and echo dies away before the end, so the
// piece can be restarted seamlessly.
Sound Render(const Song& song, const Plan& plan, PcmFormat format);

}  // namespace assetgen
