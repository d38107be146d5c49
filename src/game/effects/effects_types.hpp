#pragma once

namespace ozla {

/// Registers the effect pool, the effect manager, the finger particles and the sound manager.
void RegisterEffectTypes();

}  // namespace ozla
