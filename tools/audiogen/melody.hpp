#pragma once
#include <string>
#include <vector>

#include "score.hpp"

namespace audiogen {

/// How a theme's tune is made. The tune is built from two-bar phrases; a phrase letter that comes back
/// repeats its notes (fitted to the new chords), which is what makes it sound like a tune and not a walk.
struct MelodyStyle {
    Instrument inst = Instrument::Flute;
    int octave = 1;                  ///< octaves above the key's tonic
    int low = -2, high = 9;          ///< range in scale degrees
    std::vector<std::string> rhythms;///< bar rhythms: "q e e h", tokens w h dq q de e s, "r" before a rest
    std::string form = "abac";       ///< one letter per two-bar phrase
    float vel = 0.8f;
    float pan = 0.f;
    double legato = 0.92;
    int lift = 3;                    ///< how high a phrase arcs, in scale steps
};

/// Adds the tune to `_score` (which must have an even number of bars). The last bar ends on the tonic and
/// then climbs back into the first note, so the section loops musically as well as technically.
void Melody(Score& _score, const MelodyStyle& _style);

}  // namespace audiogen
