/*
 * Collects input from SDL, from injection calls and from replays into one queue and hands it to
 * the frame state when a frame begins. SDL events go through the translator in HandleSdlEvent,
 * then Inject checks them and Queue stores them. OnFrameBegin adds the replay events that are due,
 * records the queue if a recording runs, and passes it to m_state. While a replay plays, device
 * input is dropped and just its presses are noted. Recording comes after these sources, so it
 * captures the queue the state receives.
 */
#include "engine/input/input_system.hpp"

#include <SDL.h>

#include <cctype>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/sdl_input_translator.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

InputSystem::InputSystem(InputSettings _settings) : m_settings(_settings) {
    m_queue.reserve(256);
    if (!m_settings.useDevices) {
        m_translator = std::make_unique<SdlInputTranslator>(false);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        m_sdlSubsystems |= SDL_INIT_EVENTS;
    else
        Log::Warning(std::string("Input: SDL events unavailable: ") + SDL_GetError());
    const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (pads)
        m_sdlSubsystems |= SDL_INIT_GAMECONTROLLER;
    else
        Log::Warning(std::string("Input: gamepads unavailable: ") + SDL_GetError());
    m_translator = std::make_unique<SdlInputTranslator>(pads);
    // The handler captures this and uses the translator, so it is added after the translator
    // exists and removed before it goes.
    m_pumpToken = EventPump::AddHandler([this](const SDL_Event& _e) { HandleSdlEvent(_e); });
    if (pads) {
        // Pads attached before we started may have been announced to nobody; SlotOf keeps this from doubling up.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_Event added{};
            added.type = SDL_CONTROLLERDEVICEADDED;
            // For this event type SDL puts a device index here, not an instance id.
            added.cdevice.which = i;
            HandleSdlEvent(added);
        }
    }
    if (const auto lang = PreferredLanguage()) Application::SetSystemLanguage(*lang);
}

// Recording ends first so its closing line is written, and the handler goes before the translator
// it calls into.
InputSystem::~InputSystem() {
    StopRecording();
    if (m_pumpToken) EventPump::RemoveHandler(m_pumpToken);
    m_translator.reset();  // closes the pads before their subsystem goes
    if (m_sdlSubsystems) SDL_QuitSubSystem(m_sdlSubsystems);
}

// Does not validate; Inject does that. When full it drops the newest event and warns once until
// OnFrameBegin resets the flag.
void InputSystem::Queue(InputEvent _event) {
    if (m_queue.size() >= kMaxQueued) {
        if (!m_queueOverflowReported) Log::Warning("Input: more than " + std::to_string(kMaxQueued) + " events in one frame; dropping the rest");
        m_queueOverflowReported = true;
        return;
    }
    m_queue.push_back(std::move(_event));
}

// The checked way in for devices, injection calls and replays. True means the event was valid; a
// full queue may still drop it.
bool InputSystem::Inject(const InputEvent& _event) {
    if (!IsValidInputEvent(_event)) {
        Log::Warning("Input: invalid event dropped (" + Replay::FormatLine(0, _event).substr(2) + ")");
        return false;
    }
    Queue(_event);
    return true;
}

void InputSystem::InjectTouch(int _fingerId, TouchAction _action, glm::vec2 _position) {
    InputEventType type = InputEventType::TouchDown;
    switch (_action) {
    case TouchAction::Down: type = InputEventType::TouchDown; break;
    case TouchAction::Move: type = InputEventType::TouchMove; break;
    case TouchAction::Up: type = InputEventType::TouchUp; break;
    case TouchAction::Cancel: type = InputEventType::TouchCancel; break;
    }
    Inject(InputEvent::Touch(type, _fingerId, _position));
}

void InputSystem::InjectMouseMove(glm::vec2 _position) { Inject(InputEvent::Mouse(InputEventType::MouseMove, 0, _position)); }

void InputSystem::InjectMouseButton(int _button, bool _down, glm::vec2 _position) {
    Inject(InputEvent::Mouse(_down ? InputEventType::MouseDown : InputEventType::MouseUp, _button, _position));
}

void InputSystem::InjectKey(KeyCode _key, bool _down) { Inject(InputEvent::Key(_down, static_cast<int>(_key))); }

void InputSystem::InjectGamepadButton(GamepadButton _button, bool _down, int _pad) {
    Inject(InputEvent::Pad(_down, _pad, static_cast<int>(_button)));
}

void InputSystem::InjectGamepadConnected(int _pad, const std::string& _name) {
    Inject(InputEvent{InputEventType::PadConnected, _pad, 0, {}, _name});
}

void InputSystem::InjectGamepadDisconnected(int _pad) { Inject(InputEvent{InputEventType::PadDisconnected, _pad, 0, {}, {}}); }

void InputSystem::InjectFocusLost() { Inject(InputEvent{InputEventType::FocusLost, 0, 0, {}, {}}); }

void InputSystem::HandleSdlEvent(const SDL_Event& _event) {
    m_translated.clear();
    m_translator->Translate(_event, m_translated);
    if (m_playing) {
        // A replay owns the input while it plays; a press is only noted, for whoever may stop it.
        for (const InputEvent& e : m_translated)
            if (e.type == InputEventType::TouchDown || e.type == InputEventType::MouseDown || e.type == InputEventType::KeyDown ||
                e.type == InputEventType::PadDown)
                m_devicePressDuringPlayback = true;
        return;
    }
    for (InputEvent& e : m_translated) Inject(e);
}

// A set m_touchSupported wins, then a finger already seen, then what SDL reports, which is asked
// only once its video subsystem runs.
bool InputSystem::touchSupported() const {
    if (m_touchSupported) return *m_touchSupported;
    if (m_translator && m_translator->sawFinger()) return true;
    return m_settings.useDevices && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}

void InputSystem::OnFrameBegin() {
    if (m_playing) {
        float sx = 1.f, sy = 1.f;
        // The size check avoids a division by zero. A replay made 1000 pixels wide and played at
        // 500 gets sx 0.5, so x 200 lands at 100.
        if (m_replay.screenWidth() > 0 && m_replay.screenHeight() > 0) {
            // Positions are pixels; a replay made on another screen size lands on the same relative spots.
            sx = static_cast<float>(Screen::width()) / static_cast<float>(m_replay.screenWidth());
            sy = static_cast<float>(Screen::height()) / static_cast<float>(m_replay.screenHeight());
        }
        const auto& events = m_replay.events();
        // Relies on events sorted by frame, as it stops at the first later one.
        while (m_playIndex < events.size() && events[m_playIndex].frame <= m_playFrame) {
            InputEvent e = events[m_playIndex++].event;
            e.position.x *= sx;
            e.position.y *= sy;
            Inject(e);
        }
        ++m_playFrame;
        // With 3 frames, the calls play frames 0, 1 and 2, and the third call ends playback; its
        // events are already queued and still reach the state below.
        if (m_playFrame >= m_replay.frameCount()) {
            m_playing = false;
            m_playbackFinished = true;
            Log::Info("Input: replay finished after " + std::to_string(m_playFrame) + " frames");
        }
    }
    // Stores the raw queue before Advance, so events the state holds over are written with the
    // frame they arrived in and are held over again on replay.
    if (isRecording()) RecordQueue();
    m_state.Advance(m_queue, Time::unscaledTime());
    m_queue.clear();
    m_queueOverflowReported = false;
}

void InputSystem::RecordQueue() {
    for (const InputEvent& e : m_queue) m_recording << Replay::FormatLine(m_recordFrame, e) << '\n';
    // Flushed after frames with events, so a crash loses little of the recording.
    if (!m_queue.empty()) m_recording.flush();
    ++m_recordFrame;
    if (!m_recording) {
        Log::Error("Input: writing the replay " + m_recordingPath + " failed; recording stopped");
        m_recording.close();
    }
}

bool InputSystem::StartRecording(const std::string& _path) {
    StopRecording();
    m_recording.open(_path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_recording) {
        Log::Error("Input: cannot open " + _path + " to record a replay");
        // A fresh stream drops the error state of the failed open.
        m_recording = std::ofstream();
        return false;
    }
    m_recordingPath = _path;
    m_recordFrame = 0;
    m_recording << Replay::HeaderLine() << '\n' << "screen " << Screen::width() << ' ' << Screen::height() << '\n';
    m_recording.flush();
    Log::Info("Input: recording a replay to " + _path);
    return true;
}

void InputSystem::StopRecording() {
    if (!m_recording.is_open()) return;
    // The count gives the length: after frames 0 to 2 this writes "3 end", so quiet frames at the
    // end are kept.
    m_recording << m_recordFrame << " end\n";
    m_recording.close();
    if (m_recording.fail()) Log::Error("Input: finishing the replay " + m_recordingPath + " failed");
    Log::Info("Input: recorded " + std::to_string(m_recordFrame) + " frames to " + m_recordingPath);
}

bool InputSystem::StartPlayback(const std::string& _path) {
    auto replay = Replay::Load(_path);
    if (!replay) return false;
    StartPlayback(std::move(*replay));
    return true;
}

void InputSystem::StartPlayback(Replay _replay) {
    m_replay = std::move(_replay);
    m_playIndex = 0;
    m_playFrame = 0;
    // An empty replay counts as finished at once.
    m_playing = m_replay.frameCount() > 0;
    m_playbackFinished = !m_playing;
    m_devicePressDuringPlayback = false;
    // Events are stamped in frames: a windowed run whose time followed the clock would put them at other game
    // times. The run stays in lockstep after the last event, so what follows it repeats too.
    if (Engine* e = Engine::Current(); e && m_playing && !e->config().lockstep) {
        // Remembers that lockstep was switched on here, so StopPlayback does not end one the run
        // was configured with.
        m_lockstepForPlayback = true;
        e->SetLockstep(true);
    }
}

// Leaves m_playbackFinished alone, so a replay cut short is not reported as finished. Controls it
// left pressed stay so until releases arrive, as from ReleaseHeld.
void InputSystem::StopPlayback() {
    if (Engine* e = Engine::Current(); e && m_lockstepForPlayback) e->SetLockstep(false);
    m_lockstepForPlayback = false;
    m_playing = false;
    m_replay = Replay();
    m_playIndex = 0;
}

// Queues releases instead of clearing the state, so the next frame can show up edges. Touches go
// before mouse buttons so that a mouse-driven finger 0 is cancelled, not lifted. The values come
// from the state and are in range, so Queue is used directly.
void InputSystem::ReleaseHeld() {
    for (const Touch& t : m_state.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            Queue(InputEvent::Touch(InputEventType::TouchCancel, t.fingerId, t.position));
    for (int b = 0; b < kMouseButtons; ++b)
        if (m_state.MouseButton(b)) Queue(InputEvent::Mouse(InputEventType::MouseUp, b, m_state.mousePosition()));
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
        if (m_state.Key(static_cast<KeyCode>(k))) Queue(InputEvent::Key(false, k));
    for (int p = 0; p < kMaxGamepads; ++p)
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            if (m_state.Button(static_cast<GamepadButton>(b), p)) Queue(InputEvent::Pad(false, p, b));
}

std::optional<std::string> InputSystem::PreferredLanguage() {
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return std::nullopt;
    std::optional<std::string> code;
    // SDL ends the list with an entry whose language is null. The first entry starting with two
    // letters wins: "DE" gives "de".
    for (const SDL_Locale* l = list; l->language && !code; ++l) {
        const std::string lang = l->language;
        if (lang.size() >= 2 && std::isalpha(static_cast<unsigned char>(lang[0])) && std::isalpha(static_cast<unsigned char>(lang[1]))) {
            code = std::string{static_cast<char>(std::tolower(static_cast<unsigned char>(lang[0]))),
                               static_cast<char>(std::tolower(static_cast<unsigned char>(lang[1])))};
        }
    }
    // The caller owns the list SDL returned; code holds its own copy by now.
    SDL_free(list);
    return code;
}

}  // namespace engine
