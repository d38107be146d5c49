#pragma once

namespace engine {
class Scene;
}

namespace ozla {

/// High-contrast hazards: every trap gets a bright red rim, the feather a yellow one, and the bottom edge of the
/// screen, where a pit ends a run, a red band. Drawn as tinted, slightly larger copies behind the sprites.
class HazardOutlines {
public:
    /// Outlines the hazards of a stage scene that has just started; nothing when the option is off.
    static void Apply(engine::Scene& _stage);
    /// How many outlines the last Apply made (tests).
    static int lastCount();
};

}  // namespace ozla
