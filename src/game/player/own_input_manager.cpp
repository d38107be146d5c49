#include "game/player/own_input_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/platform/screen.hpp"
#include "game/assist/game_settings.hpp"
#include "game/player/desktop_input_class.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

OwnInputManager* OwnInputManager::sharedInstance = nullptr;

void OwnInputManager::Awake() {
    OwnInputManager* old = sharedInstance;
    if (!old) {
        // Touch and keyboard/gamepad both work on every build; the touch half behaves as on a phone.
        m_InputObject = std::make_shared<DesktopInputClass>();
        auto& p = m_InputObject->m_PlayerInputProperties;
        p.m_DragDistance = p.m_DragDistanceToSlide * static_cast<float>(engine::Screen::height());
        // The first manager of a run reads the player's settings (bindings, speed, windows) from this data folder.
        GameSettings::Current().Load();
    } else if (old != this) {
        if (entity().GetComponent<LogicGame>()) {
            engine::Destroy(this);
            return;
        }
        // A later scene's manager takes over the interpreter, so watched fingers and the memory carry over.
        m_InputObject = old->m_InputObject;
        engine::Entity& oldEntity = old->entity();
        int behaviours = 0;
        for (const auto& c : oldEntity.components())
            if (dynamic_cast<engine::Behaviour*>(c.get()) && c->IsAlive()) ++behaviours;
        engine::Destroy(old);
        if (behaviours <= 1) engine::Destroy(&oldEntity);
    }
    sharedInstance = this;
    engine::DontDestroyOnLoad(entity());
    // A scene that sets the flag asks for a hold; from now on the flag follows the gate.
    if (m_block) m_ownHold.Take();
    m_block = InputGate::Held();
}

void OwnInputManager::BlockControl(bool _value) {
    if (_value) m_ownHold.Take();
    else m_ownHold.Release();
}

void OwnInputManager::Update() {
    if (sharedInstance != this) return;
    if (m_InputObject) m_InputObject->CalculateInput();
    if (InputGate::Held()) InputGate::Apply();
}

void OwnInputManager::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace ozla
