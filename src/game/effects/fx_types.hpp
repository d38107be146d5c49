#pragma once

namespace ozla {

/// Registers the fades, colour tweens and blinks, and the cinematics and scripted-sequence components.
void RegisterFxTypes();

}  // namespace ozla
