#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// Beside the touch controls page (on an entity that stays on): shows the page's way to the key and pad
/// remapping once a keyboard or pad is in use, since a phone with either attached plays with the same bindings
/// as the desktop. Escape alone does not count: a phone's back key arrives as Escape.
class RemapEntry : public engine::Behaviour {
public:
    /// The button shown and hidden.
    engine::Ref<engine::Entity> m_entry;

    /// Whether a key or a pad has been seen in this run of the game.
    static bool KeysInUse();
    /// Forgets what was seen (tests).
    static void ForgetForTesting();

    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace ozla
