#pragma once
#include <memory>

#include "engine/core/behaviour.hpp"
#include "game/player/base_input_class.hpp"

namespace ozla {

/// The game's input gate: owns the input interpreter and answers named one-frame queries.
/// Shared instance; persists across scene loads.
class OwnInputManager : public engine::Behaviour {
public:
    static OwnInputManager* sharedInstance;

    std::shared_ptr<BaseInputClass> m_InputObject;
    /// Set by panels while they animate: most queries answer false.
    bool m_block = false;

    bool OnTouch() const { return !m_block && State("OnTouch"); }
    bool UpInteraction() const { return !m_block && State("UpInteraction"); }
    bool DownInteraction() const { return !m_block && State("DownInteraction"); }
    bool AceptarButton() const { return !m_block && State("Aceptar"); }
    bool BackButton() const { return !m_block && State("Back"); }
    bool OptionsButton() const { return !m_block && State("Options"); }
    bool UILeftInteraction() const { return !m_block && State("UILeftInteraction"); }
    bool UIRightInteraction() const { return !m_block && State("UIRightInteraction"); }
    bool UILeftButtonDown() const { return !m_block && State("UILeftButtonDown"); }
    bool UIRightButtonDown() const { return !m_block && State("UIRightButtonDown"); }
    bool UIUpButtonDown() const { return State("UIUpButtonDown"); }
    bool UIDownButtonDown() const { return State("UIDownButtonDown"); }
    bool UIUpInteraction() const { return !m_block && State("UIUpInteraction"); }
    bool UIDownInteraction() const { return !m_block && State("UIDownInteraction"); }
    bool LeftTrigger() const { return !m_block && State("LeftTrigger"); }
    bool RightTrigger() const { return !m_block && State("RightTrigger"); }

    InteractionType GetLastInteraction() { return m_InputObject ? m_InputObject->GetLastInteraction() : InteractionType::NullInteraciton; }
    void SetLastInteraction(InteractionType _it) {
        if (m_InputObject) m_InputObject->SetLastInteraction(_it);
    }
    void BlockControl(bool _value) { m_block = _value; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool State(const char* _name) const { return m_InputObject && m_InputObject->GetInputState(_name); }
};

}  // namespace ozla
