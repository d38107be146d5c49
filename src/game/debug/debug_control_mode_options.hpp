#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// A picker of the control mode (NORMAL … DOUBLE_SCREEN_PANNED) that wraps and stores the choice in the save.
class DebugControlModeOptions : public engine::Behaviour {
public:
    bool m_LoadAutosave = false;
    engine::Ref<engine::Text> m_ModeText;
    int m_CurrentControlMode = 1;

    /// The mode after `_mode` (`_Right`) or before it, wrapping between 1 and 4.
    static int StepMode(int _mode, bool _Right);
    /// The mode's enumeration name.
    static std::string ModeName(int _mode);

    void ChangeMode(bool _Right);
    void Start() override;

private:
    void Show();
};

/// Tunes the heroine's late-jump window from three buttons; the label shows it in seconds.
class DebugGhostJump : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_Number;

    void ResetButton(float _Num);
    void PlusButton(float _num);
    /// Never below 0: a negative window would refuse every late jump and read as a broken jump.
    void MinusButton(float _num);
    void Start() override;

private:
    void Set(float _value);
    void Show();
};

}  // namespace ozla
