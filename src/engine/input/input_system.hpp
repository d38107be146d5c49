#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/replay.hpp"

union SDL_Event;

namespace engine {

class SdlInputTranslator;

/// How the input system meets the device.
struct InputSettings {
    /// Take SDL's events from the event pump, open game controllers and read the device language at start-up.
    /// Off for pure-logic runs and tests that drive everything by injection.
    bool useDevices = true;
};

/// The input service behind `Input`: gathers device events from the event pump, injected events and replay
/// events into one queue, and turns them into the frame's input state when the frame begins (phase 1).
/// Add one to the engine; `Input` finds it with Engine::GetSystem<InputSystem>().
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(InputSettings _settings = {});
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Applies everything queued since the last frame began; replay events of this frame are queued first.
    void OnFrameBegin() override;
    /// Input runs before every other system of the frame.
    int Order() const override { return -1000; }

    /// The current frame's input.
    const InputState& state() const { return m_state; }

    // ---- Injection: the same queue as device events, applied when the next frame begins ----
    /// Queues a finger action at `_position` (pixels, y up). Finger ids outside 0..kMaxFingers-1 are logged and dropped.
    void InjectTouch(int _fingerId, TouchAction _action, glm::vec2 _position);
    /// Queues a mouse move to `_position` (pixels, y up).
    void InjectMouseMove(glm::vec2 _position);
    /// Queues a press or release of mouse button `_button` (0 left, 1 right, 2 middle) at `_position`; the left
    /// button also presses and lifts finger 0.
    void InjectMouseButton(int _button, bool _down, glm::vec2 _position);
    /// Queues a key press or release.
    void InjectKey(KeyCode _key, bool _down);
    /// Queues a button press or release of the pad in slot `_pad`.
    void InjectGamepadButton(GamepadButton _button, bool _down, int _pad = 0);
    /// Queues a pad connection; `_name` is what GetJoystickNames answers for it.
    void InjectGamepadConnected(int _pad, const std::string& _name);
    /// Queues a pad disconnection; its held buttons are released.
    void InjectGamepadDisconnected(int _pad);
    /// Queues a loss of focus: touches are cancelled, keys and buttons released.
    void InjectFocusLost();
    /// Queues any event; invalid ones are logged and dropped. Answers whether it was queued.
    bool Inject(const InputEvent& _event);
    /// Feeds one SDL event (the event pump calls this; tests may too). Device input is ignored during playback.
    void HandleSdlEvent(const SDL_Event& _event);
    /// Events queued for the next frame.
    std::size_t queuedCount() const { return m_queue.size(); }
    /// Most events one frame may queue; beyond it events are dropped with a warning.
    static constexpr std::size_t kMaxQueued = 65536;

    // ---- Replays ----
    /// Starts writing every queued event to `_path`, stamped with frames counted from the next frame (frame 0).
    /// Start from rest (nothing held) for a faithful replay. False (logged) when the file cannot be opened.
    bool StartRecording(const std::string& _path);
    /// Writes the end mark and closes the file; nothing when not recording.
    void StopRecording();
    bool isRecording() const { return m_recording.is_open(); }
    /// Plays a replay file: its events are queued at their frames, counted from the next frame (frame 0). While
    /// it plays, device input is ignored. False (logged) when the file cannot be read or parsed. The engine runs in
    /// lockstep from then on (until StopPlayback), in a window too, so the replay meets the same game times.
    bool StartPlayback(const std::string& _path);
    /// Plays a replay held in memory.
    void StartPlayback(Replay _replay);
    /// Stops playing at once; does not count as finished.
    void StopPlayback();
    /// True from StartPlayback until the frame that applies the replay's last frame has begun.
    bool isPlaying() const { return m_playing; }
    /// True once a playback has run to its end (until the next StartPlayback).
    bool playbackFinished() const { return m_playbackFinished; }
    /// The playback frame the next frame will apply.
    std::uint32_t playbackFrame() const { return m_playFrame; }
    /// Whether a finger, mouse button, key or pad button was pressed on the device while the replay played (and
    /// so ignored); cleared by StartPlayback. Lets the game hand the input back to a player who wants it.
    bool devicePressedDuringPlayback() const { return m_devicePressDuringPlayback; }
    /// Queues the release of everything the current frame holds (fingers cancelled, keys and buttons let go)
    /// without reporting a loss of focus; for handing over after a replay stopped mid-press.
    void ReleaseHeld();

    // ---- Pointer over UI ----
    /// The UI toolkit answers whether a finger is over a UI element; an empty function removes the query.
    void SetPointerOverUiQuery(std::function<bool(int)> _query) { m_overUi = std::move(_query); }
    /// False when no query is set.
    bool IsPointerOverUi(int _fingerId) const { return m_overUi && m_overUi(_fingerId); }

    /// Whether the device has a touch screen (a real finger event also turns it on).
    bool touchSupported() const;
    /// Overrides the touch-screen answer (headless runs, tests).
    void SetTouchSupported(bool _supported) { m_touchSupported = _supported; }

    /// The device's preferred language as a lower-case two-letter code, from SDL's locale list; nullopt when unknown.
    static std::optional<std::string> PreferredLanguage();

private:
    void Queue(InputEvent _event);
    void RecordQueue();

    InputSettings m_settings;
    InputState m_state;
    std::vector<InputEvent> m_queue;
    bool m_queueOverflowReported = false;
    std::unique_ptr<SdlInputTranslator> m_translator;
    std::vector<InputEvent> m_translated;
    int m_pumpToken = 0;
    std::uint32_t m_sdlSubsystems = 0;
    std::optional<bool> m_touchSupported;
    std::function<bool(int)> m_overUi;

    std::ofstream m_recording;
    std::string m_recordingPath;
    std::uint32_t m_recordFrame = 0;

    Replay m_replay;
    std::size_t m_playIndex = 0;
    std::uint32_t m_playFrame = 0;
    bool m_playing = false;
    bool m_lockstepForPlayback = false;  // lockstep was switched on for the playback
    bool m_playbackFinished = false;
    bool m_devicePressDuringPlayback = false;
};

}  // namespace engine
