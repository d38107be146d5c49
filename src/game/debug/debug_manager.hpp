#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/effects/sequences/seq_state_machine.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// The on-screen log and the developer switches: held-finger combinations turn the log label (and the stage
/// labels) on and off; the engine's log feeds the label, which keeps its last lines only. Shared, persistent.
class DebugManager : public engine::Behaviour {
public:
    /// Lines the label keeps.
    static constexpr std::size_t kMaxLines = 200;
    /// Lines written before any manager existed.
    static std::string m_InitText;
    /// Tag of the lines written to the device log.
    static constexpr const char* TAG = "Ozla";
    static DebugManager* sharedInstance;

    /// Loads world 0, stage 0 on the first frame.
    bool m_AutoStart = true;
    /// The on-screen log; debug is on while it is enabled.
    engine::Ref<engine::Text> m_DebugText;
    bool m_ClearActive = true;
    bool m_LoadFondo = false;
    int m_FondoSceneBuildIndex = 1;
    std::vector<int> m_ActiveCombination;
    std::vector<int> m_DeactiveCombination;
    SeqStateMachine<int> m_ActivationCombinationSequence;
    SeqStateMachine<int> m_DeactivationCombinationSequence;
    /// One shot: raises the scene flow's photo-unlock flag.
    bool m_TriggerPhotoUnlockTrue = false;

    /// Appends a line to the shared manager's log, or keeps it for the first manager.
    static void SetText(const std::string& _Text, bool _AndroidLogIDone = false);
    void SetTextNoS(const std::string& _Text);
    void ClearText();
    /// Writes an information line to the device log (the engine log here); answers 1 when written.
    static int AndroidLogI(const std::string& _Msg);
    static int AndroidLogI(const std::string& _Tag, const std::string& _Msg);

    void ActiveDebug();
    void DeactiveDebug();
    void UpdateFondo();
    /// Logs whether the phone's asset paths exist.
    void Test();
    /// The held-finger report (0 when the last finger lifts).
    void OnFingers(int _count);
    bool debugOn() const;
    /// The label's lines, oldest first.
    const std::deque<std::string>& lines() const { return m_lines; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Append(const std::string& _Text);
    void TakePendingLog();
    void RefreshLabel();
    std::deque<std::string> m_lines;
    bool m_dirty = false;
    int m_loadedListener = -1;
    int m_fondoListener = -1;
    int m_sink = -1;
    // The engine log may be written off the main thread (the audio mixer): its lines wait here for Update.
    std::mutex m_pendingMutex;
    std::vector<std::string> m_pending;
};

}  // namespace ozla
