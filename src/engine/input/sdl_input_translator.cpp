/*
 * Each SDL event goes through one switch in Translate, which consults or updates the bookkeeping
 * in Impl and appends the resulting input events to the caller's list. Two tables back that
 * switch: tracked fingers, each holding a small id, and gamepad slots, each holding an opened
 * controller and the state of its left stick. Events for a finger or controller that is not in its
 * table are dropped, so a touch must go down, and a pad must be attached, before its later events
 * count. Losing focus or going to the background wipes the pointer and stick state but leaves
 * controllers open in their slots.
 */
#include "engine/input/sdl_input_translator.hpp"

#include <SDL.h>

#include <array>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/key_code.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {
// The stick counts as pushed past half way and as released below about a third, so it does not chatter.
constexpr int kStickPress = 16384;
// Between the two limits a direction keeps the state it had, so this value must stay below
// kStickPress.
constexpr int kStickRelease = 12000;

// Tries the key's symbol first, which follows the user's layout, and its physical place second.
// The range arithmetic needs KeyCode to number its letters, digits and function keys without gaps:
// SDLK_c lies 2 after SDLK_a and so becomes KeyCode::A + 2.
KeyCode MapKey(const SDL_Keysym& _k) {
    const SDL_Keycode s = _k.sym;
    if (s >= SDLK_a && s <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDLK_a));
    if (s >= SDLK_0 && s <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (s - SDLK_0));
    if (s >= SDLK_F1 && s <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDLK_F1));
    switch (s) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back key acts as escape
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    default: break;
    }
    // Layouts without Latin letters still reach letters and digits by the key's place.
    const SDL_Scancode c = _k.scancode;
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - SDL_SCANCODE_A));
    // SDL's scancodes run from 1 to 9 and put 0 after 9, so 0 cannot share this range. The key at
    // the place of 3 is 2 past SDL_SCANCODE_1 and becomes Alpha1 + 2.
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (c - SDL_SCANCODE_1));
    if (c == SDL_SCANCODE_0) return KeyCode::Alpha0;
    return KeyCode::None;
}

// Answers an int rather than a GamepadButton so that -1 can stand for a button with no code here,
// such as a stick click; Translate drops those.
int MapPadButton(Uint8 _b) {
    switch (_b) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DPadRight);
    default: return -1;
    }
}

// Makes a controller name fit for one line: control characters become spaces, then spaces at both
// ends go, so "\tPad\n" ends as "Pad". A null or blank name becomes "Gamepad". The length limit
// applies before trimming, so leading spaces use up part of it.
std::string CleanPadName(const char* _raw) {
    std::string name;
    for (const char* p = _raw ? _raw : ""; *p && name.size() < kMaxGamepadNameLength; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the "< 0x20" test,
        // which would blank out every non-ASCII letter.
        const auto u = static_cast<unsigned char>(*p);
        name += (u < 0x20 || u == 0x7f) ? ' ' : *p;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name.empty() ? std::string("Gamepad") : name;
}
}  // namespace

struct SdlInputTranslator::Impl {
    // An SDL finger is known by device and finger id together, as two touch devices may use the
    // same finger id.
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    // The index in `pads` is the slot number that events report. A free slot has a null controller
    // and instance -1.
    struct Pad {
        SDL_JoystickID instance = -1;
        SDL_GameController* controller = nullptr;
        std::array<bool, 4> stick{};  // up, down, left, right
    };

    // While false, Attach fills no slot, so button and axis events find no pad and are dropped
    // too.
    bool openControllers = false;
    bool sawFinger = false;
    // Reserves touch id 0 for the mouse while its left button is held; see FreeFingerId.
    bool mouseLeftDown = false;
    std::vector<Finger> fingers;
    std::array<Pad, kMaxGamepads> pads;

    // Gives the lowest id not in use, or -1 when all are taken. With ids 0 and 2 held the answer
    // is 1; with the left mouse button down the search starts at 1, because that button counts as
    // finger 0.
    int FreeFingerId() const {
        for (int id = mouseLeftDown ? 1 : 0; id < kMaxFingers; ++id) {
            bool used = false;
            for (const Finger& f : fingers) used = used || f.id == id;
            if (!used) return id;
        }
        return -1;
    }
    // The pointer leads into `fingers`, so adding or erasing a finger makes it invalid.
    Finger* FindFinger(SDL_TouchID _t, SDL_FingerID _f) {
        for (Finger& f : fingers)
            if (f.touch == _t && f.finger == _f) return &f;
        return nullptr;
    }
    // Free slots hold -1, so asking for instance -1 would find a free slot; Attach rules out
    // negative ids before it calls this.
    int SlotOf(SDL_JoystickID _instance) const {
        for (int s = 0; s < kMaxGamepads; ++s)
            if (pads[static_cast<std::size_t>(s)].instance == _instance) return s;
        return -1;
    }

    // SDL gives finger positions as fractions of the window with y down. On a 1000 by 500 screen,
    // (0.25, 0.2) becomes (250, 400).
    static glm::vec2 FingerPixels(float _x, float _y) {
        return {_x * static_cast<float>(Screen::width()), (1.f - _y) * static_cast<float>(Screen::height())};
    }
    // Scales first and flips y afterwards, since the flip uses the height in screen pixels. With
    // an 800 by 600 window on a 1600 by 1200 screen, (100, 50) becomes (200, 1100). If the window
    // is not found, the scale stays 1.
    static glm::vec2 WindowPixels(Uint32 _window, int _x, int _y) {
        float sx = 1.f, sy = 1.f;
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_Window* w = SDL_GetWindowFromID(_window)) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(w, &ww, &wh);
                // Window sizes are in points; the screen is in drawable pixels on high-density displays.
                if (ww > 0 && wh > 0) {
                    sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
                    sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
                }
            }
        }
        return {static_cast<float>(_x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(_y) * sy};
    }

    // Sends no lift or release events itself; the caller reports FocusLost in their place. A stick
    // still held over presses its direction again with its next axis event.
    void ForgetPointers() {
        fingers.clear();
        mouseLeftDown = false;
        for (Pad& p : pads) p.stick.fill(false);
    }

    // Takes a device index, which may shift as devices come and go, so the lasting instance id is
    // looked up at once and stored. The lowest free slot is used, which lets a new pad take the
    // place of one that left. The slot is filled only after the controller has opened, so a
    // failure leaves it free.
    void Attach(int _deviceIndex, std::vector<InputEvent>& _out) {
        if (!openControllers || !SDL_IsGameController(_deviceIndex)) return;
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(_deviceIndex);
        if (instance < 0 || SlotOf(instance) >= 0) return;  // already open: SDL announces pads present at start-up too
        int slot = -1;
        for (int s = 0; s < kMaxGamepads && slot < 0; ++s)
            if (!pads[static_cast<std::size_t>(s)].controller) slot = s;
        if (slot < 0) {
            Log::Warning("Input: more than " + std::to_string(kMaxGamepads) + " gamepads; ignoring the new one");
            return;
        }
        SDL_GameController* c = SDL_GameControllerOpen(_deviceIndex);
        if (!c) {
            Log::Warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
            return;
        }
        Pad& p = pads[static_cast<std::size_t>(slot)];
        p.instance = instance;
        p.controller = c;
        p.stick.fill(false);
        const std::string name = CleanPadName(SDL_GameControllerName(c));
        Log::Info("Input: gamepad " + std::to_string(slot) + " connected: " + name);
        _out.push_back(InputEvent{InputEventType::PadConnected, slot, 0, {}, name});
    }

    // Takes an instance id, unlike Attach. Directions still held get no release events of their
    // own; PadDisconnected is all that is sent.
    void Detach(SDL_JoystickID _instance, std::vector<InputEvent>& _out) {
        const int slot = SlotOf(_instance);
        if (slot < 0) return;
        Pad& p = pads[static_cast<std::size_t>(slot)];
        if (p.controller) SDL_GameControllerClose(p.controller);
        // Restores instance -1 and a null controller, the two marks by which SlotOf and Attach see
        // the slot as free.
        p = Pad{};
        Log::Info("Input: gamepad " + std::to_string(slot) + " disconnected");
        _out.push_back(InputEvent{InputEventType::PadDisconnected, slot, 0, {}, {}});
    }

    // Turns one axis into two opposite buttons. On the x axis 20000 presses right, 14000 then
    // changes nothing, and 11999 releases it.
    void Stick(int _slot, bool _vertical, int _value, std::vector<InputEvent>& _out) {
        Pad& p = pads[static_cast<std::size_t>(_slot)];
        // SDL's y axis grows downwards.
        const std::size_t neg = _vertical ? 0 : 2, pos = _vertical ? 1 : 3;
        const GamepadButton negButton = _vertical ? GamepadButton::LeftStickUp : GamepadButton::LeftStickLeft;
        const GamepadButton posButton = _vertical ? GamepadButton::LeftStickDown : GamepadButton::LeftStickRight;
        // Sends an event only when the state changes, as axis events keep coming while the stick
        // moves.
        auto set = [&](std::size_t _dir, GamepadButton _b, bool _on) {
            if (p.stick[_dir] == _on) return;
            p.stick[_dir] = _on;
            _out.push_back(InputEvent::Pad(_on, _slot, static_cast<int>(_b)));
        };
        // The four tests are independent, so a jump from -20000 to 20000 in one event both
        // releases the old direction and presses the new one.
        if (_value <= -kStickPress) set(neg, negButton, true);
        if (_value > -kStickRelease) set(neg, negButton, false);
        if (_value >= kStickPress) set(pos, posButton, true);
        if (_value < kStickRelease) set(pos, posButton, false);
    }
};

SdlInputTranslator::SdlInputTranslator(bool _openControllers) : m_impl(std::make_unique<Impl>()) {
    m_impl->openControllers = _openControllers;
}

// Stands here and not in the header because unique_ptr needs the complete Impl to delete it.
SdlInputTranslator::~SdlInputTranslator() {
    for (auto& p : m_impl->pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

bool SdlInputTranslator::sawFinger() const { return m_impl->sawFinger; }

void SdlInputTranslator::Translate(const SDL_Event& _e, std::vector<InputEvent>& _out) {
    Impl& m = *m_impl;
    switch (_e.type) {
    case SDL_FINGERDOWN: {
        if (_e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of a mouse click
        // Set before an id is sought, so a finger that finds all ids taken still counts as seen.
        m.sawFinger = true;
        if (m.FindFinger(_e.tfinger.touchId, _e.tfinger.fingerId)) return;
        const int id = m.FreeFingerId();
        // A finger too many is not stored, so its later moves and its lift are dropped as well.
        if (id < 0) return;
        m.fingers.push_back({_e.tfinger.touchId, _e.tfinger.fingerId, id});
        _out.push_back(InputEvent::Touch(InputEventType::TouchDown, id, Impl::FingerPixels(_e.tfinger.x, _e.tfinger.y)));
        return;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (_e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        Impl::Finger* f = m.FindFinger(_e.tfinger.touchId, _e.tfinger.fingerId);
        if (!f) return;
        // Copied out because the erase below invalidates `f`.
        const int id = f->id;
        const bool up = _e.type == SDL_FINGERUP;
        if (up) std::erase_if(m.fingers, [&](const Impl::Finger& _f) { return _f.id == id; });
        _out.push_back(InputEvent::Touch(up ? InputEventType::TouchUp : InputEventType::TouchMove, id,
                                         Impl::FingerPixels(_e.tfinger.x, _e.tfinger.y)));
        return;
    }
    case SDL_MOUSEMOTION:
        if (_e.motion.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger
        _out.push_back(InputEvent::Mouse(InputEventType::MouseMove, 0, Impl::WindowPixels(_e.motion.windowID, _e.motion.x, _e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (_e.button.which == SDL_TOUCH_MOUSEID) return;
        int button = -1;
        if (_e.button.button == SDL_BUTTON_LEFT) button = 0;
        if (_e.button.button == SDL_BUTTON_RIGHT) button = 1;
        if (_e.button.button == SDL_BUTTON_MIDDLE) button = 2;
        if (button < 0) return;
        const bool down = _e.type == SDL_MOUSEBUTTONDOWN;
        // Follows the left button only; it has to be cleared on release so that fingers can get id
        // 0 again.
        if (button == 0) m.mouseLeftDown = down;
        _out.push_back(InputEvent::Mouse(down ? InputEventType::MouseDown : InputEventType::MouseUp, button,
                                         Impl::WindowPixels(_e.button.windowID, _e.button.x, _e.button.y)));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (_e.key.repeat) return;  // held keys stay held; auto-repeat is for text entry
        const KeyCode k = MapKey(_e.key.keysym);
        if (k == KeyCode::None) return;
        _out.push_back(InputEvent::Key(_e.type == SDL_KEYDOWN, static_cast<int>(k)));
        return;
    }
    // SDL puts a device index in `which` when a controller is added but an instance id when it is
    // removed, so the two calls are not interchangeable.
    case SDL_CONTROLLERDEVICEADDED: m.Attach(_e.cdevice.which, _out); return;
    case SDL_CONTROLLERDEVICEREMOVED: m.Detach(_e.cdevice.which, _out); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = m.SlotOf(_e.cbutton.which);
        const int b = MapPadButton(_e.cbutton.button);
        // Passes over pads that hold no slot and buttons without a code.
        if (slot < 0 || b < 0) return;
        _out.push_back(InputEvent::Pad(_e.type == SDL_CONTROLLERBUTTONDOWN, slot, b));
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int slot = m.SlotOf(_e.caxis.which);
        if (slot < 0) return;
        // Only the left stick is used; the right stick and the triggers send nothing.
        if (_e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.Stick(slot, false, _e.caxis.value, _out);
        if (_e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.Stick(slot, true, _e.caxis.value, _out);
        return;
    }
    case SDL_WINDOWEVENT:
        if (_e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        [[fallthrough]];
    case SDL_APP_WILLENTERBACKGROUND:
        // The system takes the fingers; their lifts may never come, so start afresh.
        m.ForgetPointers();
        // Stands in for all the separate lifts. A finger that stays on the glass is unknown from
        // here on, and its moves are ignored until it goes down anew.
        _out.push_back(InputEvent{InputEventType::FocusLost, 0, 0, {}, {}});
        return;
    default: return;
    }
}

}  // namespace engine
