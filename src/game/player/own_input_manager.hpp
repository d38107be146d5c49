#pragma once
#include <memory>
#include <string>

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

    bool OnTouch() const { return !m_block && State(Name(0)); }
    bool UpInteraction() const { return !m_block && State(Name(1)); }
    bool DownInteraction() const { return !m_block && State(Name(2)); }
    bool AceptarButton() const { return !m_block && State(Name(3)); }
    bool BackButton() const { return !m_block && State(Name(4)); }
    bool OptionsButton() const { return !m_block && State(Name(5)); }
    bool UILeftInteraction() const { return !m_block && State(Name(6)); }
    bool UIRightInteraction() const { return !m_block && State(Name(7)); }
    bool UILeftButtonDown() const { return !m_block && State(Name(8)); }
    bool UIRightButtonDown() const { return !m_block && State(Name(9)); }
    bool UIUpButtonDown() const { return State(Name(10)); }
    bool UIDownButtonDown() const { return State(Name(11)); }
    bool UIUpInteraction() const { return !m_block && State(Name(12)); }
    bool UIDownInteraction() const { return !m_block && State(Name(13)); }
    bool LeftTrigger() const { return !m_block && State(Name(14)); }
    bool RightTrigger() const { return !m_block && State(Name(15)); }

    InteractionType GetLastInteraction() { return m_InputObject ? m_InputObject->GetLastInteraction() : InteractionType::NullInteraciton; }
    void SetLastInteraction(InteractionType _it) {
        if (m_InputObject) m_InputObject->SetLastInteraction(_it);
    }
    void BlockControl(bool _value) { m_block = _value; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Names are passed as ready-made strings so a query never builds one.
    bool State(const std::string& _name) const { return m_InputObject && m_InputObject->GetInputState(_name); }
    static const std::string& Name(int _i);
};

}  // namespace ozla
