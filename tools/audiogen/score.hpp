#pragma once
#include <string>
#include <vector>

#include "dsp.hpp"
#include "instruments.hpp"

namespace audiogen {

/// One played note; times in beats (quarter notes) from the start of its section.
struct Note {
    double beat = 0;
    double beats = 1;
    double pitch = 60;  ///< MIDI note number; unused by drums other than the tom
    float vel = 0.8f;
    Instrument inst = Instrument::SoftPad;
    float pan = 0.f;
};

enum class Mode { Major, Minor, Dorian, Lydian, Mixolydian, Phrygian };

/// A key: scale degrees (0 = tonic, may be negative or past 6) map to MIDI notes.
struct Key {
    int tonic = 60;
    Mode mode = Mode::Major;
    int Midi(int _degree) const;
};

/// A diatonic chord on a scale degree (0-based), stacked in thirds.
struct Chord {
    int root = 0;
    bool seventh = false;
    bool add9 = false;
    int sus = 0;  ///< 0, 2 or 4
    /// The chord's scale degrees, root first (three or four of them; add9 adds one).
    std::vector<int> Degrees() const;
    /// True when `_degree` (any octave) is a chord tone.
    bool Has(int _degree) const;
};

/// The chords of one bar: one, or two splitting the bar at beat 2.
struct BarChords {
    Chord first, second;
    bool split = false;
    const Chord& At(double _beatInBar) const { return split && _beatInBar >= 2.0 ? second : first; }
};

/// Parses a progression: one token per bar, "1".."7" with optional "7" (seventh), "9" (add ninth), "s2"/"s4"
/// (suspended) after a caret, and "a|b" for two chords in one bar, e.g. {"1^7", "4", "6^7", "5^s4|5"}.
std::vector<BarChords> Progression(const std::vector<std::string>& _bars);

/// Collects the notes of a section and offers the usual accompaniment figures.
class Score {
public:
    Score(Key _key, std::vector<BarChords> _chords, std::uint64_t _seed) : m_key(_key), m_chords(std::move(_chords)), m_rng(_seed) {}

    const Key& key() const { return m_key; }
    const std::vector<BarChords>& chords() const { return m_chords; }
    int bars() const { return static_cast<int>(m_chords.size()); }
    std::vector<Note>& notes() { return m_notes; }
    Rng& rng() { return m_rng; }

    void Add(const Note& _n) { m_notes.push_back(_n); }
    /// Held chords, voice-led around `_centre` (MIDI); one per chord change.
    void Pads(Instrument _inst, int _centre, float _vel, float _pan = 0.f);
    /// Broken chords: `_pattern` indexes chord tones upward from near `_low` ('-' rests), one step per `_step` beats.
    void Arpeggio(Instrument _inst, const std::string& _pattern, int _low, double _step, float _vel, float _pan, double _ring = 1.5);
    /// Bass line figures: "hold", "root5", "pulse", "walk", "heart", "bounce".
    void Bass(Instrument _inst, const std::string& _style, int _low, float _vel);
    /// A drum part from a 16-step grid per bar ('X' accent, 'x' normal, 'o' soft, '.' rest); `_fill` replaces the
    /// grid in every fourth bar when given. `_swing` delays the off-beat sixteenths by that many beats.
    void Drums(Instrument _inst, const std::string& _grid, float _vel, float _pan = 0.f, const std::string& _fill = "",
               double _swing = 0.0, double _hz = 0.0);
    /// Small random shifts of timing (seconds-scale in beats) and loudness so loops breathe.
    void Humanize(double _beats, float _vel);

private:
    Key m_key;
    std::vector<BarChords> m_chords;
    Rng m_rng;
    std::vector<Note> m_notes;
};

}  // namespace audiogen
