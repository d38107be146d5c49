#pragma once
#include "stage_session.hpp"

namespace ozla::bot {

/// Loads, once in the bot's own process, what every run would otherwise load again: the save key (its
/// derivation is deliberately slow) and the assets a stage opens with (sounds and music are kept loaded).
/// Runs are forked from this process, so each starts with them in memory. A warm-up that fails changes
/// nothing but speed.
void WarmSharedState(const SessionConfig& _config);

}  // namespace ozla::bot
