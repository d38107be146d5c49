#include "game/ui/assist/remap_entry.hpp"

#include "engine/core/entity.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"

namespace ozla {

namespace {

bool s_keysSeen = false;

// A key other than Escape went down this frame (keys are what a keyboard sends; pads are asked for directly).
bool KeyPressedNow() {
    if (!engine::Input::anyKeyDown()) return false;
    for (int k = 0; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (key != engine::KeyCode::Escape && engine::Input::GetKeyDown(key)) return true;
    }
    return false;
}

// A pad slot that reports no name is not a pad the player can use.
bool PadConnected() {
    const std::vector<std::string> names = engine::Input::GetJoystickNames();
    return !names.empty() && !names.front().empty();
}

}  // namespace

bool RemapEntry::KeysInUse() {
    if (!s_keysSeen && KeyPressedNow()) s_keysSeen = true;
    return s_keysSeen || PadConnected();
}

void RemapEntry::ForgetForTesting() { s_keysSeen = false; }

void RemapEntry::OnEnable() { Refresh(); }

void RemapEntry::Update() {
    if (!s_keysSeen && KeyPressedNow()) s_keysSeen = true;
    Refresh();
}

void RemapEntry::Refresh() {
    engine::Entity* entry = m_entry.get();
    if (!entry) return;
    // Only looked at while its page is up: asking for the pads costs a list.
    const engine::Transform* page = entry->transform().parent();
    if (page && !page->entity().activeInHierarchy()) return;
    const bool show = KeysInUse();
    if (entry->activeSelf() != show) entry->SetActive(show);
}

}  // namespace ozla
