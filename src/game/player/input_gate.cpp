#include "game/player/input_gate.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"
#include "game/player/own_input_manager.hpp"

namespace ozla {

int InputGate::s_holds = 0;

namespace {

// The event system the gate switched off, so the last release switches that one back on even when the
// tagged entity has changed meanwhile.
engine::Ref<engine::EventSystem>& SwitchedOff() {
    static engine::Ref<engine::EventSystem> es;
    return es;
}

engine::EventSystem* TaggedEventSystem() {
    if (!engine::Engine::Current()) return nullptr;
    engine::Entity* e = engine::FindWithTag("EventSystem");
    return e ? e->GetComponent<engine::EventSystem>() : nullptr;
}

}  // namespace

InputGate::Hold& InputGate::Hold::operator=(Hold&& _o) noexcept {
    if (this != &_o) {
        Release();
        m_held = _o.m_held;
        _o.m_held = false;
    }
    return *this;
}

void InputGate::Hold::Take() {
    if (m_held) return;
    m_held = true;
    ++s_holds;
    Changed();
}

void InputGate::Hold::Release() {
    if (!m_held) return;
    m_held = false;
    --s_holds;
    Changed();
}

void InputGate::Changed() {
    if (OwnInputManager* m = OwnInputManager::sharedInstance) m->m_block = s_holds > 0;
    if (s_holds > 0) {
        Apply();
        return;
    }
    if (engine::EventSystem* es = SwitchedOff().get()) es->SetEnabled(true);
    SwitchedOff() = nullptr;
}

void InputGate::Apply() {
    if (s_holds <= 0) return;
    if (OwnInputManager* m = OwnInputManager::sharedInstance) m->m_block = true;
    // The one already switched off is still there: no search (a search per frame would allocate). A scene load
    // that replaced it leaves the handle empty, and the new one is looked up.
    if (engine::EventSystem* off = SwitchedOff().get(); off && !off->enabled()) return;
    engine::EventSystem* es = TaggedEventSystem();
    if (es && es->enabled()) {
        es->SetEnabled(false);
        SwitchedOff() = es;
    }
}

}  // namespace ozla
