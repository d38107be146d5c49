#pragma once

namespace ozla {

/// Registers the effect pool, the effect manager, and the finger particles.
void RegisterEffectTypes();

}  // namespace ozla
