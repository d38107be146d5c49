#pragma once
#include <memory>
#include <string>

#include "engine/core/behaviour.hpp"
#include "game/player/base_input_class.hpp"
#include "game/player/input_gate.hpp"

namespace ozla {

/// The game's input gate: owns the input interpreter and answers named one-frame queries.
/// Shared instance; persists across scene loads.
class OwnInputManager : public engine::Behaviour {
public:
    static OwnInputManager* sharedInstance;

    std::shared_ptr<BaseInputClass> m_InputObject;
    /// Most queries answer false while set. It follows the input gate (InputGate): set while any owner holds it.
    bool m_block = false;

    bool OnTouch() const { return Query(InputState::OnTouch); }
    bool UpInteraction() const { return Query(InputState::UpInteraction); }
    bool DownInteraction() const { return Query(InputState::DownInteraction); }
    bool AceptarButton() const { return Query(InputState::Aceptar); }
    bool BackButton() const { return Query(InputState::Back); }
    bool OptionsButton() const { return Query(InputState::Options); }
    bool UILeftInteraction() const { return Query(InputState::UILeftInteraction); }
    bool UIRightInteraction() const { return Query(InputState::UIRightInteraction); }
    bool UILeftButtonDown() const { return Query(InputState::UILeftButtonDown); }
    bool UIRightButtonDown() const { return Query(InputState::UIRightButtonDown); }
    bool UIUpButtonDown() const { return Query(InputState::UIUpButtonDown); }
    bool UIDownButtonDown() const { return Query(InputState::UIDownButtonDown); }
    bool UIUpInteraction() const { return Query(InputState::UIUpInteraction); }
    bool UIDownInteraction() const { return Query(InputState::UIDownInteraction); }
    bool LeftTrigger() const { return Query(InputState::LeftTrigger); }
    bool RightTrigger() const { return Query(InputState::RightTrigger); }

    InteractionType GetLastInteraction() { return m_InputObject ? m_InputObject->GetLastInteraction() : InteractionType::NullInteraciton; }
    void SetLastInteraction(InteractionType _it) {
        if (m_InputObject) m_InputObject->SetLastInteraction(_it);
    }
    /// Takes (true) or releases (false) this manager's own hold on the input gate, for scene data and callers
    /// that block input without an owner of their own.
    void BlockControl(bool _value);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    InputGate::Hold m_ownHold;
    /// The gate hides a state only where the table says so.
    bool Query(InputState _state) const {
        return (!m_block || !IsBlockable(_state)) && m_InputObject && m_InputObject->GetInputState(_state);
    }
};

}  // namespace ozla
