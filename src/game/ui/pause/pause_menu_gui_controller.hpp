#pragma once
#include <functional>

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

    /// Shows (true) the feather-unlock panel with `_onAccept` as its accept action. Answers whether a panel took the
    /// request; a GUI without that panel answers false and the caller goes on by itself.
    virtual bool ShowFeatherUnlockPanel(bool _value, std::function<void()> _onAccept) {
        (void)_value;
        (void)_onAccept;
        return false;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace ozla
