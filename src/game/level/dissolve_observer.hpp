#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

class DissolveEffectTriggerNew;

/// Added at run time to a wall the heroine clings to: at every collider resize of the wall's dissolve it runs its
/// action when its condition holds (the dissolving edge has passed her).
class DissolveObserver : public engine::Behaviour {
public:
    engine::Ref<DissolveEffectTriggerNew> m_DissolvePlatform;
    std::function<bool()> m_Condition;
    std::function<void()> m_Action;

    DissolveObserver* SetCondition(std::function<bool()> _condition);
    DissolveObserver* SetAction(std::function<void()> _action);
    /// Detaches it from its platform; its action never runs again.
    void End();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnDissolveUpdate();
};

}  // namespace ozla
