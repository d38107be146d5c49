#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/shared/screen_hooks.hpp"

namespace ozla {

/// The GUI layer over a running stage (pause screen, HUD, sentence panel). Shared instance with a one-level
/// fallback: the instance shared before this one takes over again when this one is switched off.
class PauseMenuGUIController : public engine::Behaviour, public StageHud {
public:
    static PauseMenuGUIController* sharedInstance;
    engine::Ref<PauseMenuGUIController> oldSharedInstance;


    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace ozla
