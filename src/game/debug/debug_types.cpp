/*
 * Registers four debug components with the engine's type registry, tying name strings to member
 * fields and to methods that can be called by name. A string and its member pointer are separate:
 * renaming the member in C++ does not change the name that data has to use.
 */
#include "game/debug/debug_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/debug/debug_control_mode_options.hpp"
#include "game/debug/debug_manager.hpp"
#include "game/debug/world_level_text.hpp"

namespace ozla {

void RegisterDebugTypes() {
    auto& r = engine::TypeRegistry::Get();
    // Only settings and callable actions are listed. The line buffer, listener ids and finger
    // sequences are left out, since the manager fills them while running.
    r.AddComponent<DebugManager>("DebugManager")
        .Field("m_AutoStart", &DebugManager::m_AutoStart)
        .Field("m_DebugText", &DebugManager::m_DebugText)
        .Field("m_ClearActive", &DebugManager::m_ClearActive)
        .Field("m_LoadFondo", &DebugManager::m_LoadFondo)
        .Field("m_FondoSceneBuildIndex", &DebugManager::m_FondoSceneBuildIndex)
        .Field("m_ActiveCombination", &DebugManager::m_ActiveCombination)
        .Field("m_DeactiveCombination", &DebugManager::m_DeactiveCombination)
        .Field("m_TriggerPhotoUnlockTrue", &DebugManager::m_TriggerPhotoUnlockTrue)
        .Op("ClearText", &DebugManager::ClearText)
        .Op("ActiveDebug", &DebugManager::ActiveDebug)
        .Op("DeactiveDebug", &DebugManager::DeactiveDebug)
        .Op("UpdateFondo", &DebugManager::UpdateFondo)
        .Op("Test", &DebugManager::Test);
    // Awake replaces m_Text with the text found on the entity, whatever value was set through this
    // field.
    r.AddComponent<WorldLevelText>("WorldLevelText").Field("m_Text", &WorldLevelText::m_Text).Op("OnClick", &WorldLevelText::OnClick);
    // A preset m_CurrentControlMode lasts only until Start, which takes the mode from the save.
    r.AddComponent<DebugControlModeOptions>("DebugControlModeOptions")
        .Field("m_LoadAutosave", &DebugControlModeOptions::m_LoadAutosave)
        .Field("m_ModeText", &DebugControlModeOptions::m_ModeText)
        .Field("m_CurrentControlMode", &DebugControlModeOptions::m_CurrentControlMode)
        .Op("ChangeMode", &DebugControlModeOptions::ChangeMode);
    // The three operations take a float, so the caller chooses the reset value and the step size.
    r.AddComponent<DebugGhostJump>("DebugGhostJump")
        .Field("m_Number", &DebugGhostJump::m_Number)
        .Op("ResetButton", &DebugGhostJump::ResetButton)
        .Op("PlusButton", &DebugGhostJump::PlusButton)
        .Op("MinusButton", &DebugGhostJump::MinusButton);
}

}  // namespace ozla
