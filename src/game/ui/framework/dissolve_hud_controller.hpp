#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace ozla {

/// Fades a group of HUD images out or back in. Images only ever get more transparent in the fade-out and more
/// opaque in the fade-in, so a hidden image stays hidden. A new fade stops the one running.
class DissolveHUDController : public engine::Behaviour {
public:
    /// Fades the images out when this entity is itself active.
    virtual void DissolveHUD();
    /// Fades the images back in.
    virtual void UnsolveHUD();
    /// Whether a fade runs.
    bool IsFading() const { return m_hudCoroutine.IsRunning(); }

private:
    engine::Routine DissolveHud();
    engine::Routine UnsolveHud();
    engine::RoutineHandle m_hudCoroutine;
};

}  // namespace ozla
