/*
 * Turns a batch of raw events into the input of one frame: held controls, their down and up edges,
 * and a list of touches. Advance drives it: it clears the old edges, puts held-over events before
 * the new ones, and asks HoldOver about each valid event before Process applies it. m_edged lists
 * the controls that changed this frame and m_blocked those with an event waiting; together they
 * decide what moves on to the next frame. Finish then computes deltas and publishes the touches.
 * The left mouse button runs through the touch code as finger 0.
 */
#include "engine/input/input_state.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {
// A second tap counts as a multi-tap when it lands this soon after, and this near, the last one.
constexpr double kMultiTapSeconds = 0.3;
constexpr double kTapMaxHoldSeconds = 0.5;
// A fraction of the screen height: on a screen 1000 pixels high the next press may land up to 50
// pixels away.
constexpr float kMultiTapScreenFraction = 0.05f;
// Takes the place of a button id in PadControl to mean the slot's connection. The id has 8 bits
// there, so GamepadButton values must stay below 255.
constexpr int kPadConnection = 255;

bool IsLive(TouchPhase _phase) { return _phase != TouchPhase::Ended && _phase != TouchPhase::Canceled; }
}  // namespace

InputState::InputState() {
    m_heldOver.reserve(64);
    m_work.reserve(64);
}

void InputState::Clear() {
    *this = InputState();
}

bool InputState::Contains(const std::vector<int>& _set, int _control) {
    return std::find(_set.begin(), _set.end(), _control) != _set.end();
}

// Finds fingers that ended this frame too, so callers that need a live one check the phase. The
// pointer goes stale once m_fingers grows or shrinks.
InputState::Finger* InputState::FindFinger(int _finger) {
    for (Finger& f : m_fingers)
        if (f.touch.fingerId == _finger) return &f;
    return nullptr;
}

void InputState::Advance(const std::vector<InputEvent>& _events, double _now) {
    m_now = _now;
    // Ended fingers stay through the frame that reports them and go here, before any event runs,
    // so a waiting TouchDown can reuse the id.
    std::erase_if(m_fingers, [](const Finger& _f) { return !IsLive(_f.touch.phase); });
    for (Finger& f : m_fingers) {
        f.frameStart = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;  // until this frame's events say otherwise
    }
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_keysDown.reset();
    m_keysUp.reset();
    m_focusLost = false;
    for (Pad& p : m_pads) {
        p.down.reset();
        p.up.reset();
    }
    m_edged.clear();
    m_blocked.clear();

    m_work.clear();
    // The waiting events go first because they are older. The swap also leaves m_heldOver empty,
    // ready to collect what has to wait again.
    m_work.swap(m_heldOver);
    m_work.insert(m_work.end(), _events.begin(), _events.end());
    bool overflowReported = false;
    for (std::size_t i = 0; i < m_work.size(); ++i) {
        const InputEvent& e = m_work[i];
        // Ids index arrays and bitsets further down, so out-of-range ones must stop here.
        if (!IsValidInputEvent(e)) continue;
        // Must run right before Process for the same event: the answer depends on the state the
        // earlier events left.
        if (HoldOver(e)) {
            if (m_heldOver.size() < kMaxHeldOver) {
                m_heldOver.push_back(e);
            } else if (!overflowReported) {
                Log::Warning("Input: too many events waiting for later frames; dropping the rest of this frame's excess");
                overflowReported = true;
            }
            continue;
        }
        Process(e);
    }
    m_work.clear();
    Finish();
}

// Decides whether an event waits, and blocks its controls if so. controls lists what the event
// affects, edges those where a change already made this frame is a conflict. With down, up, down
// of one key in a frame, the first applies, the up finds the key in m_edged and waits, and the
// second down finds it in m_blocked and waits behind it. Next frame the up applies and the down
// waits once more.
bool InputState::HoldOver(const InputEvent& _e) {
    int controls[kButtons + 2];
    int count = 0;
    int edges[kButtons + 2];
    int edgeCount = 0;
    auto both = [&](int _c) {
        controls[count++] = _c;
        edges[edgeCount++] = _c;
    };
    switch (_e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
        both(FingerControl(_e.id));
        break;
    case InputEventType::TouchMove:
        // A move never makes an edge, but one after this frame's press waits: Began shows where the finger went
        // down, and the move shows up as next frame's delta instead of being lost.
        both(FingerControl(_e.id));
        break;
    case InputEventType::MouseMove:
        controls[count++] = MousePositionControl();
        if (m_mouse[0]) both(FingerControl(0));
        break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
        both(MouseControl(_e.id));
        // The click carries a position. If it waited while later moves went through, the pointer
        // would jump back next frame.
        controls[count++] = MousePositionControl();
        if (_e.id == 0) {
            // Finger 0 only counts as an edge when the left button would actually press or lift it.
            Finger* f = FindFinger(0);
            // A finger 0 that ended this frame also lets a press count, so the press waits until
            // Advance has removed the old finger. With a live finger 0 already there, a press
            // changes the button without a touch edge.
            const bool fingerActs = _e.type == InputEventType::MouseDown ? (!f || !IsLive(f->touch.phase))
                                                                         : (f && f->fromMouse && IsLive(f->touch.phase));
            if (fingerActs)
                both(FingerControl(0));
            else
                controls[count++] = FingerControl(0);
        }
        break;
    }
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        both(KeyControl(_e.id));
        break;
    case InputEventType::PadDown:
    case InputEventType::PadUp:
        both(PadControl(_e.id, _e.button));
        break;
    case InputEventType::PadConnected:
        both(PadControl(_e.id, kPadConnection));
        break;
    case InputEventType::PadDisconnected: {
        both(PadControl(_e.id, kPadConnection));
        // A held button gets an up edge from the disconnect, so one pressed this frame makes the
        // disconnect wait. The other buttons are listed to keep order: a later press on this slot
        // cannot overtake a waiting disconnect.
        const Pad& pad = m_pads[static_cast<std::size_t>(_e.id)];
        for (int b = 0; b < static_cast<int>(kButtons); ++b) {
            if (pad.held.test(static_cast<std::size_t>(b)))
                both(PadControl(_e.id, b));
            else
                controls[count++] = PadControl(_e.id, b);
        }
        break;
    }
    case InputEventType::FocusLost:
        return false;
    }
    bool wait = false;
    for (int i = 0; i < count && !wait; ++i) wait = Contains(m_blocked, controls[i]);
    for (int i = 0; i < edgeCount && !wait; ++i) wait = Contains(m_edged, edges[i]);
    if (wait) {
        // Blocks all the controls, not just the one in conflict: a waiting left release also holds
        // back pointer moves and finger 0.
        for (int i = 0; i < count; ++i)
            if (!Contains(m_blocked, controls[i])) m_blocked.push_back(controls[i]);
    }
    return wait;
}

void InputState::Process(const InputEvent& _e) {
    switch (_e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
        ApplyTouch(_e.type, _e.id, _e.position, false);
        break;
    case InputEventType::MouseMove:
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
        ApplyMouse(_e);
        break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
        const auto k = static_cast<std::size_t>(_e.id);
        const bool down = _e.type == InputEventType::KeyDown;
        if (m_keys.test(k) == down) break;
        m_keys.set(k, down);
        (down ? m_keysDown : m_keysUp).set(k);
        m_edged.push_back(KeyControl(_e.id));
        break;
    }
    case InputEventType::PadDown:
    case InputEventType::PadUp:
    case InputEventType::PadConnected:
    case InputEventType::PadDisconnected:
        ApplyPad(_e);
        break;
    case InputEventType::FocusLost:
        ApplyFocusLost();
        break;
    }
}

void InputState::ApplyTouch(InputEventType _type, int _finger, glm::vec2 _position, bool _fromMouse) {
    Finger* f = FindFinger(_finger);
    if (_type == InputEventType::TouchDown) {
        if (f) {
            // A second press of a finger already down (a stray device event): keep the touch, take the position.
            if (IsLive(f->touch.phase)) f->touch.position = _position;
            return;
        }
        // A tap lifted at 1.0 s and followed by a press at 1.2 s within the radius gives the new
        // touch tapCount 2. The start value -1e9 of m_lastTapEnd keeps a first touch from
        // matching.
        int tapCount = 1;
        if (m_now - m_lastTapEnd <= kMultiTapSeconds &&
            glm::distance(_position, m_lastTapAt) <= kMultiTapScreenFraction * static_cast<float>(Screen::height()))
            tapCount = m_lastTapCount + 1;
        Finger n;
        n.touch = Touch{_finger, TouchPhase::Began, _position, glm::vec2(0.f), 0.f, tapCount};
        n.frameStart = _position;
        n.beganAt = _position;
        n.beganTime = m_now;
        n.lastChange = m_now;
        n.fromMouse = _fromMouse;
        m_fingers.push_back(n);
        m_edged.push_back(FingerControl(_finger));
        return;
    }
    if (!f || !IsLive(f->touch.phase)) return;  // moves and lifts of unknown fingers carry nothing
    // A lift takes its position too, so the last bit of motion is in the Ended touch's delta.
    f->touch.position = _position;
    // The phase stays as it is; Finish makes it Moved if the position really changed.
    if (_type == InputEventType::TouchMove) return;
    if (_type == InputEventType::TouchUp) {
        f->touch.phase = TouchPhase::Ended;
        if (m_now - f->beganTime <= kTapMaxHoldSeconds) {
            m_lastTapEnd = m_now;
            m_lastTapAt = f->beganAt;
            m_lastTapCount = f->touch.tapCount;
        } else {
            // A long hold is no tap, so the next touch starts counting at 1 again.
            m_lastTapCount = 0;
            m_lastTapEnd = -1e9;
        }
    } else {
        f->touch.phase = TouchPhase::Canceled;
        m_lastTapCount = 0;
        m_lastTapEnd = -1e9;
    }
    m_edged.push_back(FingerControl(_finger));
}

void InputState::ApplyMouse(const InputEvent& _e) {
    m_mousePosition = _e.position;
    if (_e.type == InputEventType::MouseMove) {
        if (m_mouse[0]) {
            // A move reaches finger 0 only if the mouse started that touch; a real finger with id
            // 0 keeps its own position.
            Finger* f = FindFinger(0);
            if (f && f->fromMouse) ApplyTouch(InputEventType::TouchMove, 0, _e.position, true);
        }
        return;
    }
    const auto b = static_cast<std::size_t>(_e.id);
    const bool down = _e.type == InputEventType::MouseDown;
    if (m_mouse[b] != down) {
        m_mouse[b] = down;
        (down ? m_mouseDown : m_mouseUp)[b] = true;
        m_edged.push_back(MouseControl(_e.id));
    }
    if (b != 0) return;
    // The left button is finger 0, unless a real finger already holds that id.
    Finger* f = FindFinger(0);
    // fromMouse keeps a button release from lifting a real finger 0. After a cancel the lift does
    // nothing, as ApplyTouch ignores touches that are no longer live.
    if (down && !f)
        ApplyTouch(InputEventType::TouchDown, 0, _e.position, true);
    else if (!down && f && f->fromMouse)
        ApplyTouch(InputEventType::TouchUp, 0, _e.position, true);
}

void InputState::ApplyPad(const InputEvent& _e) {
    Pad& pad = m_pads[static_cast<std::size_t>(_e.id)];
    switch (_e.type) {
    case InputEventType::PadDown:
    case InputEventType::PadUp: {
        const auto b = static_cast<std::size_t>(_e.button);
        const bool down = _e.type == InputEventType::PadDown;
        if (pad.held.test(b) == down) return;
        pad.held.set(b, down);
        (down ? pad.down : pad.up).set(b);
        m_edged.push_back(PadControl(_e.id, _e.button));
        return;
    }
    case InputEventType::PadConnected:
        pad.name = _e.name;
        if (!pad.connected) {
            pad.connected = true;
            m_edged.push_back(PadControl(_e.id, kPadConnection));
        }
        return;
    case InputEventType::PadDisconnected:
        // Held buttons come up with the pad, so game code waiting for a release sees one.
        for (int b = 0; b < static_cast<int>(kButtons); ++b) {
            const auto bit = static_cast<std::size_t>(b);
            if (!pad.held.test(bit)) continue;
            pad.held.reset(bit);
            pad.up.set(bit);
            m_edged.push_back(PadControl(_e.id, b));
        }
        if (pad.connected) m_edged.push_back(PadControl(_e.id, kPadConnection));
        pad.connected = false;
        pad.name.clear();
        return;
    default:
        return;
    }
}

// Releases what is held through the same HoldOver and Process as other input. A key pressed this
// frame therefore shows down now, and its release waits for the next frame.
void InputState::ApplyFocusLost() {
    m_focusLost = true;
    // Whatever still waited happened before the focus went; the cancels below supersede it.
    m_heldOver.clear();
    m_blocked.clear();
    // Collected first, as Process changes the very sets being scanned. Touches come before mouse
    // buttons so a mouse-driven finger 0 ends Canceled; the mouse release after it then finds no
    // live touch to end.
    std::vector<InputEvent> releases;
    for (const Finger& f : m_fingers)
        if (IsLive(f.touch.phase)) releases.push_back(InputEvent::Touch(InputEventType::TouchCancel, f.touch.fingerId, f.touch.position));
    for (int b = 0; b < kMouseButtons; ++b)
        if (m_mouse[static_cast<std::size_t>(b)]) releases.push_back(InputEvent::Mouse(InputEventType::MouseUp, b, m_mousePosition));
    for (std::size_t k = 0; k < kKeys; ++k)
        if (m_keys.test(k)) releases.push_back(InputEvent::Key(false, static_cast<int>(k)));
    for (int p = 0; p < kMaxGamepads; ++p)
        for (std::size_t b = 0; b < kButtons; ++b)
            if (m_pads[static_cast<std::size_t>(p)].held.test(b)) releases.push_back(InputEvent::Pad(false, p, static_cast<int>(b)));
    for (const InputEvent& e : releases) {
        if (HoldOver(e))
            m_heldOver.push_back(e);
        else
            Process(e);
    }
}

void InputState::Finish() {
    m_touches.clear();
    for (Finger& f : m_fingers) {
        Touch& t = f.touch;
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = glm::vec2(0.f);
            t.deltaTime = 0.f;
        } else {
            t.deltaPosition = t.position - f.frameStart;
            // Compares net movement, so a finger that leaves and returns within one frame stays
            // Stationary.
            if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.f)) t.phase = TouchPhase::Moved;
            // Time since the touch last changed, not the frame time. Began at 1.00 and idle at
            // 1.02 and 1.04, it reads 0.02 and then 0.04, because lastChange stays put while the
            // phase is Stationary.
            t.deltaTime = static_cast<float>(m_now - f.lastChange);
            if (t.phase != TouchPhase::Stationary) f.lastChange = m_now;
        }
        m_touches.push_back(t);
    }
}

bool InputState::MouseButton(int _b) const { return _b >= 0 && _b < kMouseButtons && m_mouse[static_cast<std::size_t>(_b)]; }
bool InputState::MouseButtonDown(int _b) const { return _b >= 0 && _b < kMouseButtons && m_mouseDown[static_cast<std::size_t>(_b)]; }
bool InputState::MouseButtonUp(int _b) const { return _b >= 0 && _b < kMouseButtons && m_mouseUp[static_cast<std::size_t>(_b)]; }

namespace {
// Value 0 is not a key, the same rule as in IsValidInputEvent.
bool KeyInRange(KeyCode _k) { return static_cast<int>(_k) > 0 && _k < KeyCode::Count; }
}  // namespace

bool InputState::Key(KeyCode _k) const { return KeyInRange(_k) && m_keys.test(static_cast<std::size_t>(_k)); }
bool InputState::KeyDown(KeyCode _k) const { return KeyInRange(_k) && m_keysDown.test(static_cast<std::size_t>(_k)); }
bool InputState::KeyUp(KeyCode _k) const { return KeyInRange(_k) && m_keysUp.test(static_cast<std::size_t>(_k)); }

namespace {
// Shared by the three pad queries; _pads returns the bitset of a slot. _pad -1 scans slots 0 to 7,
// while _pad 3 gives from 3 and to 4, so one slot.
template <class Bits>
bool AnyPad(const Bits& _pads, GamepadButton _button, int _pad) {
    const int b = static_cast<int>(_button);
    if (b < 0 || _button >= GamepadButton::Count) return false;
    if (_pad >= kMaxGamepads || _pad < -1) return false;
    const int from = _pad < 0 ? 0 : _pad, to = _pad < 0 ? kMaxGamepads : _pad + 1;
    for (int p = from; p < to; ++p)
        if (_pads(p).test(static_cast<std::size_t>(b))) return true;
    return false;
}
}  // namespace

bool InputState::Button(GamepadButton _b, int _pad) const {
    return AnyPad([&](int _p) -> const ButtonBits& { return m_pads[static_cast<std::size_t>(_p)].held; }, _b, _pad);
}
bool InputState::ButtonDown(GamepadButton _b, int _pad) const {
    return AnyPad([&](int _p) -> const ButtonBits& { return m_pads[static_cast<std::size_t>(_p)].down; }, _b, _pad);
}
bool InputState::ButtonUp(GamepadButton _b, int _pad) const {
    return AnyPad([&](int _p) -> const ButtonBits& { return m_pads[static_cast<std::size_t>(_p)].up; }, _b, _pad);
}

// Empty slots are left out, so an index here is not a slot number: with pads in slots 0 and 2 the
// second name belongs to slot 2.
std::vector<std::string> InputState::gamepadNames() const {
    std::vector<std::string> names;
    for (const Pad& p : m_pads)
        if (p.connected) names.push_back(p.name);
    return names;
}

// Length is counted in bytes, and bytes from 0x80 up pass, so UTF-8 names are accepted.
bool IsValidGamepadName(std::string_view _name) {
    if (_name.empty() || _name.size() > kMaxGamepadNameLength || _name.front() == ' ' || _name.back() == ' ') return false;
    for (const char c : _name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool IsValidInputEvent(const InputEvent& _e) {
    constexpr float kMaxCoordinate = 1e7f;
    // NaN and infinity fail, and so does a coordinate beyond 1e7 either way from zero.
    auto finitePos = [&] {
        return std::isfinite(_e.position.x) && std::isfinite(_e.position.y) && std::fabs(_e.position.x) <= kMaxCoordinate &&
               std::fabs(_e.position.y) <= kMaxCoordinate;
    };
    switch (_e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
        return _e.id >= 0 && _e.id < kMaxFingers && finitePos();
    case InputEventType::MouseMove:
        return finitePos();
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
        return _e.id >= 0 && _e.id < kMouseButtons && finitePos();
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        return _e.id > 0 && _e.id < static_cast<int>(KeyCode::Count);
    case InputEventType::PadDown:
    case InputEventType::PadUp:
        return _e.id >= 0 && _e.id < kMaxGamepads && _e.button >= 0 && _e.button < static_cast<int>(GamepadButton::Count);
    case InputEventType::PadConnected:
        return _e.id >= 0 && _e.id < kMaxGamepads && IsValidGamepadName(_e.name);
    case InputEventType::PadDisconnected:
        return _e.id >= 0 && _e.id < kMaxGamepads;
    case InputEventType::FocusLost:
        return true;
    }
    // Reached by a type value that is not in the enum.
    return false;
}

}  // namespace engine
