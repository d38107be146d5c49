#pragma once
#include <string>
#include <vector>

#include "dsp.hpp"

namespace audiogen {

/// The sound names the game plays, in table order.
const std::vector<std::string>& SoundNames();

/// Synthesises the named sound (faded at both ends, peak-normalised, no DC); empty for an unknown name.
Stereo MakeSound(const std::string& _name);

}  // namespace audiogen
