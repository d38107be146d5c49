#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// The GUI layer over a running stage (pause screen, HUD, sentence panel). Shared instance with a one-level
/// fallback: the instance shared before this one takes over again when this one is switched off.
class PauseMenuGUIController : public engine::Behaviour {
public:
    static PauseMenuGUIController* sharedInstance;
    engine::Ref<PauseMenuGUIController> oldSharedInstance;

    /// Starts the dissolve of the HUD images that goes with the start of a run.
    virtual void StartDissolveHud() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace ozla
