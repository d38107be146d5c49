/*
 * Two debug pickers that change live game settings and redraw their labels after each change. The
 * control mode picker reads its mode from the save at Start and writes each step straight back.
 * The late-jump picker keeps no value of its own: it reads and writes the current player's
 * property, so its buttons change nothing while there is no player.
 */
#include "game/debug/debug_control_mode_options.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/ui/text.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

int DebugControlModeOptions::StepMode(int _mode, bool _Right) {
    // An unknown mode counts as 1 before the step: 7 gives 2 to the right and 4 to the left.
    if (_mode < 1 || _mode > 4) _mode = 1;
    if (_Right) return _mode == 4 ? 1 : _mode + 1;
    return _mode == 1 ? 4 : _mode - 1;
}

std::string DebugControlModeOptions::ModeName(int _mode) {
    switch (_mode) {
        case 2: return "FULL_SLIDE";
        case 3: return "DOUBLE_SCREEN";
        case 4: return "DOUBLE_SCREEN_PANNED";
        default: return "NORMAL";
    }
}

void DebugControlModeOptions::Start() {
    AutoSaveController& save = AutoSaveController::SharedInstance();
    // The flag makes this component load the save file at most once; set beforehand, it skips the
    // load.
    if (!m_LoadAutosave) {
        m_LoadAutosave = true;
        save.LoadAutoSaveFile(true);
    }
    const int stored = save.GetControlType();
    // A stored value outside 1 to 4 falls back to 1, so the label and the next step start from a
    // real mode.
    m_CurrentControlMode = stored >= 1 && stored <= 4 ? stored : 1;
    Show();
}

void DebugControlModeOptions::ChangeMode(bool _Right) {
    m_CurrentControlMode = StepMode(m_CurrentControlMode, _Right);
    AutoSaveController& save = AutoSaveController::SharedInstance();
    save.SetControlType(m_CurrentControlMode);
    save.SaveAutoSaveFile(true);
    Show();
}

void DebugControlModeOptions::Show() {
    if (m_ModeText) m_ModeText->SetText(ModeName(m_CurrentControlMode));
}

namespace {
Player* CurrentPlayer() { return LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr; }
}  // namespace

void DebugGhostJump::Start() { Show(); }

void DebugGhostJump::Set(float _value) {
    // Clamped at the one place that writes the value: 0.1 minus 0.25 is stored as 0.
    if (Player* p = CurrentPlayer()) p->m_PlayerPublicProperties.m_GhostJumpTime = std::max(0.f, _value);
    Show();
}

void DebugGhostJump::ResetButton(float _Num) { Set(_Num); }

void DebugGhostJump::PlusButton(float _num) {
    if (Player* p = CurrentPlayer()) Set(p->m_PlayerPublicProperties.m_GhostJumpTime + _num);
}

void DebugGhostJump::MinusButton(float _num) {
    if (Player* p = CurrentPlayer()) Set(p->m_PlayerPublicProperties.m_GhostJumpTime - _num);
}

void DebugGhostJump::Show() {
    Player* p = CurrentPlayer();
    if (!m_Number || !p) return;
    char buf[32];
    // %g drops trailing zeros, so 0.5 is shown as "0.5".
    std::snprintf(buf, sizeof buf, "%g", double(p->m_PlayerPublicProperties.m_GhostJumpTime));
    m_Number->SetText(buf);
}

}  // namespace ozla
