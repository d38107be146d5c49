/*
 * Answers static input queries by forwarding them to the current engine's InputSystem. The system
 * is looked up again on each call and nothing is cached, so the answers follow whichever engine is
 * current. With no engine or no such system, queries give a neutral result: false, zero or an
 * empty list.
 */
#include "engine/input/input.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"

namespace engine {

namespace {
// The pointer refers to state inside the input system, so use it at once and don't store it.
const InputState* State() {
    InputSystem* s = Input::system();
    return s ? &s->state() : nullptr;
}
}  // namespace

InputSystem* Input::system() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

bool Input::touchSupported() {
    InputSystem* s = system();
    return s && s->touchSupported();
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int _index) {
    const auto& all = touches();
    // The size is cast to int so that both comparisons are signed. A bad index gives a warning and
    // a default Touch, not an exception.
    if (_index < 0 || _index >= static_cast<int>(all.size())) {
        Log::Warning("Input::GetTouch(" + std::to_string(_index) + ") with " + std::to_string(all.size()) + " touches");
        return Touch{};
    }
    return all[static_cast<std::size_t>(_index)];
}

const std::vector<Touch>& Input::touches() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Touch> kNone;
    const InputState* s = State();
    return s ? s->touches() : kNone;
}

// Without an input system this gives (0, 0), which a caller can't tell from a real pointer at that
// point.
glm::vec2 Input::mousePosition() {
    const InputState* s = State();
    return s ? s->mousePosition() : glm::vec2(0.f);
}

bool Input::GetMouseButton(int _b) {
    const InputState* s = State();
    // The null test comes first, so a missing system reads as a button that isn't pressed. The
    // button, key and focus queries below follow the same pattern.
    return s && s->MouseButton(_b);
}
bool Input::GetMouseButtonDown(int _b) {
    const InputState* s = State();
    return s && s->MouseButtonDown(_b);
}
bool Input::GetMouseButtonUp(int _b) {
    const InputState* s = State();
    return s && s->MouseButtonUp(_b);
}

bool Input::GetKey(KeyCode _k) {
    const InputState* s = State();
    return s && s->Key(_k);
}
bool Input::GetKeyDown(KeyCode _k) {
    const InputState* s = State();
    return s && s->KeyDown(_k);
}
bool Input::GetKeyUp(KeyCode _k) {
    const InputState* s = State();
    return s && s->KeyUp(_k);
}
bool Input::anyKey() {
    const InputState* s = State();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    const InputState* s = State();
    return s && s->anyKeyDown();
}
bool Input::focusLostThisFrame() {
    const InputState* s = State();
    return s && s->focusLost();
}

bool Input::GetButton(GamepadButton _b, int _pad) {
    const InputState* s = State();
    return s && s->Button(_b, _pad);
}
bool Input::GetButtonDown(GamepadButton _b, int _pad) {
    const InputState* s = State();
    return s && s->ButtonDown(_b, _pad);
}
bool Input::GetButtonUp(GamepadButton _b, int _pad) {
    const InputState* s = State();
    return s && s->ButtonUp(_b, _pad);
}

std::vector<std::string> Input::GetJoystickNames() {
    const InputState* s = State();
    return s ? s->gamepadNames() : std::vector<std::string>{};
}

// The query is handed to the system that exists now. Without one it isn't kept for later, so call
// this once the input system is available.
void Input::SetPointerOverUiQuery(std::function<bool(int)> _query) {
    if (InputSystem* s = system()) {
        s->SetPointerOverUiQuery(std::move(_query));
        return;
    }
    Log::Warning("Input::SetPointerOverUiQuery: no input system; the query is dropped");
}

bool Input::IsPointerOverUi(int _fingerId) {
    InputSystem* s = system();
    // Asks the system itself and not its state, since that is where SetPointerOverUiQuery puts the
    // query.
    return s && s->IsPointerOverUi(_fingerId);
}

}  // namespace engine
