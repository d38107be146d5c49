/*
 * Composes a tune over the score's chords and adds it as notes. Each two-bar phrase turns rhythm
 * text into timed events, then gives every sounding event a scale degree: from a remembered
 * phrase, as the cadence, as the pickup, or by a scored search near the previous note. The
 * previous degree carries over from phrase to phrase, which joins them into one line. Degrees
 * become MIDI pitches only at the end. The random draws come from the score's own generator, so
 * adding or moving a draw changes the notes that follow.
 */
#include "melody.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace audiogen {

namespace {

struct Event {
    double beat;  // within its bar
    double beats;
    bool rest;
};

// Start times are running sums: "q rq h" gives a note at 0, a rest at 1 and a note at 2. An
// unknown token lasts one beat. Nothing clips the sum, so a rhythm longer than four beats would
// overlap the next bar.
std::vector<Event> ParseRhythm(const std::string& _r) {
    std::vector<Event> out;
    std::istringstream in(_r);
    std::string tok;
    double at = 0;
    while (in >> tok) {
        bool rest = false;
        if (tok[0] == 'r') {
            rest = true;
            tok = tok.substr(1);
        }
        double d = 1;
        if (tok == "w") d = 4;
        else if (tok == "h") d = 2;
        else if (tok == "dh") d = 3;
        else if (tok == "dq") d = 1.5;
        else if (tok == "q") d = 1;
        else if (tok == "de") d = 0.75;
        else if (tok == "e") d = 0.5;
        else if (tok == "s") d = 0.25;
        out.push_back({at, d, rest});
        at += d;
    }
    return out;
}

int Mod7(int _d) { return ((_d % 7) + 7) % 7; }

// The chord tone nearest `_deg` inside the range.
int NearestChordTone(const Chord& _c, int _deg, int _low, int _high) {
    // Scanning upwards with a strict comparison gives ties to the lower tone: with tones 0, 2 and
    // 4, degree 3 becomes 2. When the range holds no chord tone, the degree comes back unchanged.
    int best = _deg;
    int bestDist = 99;
    for (int d = _low; d <= _high; ++d)
        if (_c.Has(d) && std::abs(d - _deg) < bestDist) {
            best = d;
            bestDist = std::abs(d - _deg);
        }
    return best;
}

}  // namespace

void Melody(Score& _score, const MelodyStyle& _s) {
    const int phrases = _score.bars() / 2;
    // The form must not be empty either, because its length is a divisor below.
    if (phrases < 1 || _s.rhythms.empty()) return;
    Rng& rng = _score.rng();
    const auto& chords = _score.chords();
    std::map<char, std::vector<int>> remembered;  // phrase letter -> degrees of its notes
    struct Placed {
        double beat, beats;
        int degree;
    };
    std::vector<Placed> tune;
    // Start low in the range so the arcs have room to rise.
    int prev = std::clamp((_s.low + _s.high) / 2 - 1 + rng.Below(3), _s.low, _s.high);
    // Replaced by the first note of the first phrase; the pickup in the last bar aims at it.
    int firstDegree = prev;
    for (int p = 0; p < phrases; ++p) {
        const char letter = _s.form[static_cast<std::size_t>(p) % _s.form.size()];
        const bool last = p == phrases - 1;
        const bool halfway = !last && (p % 2 == 1);
        // Gather the phrase's notes: two bars of rhythm, or one bar and the cadence-plus-pickup bar at the end.
        std::vector<Event> events;
        for (int half = 0; half < 2; ++half) {
            // Each letter owns two rhythms, 'a' 0 and 1, 'b' 2 and 3, wrapping round a shorter
            // list: with three rhythms, the second bar of 'b' takes 3 % 3 = 0.
            std::string r;
            if (last && half == 1) r = "h rq e e";
            else r = _s.rhythms[static_cast<std::size_t>((letter - 'a') * 2 + half) % _s.rhythms.size()];
            for (auto e : ParseRhythm(r)) {
                e.beat += (p * 2 + half) * 4.0;
                events.push_back(e);
            }
        }
        std::vector<int> degs;
        auto it = remembered.find(letter);
        // The last phrase is composed anew even if its letter is known, since the repeat branch is
        // tested first and would hide the cadence.
        const bool repeat = it != remembered.end() && !last;
        const int lift = _s.lift + rng.Below(2);
        const int base = prev;
        int k = 0;
        const int sounding = static_cast<int>(std::count_if(events.begin(), events.end(), [](const Event& e) { return !e.rest; }));
        for (const auto& e : events) {
            if (e.rest) continue;
            const double inBar = std::fmod(e.beat, 4.0);
            // Beat 13.5 lies in bar 3 at 1.5 beats.
            const Chord& c = chords[static_cast<std::size_t>(e.beat / 4.0)].At(inBar);
            // Strong means beats 0 and 2 of the bar.
            const bool strong = std::fabs(inBar - std::round(inBar)) < 1e-6 && (static_cast<int>(std::round(inBar)) % 2 == 0);
            const bool longNote = e.beats >= 1.5;
            int d;
            const bool pickup = last && e.beat >= (p * 2 + 1) * 4.0 + 3.0;
            const bool cadence = (last && std::fabs(e.beat - ((p * 2 + 1) * 4.0)) < 1e-6);
            if (repeat && k < static_cast<int>(it->second.size())) {
                d = it->second[static_cast<std::size_t>(k)];
                // Short weak notes keep their old degree even off the new chord; they pass by as
                // passing notes.
                if ((strong || longNote) && !c.Has(d)) d = NearestChordTone(c, d, _s.low, _s.high);
            } else if (cadence) {
                // The tonic is sought in the octave nearer the line: after degree 5 it aims at 7,
                // after degree 2 at 0.
                d = NearestChordTone(c, prev > 4 ? 7 : 0, _s.low, _s.high);
                if (!c.Has(0)) d = NearestChordTone(c, prev, _s.low, _s.high);
            } else if (pickup) {
                // Two steps leading into the first note of the tune.
                const bool second = std::fmod(e.beat, 1.0) > 0.25;
                // With a first note of 5 and the line at 0, the two eighths are 3 and 4; when the
                // first note is not above the line, they come down to it instead.
                d = firstDegree + (firstDegree > prev ? -1 : 1) * (second ? 1 : 2);
            } else {
                const double progress = sounding > 1 ? static_cast<double>(k) / (sounding - 1) : 0.0;
                // The sine is zero at both ends and 1 in the middle: base 3 and lift 4 aim at 7
                // halfway through. Phrases with an odd index sink to one degree below the base by
                // their end.
                const double desired = base + lift * std::sin(kPi * progress) - (halfway ? 1.0 : 0.0) * progress;
                int best = prev;
                double bestScore = 1e9;
                // The lowest score wins. Leaving the chord on a strong or long note costs 5, far
                // more than the random share of up to 0.8 can make up, while repeating a note
                // costs 1.6.
                for (int cand = std::max(_s.low, prev - 4); cand <= std::min(_s.high, prev + 4); ++cand) {
                    double score = std::fabs(cand - desired) + 0.6 * std::abs(cand - prev);
                    if ((strong || longNote) && !c.Has(cand)) score += 5.0;
                    if (!strong && !longNote && c.Has(cand)) score -= 0.3;
                    if (cand == prev) score += 1.6;
                    if (std::abs(cand - prev) > 2 && !c.Has(cand)) score += 2.0;
                    score += rng.Unit() * 0.8;
                    if (score < bestScore) {
                        bestScore = score;
                        best = cand;
                    }
                }
                d = best;
                // A phrase that leaves the tune open comes to rest on a chord tone away from the tonic.
                if (k == sounding - 1 && halfway) {
                    d = NearestChordTone(c, d, _s.low, _s.high);
                    if (Mod7(d) == 0) d = NearestChordTone(c, d + 1, _s.low, _s.high);
                }
            }
            // The pickup may step outside the range, so the limit is applied to every branch.
            d = std::clamp(d, _s.low, _s.high);
            degs.push_back(d);
            tune.push_back({e.beat, e.beats, d});
            prev = d;
            if (p == 0 && k == 0) firstDegree = d;
            ++k;
        }
        // Only the first version is stored, so a later return starts from it and not from an
        // already refitted copy.
        if (!repeat) remembered[letter] = degs;
    }
    const int shift = 7 * _s.octave;
    // Notes on beats 0 and 2 keep full velocity, others get 0.85 of it; legato shortens the
    // sounding length but not the start times.
    for (const auto& t : tune)
        _score.Add({t.beat, t.beats * _s.legato, static_cast<double>(_score.key().Midi(t.degree + shift)),
                    _s.vel * ((std::fmod(t.beat, 2.0) < 1e-6) ? 1.f : 0.85f), _s.inst, _s.pan});
}

}  // namespace audiogen
