/*
 * Reads chord symbols and fills a note list with pads, arpeggios, bass and drums on a four-beat
 * bar. Harmony is held as scale degrees counted from 0 at the tonic, which may run past an octave
 * or below zero until the key turns them into MIDI numbers. The harmonic parts look up the chord
 * of each bar, so the chords must be in place first. Pads and Humanize draw from the same
 * generator, so the order of calls affects the result. Humanize changes only notes already added,
 * so it belongs after the parts it should loosen.
 */
#include "score.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace audiogen {

namespace {

const std::array<int, 7>& Steps(Mode _mode) {
    // Each row holds semitones above the tonic, and the mode's number picks the row, so the rows
    // must keep the order of the enum.
    static const std::array<std::array<int, 7>, 6> steps{{
        {0, 2, 4, 5, 7, 9, 11},  // major
        {0, 2, 3, 5, 7, 8, 10},  // minor
        {0, 2, 3, 5, 7, 9, 10},  // dorian
        {0, 2, 4, 6, 7, 9, 11},  // lydian
        {0, 2, 4, 5, 7, 9, 10},  // mixolydian
        {0, 1, 3, 5, 7, 8, 10},  // phrygian
    }};
    return steps[static_cast<std::size_t>(_mode)];
}

// Plain % gives -1 for -1, which would be no valid index; this gives 6.
int Mod7(int _d) { return ((_d % 7) + 7) % 7; }

Chord ParseChord(const std::string& _t) {
    Chord c;
    if (_t.empty()) return c;
    // '1' to '7' become roots 0 to 6, and other characters are pulled to the nearer end. "5^7" is
    // root 4 with a seventh.
    c.root = std::clamp(_t[0] - '1', 0, 6);
    const auto caret = _t.find('^');
    if (caret != std::string::npos) {
        const std::string ext = _t.substr(caret + 1);
        // The marks are searched for, so their order is free; if both s2 and s4 appear, s4 wins.
        if (ext.find('7') != std::string::npos) c.seventh = true;
        if (ext.find('9') != std::string::npos) c.add9 = true;
        if (ext.find("s2") != std::string::npos) c.sus = 2;
        if (ext.find("s4") != std::string::npos) c.sus = 4;
    }
    return c;
}

}  // namespace

int Key::Midi(int _degree) const {
    // Rounds the octave down for negative degrees too: -7 and -1 both give -1, -8 gives -2. With
    // tonic 60 in major, degree -1 is 60 - 12 + 11 = 59.
    const int oct = (_degree >= 0) ? _degree / 7 : -((-_degree + 6) / 7);
    return tonic + 12 * oct + Steps(mode)[static_cast<std::size_t>(Mod7(_degree))];
}

std::vector<int> Chord::Degrees() const {
    // Thirds are two scale steps apart; a suspension replaces the third with the step below or
    // above it. "5^7" gives 4, 6, 8 and 10.
    std::vector<int> d{root, root + (sus == 2 ? 1 : sus == 4 ? 3 : 2), root + 4};
    if (seventh) d.push_back(root + 6);
    if (add9) d.push_back(root + 8);
    return d;
}

bool Chord::Has(int _degree) const {
    // Octaves are ignored, so degree 7 counts as the tonic.
    for (int d : Degrees())
        if (Mod7(d) == Mod7(_degree)) return true;
    return false;
}

std::vector<BarChords> Progression(const std::vector<std::string>& _bars) {
    std::vector<BarChords> out;
    for (const auto& b : _bars) {
        BarChords bc;
        const auto bar = b.find('|');
        bc.first = ParseChord(b.substr(0, bar));
        if (bar != std::string::npos) {
            bc.second = ParseChord(b.substr(bar + 1));
            bc.split = true;
        } else {
            // Filling the second chord lets the bass read it without asking whether the bar is
            // split.
            bc.second = bc.first;
        }
        out.push_back(bc);
    }
    return out;
}

void Score::Pads(Instrument _inst, int _centre, float _vel, float _pan) {
    std::vector<int> prev;
    auto voice = [&](const Chord& _c) {
        // Each chord tone goes to the octave nearest the previous voicing (or the centre): smooth voice leading.
        std::vector<int> v;
        const auto degs = _c.Degrees();
        for (std::size_t i = 0; i < degs.size(); ++i) {
            const int pc = m_key.Midi(degs[i]);
            // The first chord aims at the centre -4, -1, +2 and so on; later ones aim at the
            // previous voicing by position, with surplus tones sharing its top note.
            const int target = prev.empty() ? _centre + static_cast<int>(i) * 3 - 4 : prev[std::min(i, prev.size() - 1)];
            int best = pc;
            for (int o = -4; o <= 4; ++o) {
                const int cand = pc + 12 * o;
                if (std::abs(cand - target) < std::abs(best - target)) best = cand;
            }
            while (best < _centre - 9) best += 12;
            while (best > _centre + 10) best -= 12;
            // The note now lies between 9 below and 10 above the centre. That window is wider than
            // an octave, so the two shifts cannot undo each other.
            v.push_back(best);
        }
        std::sort(v.begin(), v.end());
        // A chord with both s2 and 9 holds the same scale step twice, which may land on one pitch.
        // unique only drops neighbours, hence the sort before it; the order also lines up the next
        // chord's targets from low to high.
        v.erase(std::unique(v.begin(), v.end()), v.end());
        prev = v;
        return v;
    };
    for (int b = 0; b < bars(); ++b) {
        const auto& bc = m_chords[static_cast<std::size_t>(b)];
        const int parts = bc.split ? 2 : 1;
        for (int p = 0; p < parts; ++p) {
            const Chord& c = p == 0 ? bc.first : bc.second;
            const double start = b * 4.0 + p * 2.0, len = bc.split ? 2.0 : 4.0;
            // The extra 0.05 beat overlaps the next chord, so no gap opens between them.
            for (int m : voice(c)) Add({start, len + 0.05, static_cast<double>(m), _vel * static_cast<float>(m_rng.Range(0.9, 1.0)), _inst, _pan});
        }
    }
}

void Score::Arpeggio(Instrument _inst, const std::string& _pattern, int _low, double _step, float _vel, float _pan, double _ring) {
    std::vector<char> steps;
    for (char ch : _pattern)
        if (ch != ' ') steps.push_back(ch);
    if (steps.empty()) return;
    // Adding a half before truncating keeps a step such as 1/3 from losing its last note to
    // rounding. The step must be above zero.
    const int perBar = static_cast<int>(4.0 / _step + 0.5);
    for (int b = 0; b < bars(); ++b) {
        for (int s = 0; s < perBar; ++s) {
            // The pattern restarts in each bar, so a longer one is cut off at the bar line.
            const char ch = steps[static_cast<std::size_t>(s) % steps.size()];
            if (ch == '-') continue;
            const double inBar = s * _step;
            const Chord& c = m_chords[static_cast<std::size_t>(b)].At(inBar);
            const auto degs = c.Degrees();
            const int idx = ch - '0';
            // Digits past the chord's tones climb an octave: in a triad, '4' is tone 1 plus 7
            // degrees.
            const int deg = degs[static_cast<std::size_t>(idx) % degs.size()] + 7 * (idx / static_cast<int>(degs.size()));
            // The note is then moved by octaves to `_low` or above. Each climb raises the ceiling
            // by 12, so with `_low` 60 a climbed tone may stay as high as 83.
            int m = m_key.Midi(deg);
            while (m < _low) m += 12;
            while (m >= _low + 12 + (idx / static_cast<int>(degs.size())) * 12) m -= 12;
            const float accent = (s % 4 == 0) ? 1.f : 0.82f;
            Add({b * 4.0 + inBar, _step * _ring, static_cast<double>(m), _vel * accent, _inst, _pan});
        }
    }
}

void Score::Bass(Instrument _inst, const std::string& _style, int _low, float _vel) {
    // Folds every degree into the octave from `_low`: with 36, pitch 55 becomes 43.
    auto place = [&](int _deg) {
        int m = m_key.Midi(_deg);
        while (m < _low) m += 12;
        while (m >= _low + 12) m -= 12;
        return static_cast<double>(m);
    };
    for (int b = 0; b < bars(); ++b) {
        const auto& bc = m_chords[static_cast<std::size_t>(b)];
        const double t = b * 4.0;
        const int r1 = bc.first.root, r2 = bc.second.root;
        if (_style == "hold") {
            if (bc.split) {
                Add({t, 2.0, place(r1), _vel, _inst, 0});
                Add({t + 2, 2.0, place(r2), _vel, _inst, 0});
            } else {
                Add({t, 4.0, place(r1), _vel, _inst, 0});
            }
        } else if (_style == "root5") {
            Add({t, 1.8, place(r1), _vel, _inst, 0});
            // A split bar moves to its second chord here; otherwise the fifth answers the root.
            Add({t + 2, 1.8, bc.split ? place(r2) : place(r1 + 4), _vel * 0.85f, _inst, 0});
        } else if (_style == "pulse") {
            for (int e = 0; e < 8; ++e) Add({t + e * 0.5, 0.4, place(e < 4 ? r1 : r2), _vel * (e % 2 ? 0.7f : 0.9f), _inst, 0});
        } else if (_style == "walk") {
            // Root, third, fifth, then a step towards the next bar's root.
            const int next = m_chords[static_cast<std::size_t>((b + 1) % bars())].first.root;
            // The last note steps towards the next root from below when that root is higher,
            // otherwise from above: root 0 going to 3 ends on 2. The last bar looks to the first,
            // so the line leads back round the loop.
            const std::array<double, 4> line{place(r1), place(r1 + 2), place(bc.split ? r2 : r1 + 4), place(next + (next > r1 ? -1 : 1))};
            for (int q = 0; q < 4; ++q) Add({t + q, 0.9, line[static_cast<std::size_t>(q)], _vel * (q == 0 ? 1.f : 0.8f), _inst, 0});
        } else if (_style == "heart") {
            Add({t, 0.6, place(r1), _vel, _inst, 0});
            Add({t + 0.75, 1.0, place(r1), _vel * 0.7f, _inst, 0});
            Add({t + 2, 0.6, place(r2), _vel * 0.9f, _inst, 0});
            Add({t + 2.75, 1.0, place(r2), _vel * 0.65f, _inst, 0});
        } else {  // bounce
            // Any style name not matched above ends up here too.
            Add({t, 0.9, place(r1), _vel, _inst, 0});
            Add({t + 1.5, 0.45, place(r1 + 4), _vel * 0.75f, _inst, 0});
            Add({t + 2, 0.9, place(r2), _vel * 0.9f, _inst, 0});
            Add({t + 3, 0.45, place(r2 + 7), _vel * 0.7f, _inst, 0});
            Add({t + 3.5, 0.45, place(r2 + 4), _vel * 0.7f, _inst, 0});
        }
    }
}

void Score::Drums(Instrument _inst, const std::string& _grid, float _vel, float _pan, const std::string& _fill, double _swing, double _hz) {
    for (int b = 0; b < bars(); ++b) {
        // The fill replaces the grid in bars 3, 7, 11 and so on, counted from 0.
        const std::string& g = (!_fill.empty() && b % 4 == 3) ? _fill : _grid;
        // Each character is a sixteenth; those past 16 are ignored, and a shorter grid leaves the
        // rest of the bar silent.
        for (std::size_t s = 0; s < g.size() && s < 16; ++s) {
            const char ch = g[s];
            float v = ch == 'X' ? 1.f : ch == 'x' ? 0.75f : ch == 'o' ? 0.45f : 0.f;
            if (v == 0.f) continue;
            double t = b * 4.0 + static_cast<double>(s) * 0.25;
            // Swing delays only the off sixteenths.
            if (s % 2 == 1) t += _swing;
            // Notes carry MIDI pitch, so the frequency is converted here and back by the mixer:
            // 220 Hz gives 57.
            const double pitch = _hz > 0 ? 12.0 * std::log2(_hz / 440.0) + 69.0 : 60.0;
            Add({t, 0.25, pitch, _vel * v, _inst, _pan});
        }
    }
}

void Score::Humanize(double _beats, float _vel) {
    for (auto& n : m_notes) {
        // A note on beat 0 could be moved before the section start, so it is held at zero.
        n.beat = std::max(0.0, n.beat + m_rng.Range(-_beats, _beats));
        // The floor of 0.05 keeps a soft note from vanishing.
        n.vel = std::clamp(n.vel * static_cast<float>(m_rng.Range(1.0 - _vel, 1.0 + _vel)), 0.05f, 1.f);
    }
}

}  // namespace audiogen
