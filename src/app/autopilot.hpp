#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace ozla {

/// What the autopilot does: which buttons it presses on which screens, and how it plays stages.
struct AutopilotPlan {
    enum class Input { Touch, Keys };
    struct Rule {
        std::string scene;  // glob over the loaded scenes' names ('*' any run of characters)
        std::string press;  // glob over UI element paths (as `--dump-ui` writes them)
        bool last = false;  // among several matches, press the last one (else the first)
        int times = -1;     // presses left; -1: no limit
        std::string after;    // only once this scene has been seen
        std::string unless;   // never once this scene has been seen
        std::string without;  // skip a match with an active child of this name (a passed stage's feather)
        bool cycle = false;   // press the matches in turn instead of always the same one
        bool progress = true; // false: a press that only looks around (a tab, a scroll) does not hold off a stall
        bool alternate = false;  // never twice in a row
        std::optional<std::pair<float, float>> drag;  // drag from the centre by this many pixels instead of a tap
        int turn = 0;
    };
    Input input = Input::Touch;
    std::string solutions = "scenes/solutions";  // folder of the stored stage solutions, inside the assets
    std::vector<std::string> routes{"feather", "exit"};  // solution kinds tried in order for each stage
    int settleFrames = 30;     // a button must stay pressable this long before it is pressed
    int stallFrames = 3600;    // nothing pressed, played or loaded for this long: the run has stalled
    std::string endScene;      // the run is over once this scene is loaded ...
    std::string endAfter;      // ... after this one has been seen (empty: at once)
    std::vector<Rule> rules;

    /// Reads a plan; nullopt with the reason in `_error` on a bad document.
    static std::optional<AutopilotPlan> Parse(const nlohmann::json& _doc, std::string& _error);
};

/// Plays the game as a player would, from a plan: it waits for a button to settle and presses it (a tap in the
/// touch flavour; arrow keys to select it and Return with keys only), and when a stage with a stored solution is
/// loaded it plays that solution (as touches, or turned into the jump and climb keys). Lets one headless run go
/// from the main menu through every stage and screen; the playthrough test checks where it ends.
class Autopilot {
public:
    explicit Autopilot(AutopilotPlan _plan) : m_plan(std::move(_plan)) {}

    /// Called after every frame: decides the input of the next frames.
    void AfterFrame(engine::Engine& _engine, int _frame);
    /// False, with the reason, when the run ended without reaching the plan's end (stalled or cut short).
    bool Finish(std::string& _why) const;

    int stagesPlayed() const { return m_stagesPlayed; }

private:
    struct Pending {
        int frame;
        std::function<void(engine::InputSystem&)> apply;
    };
    void HoldTheDeviceForTheScreen();
    bool StartStage(engine::Engine& _engine, const std::string& _scene, int _frame, int _shift);
    bool PressSomething(engine::Engine& _engine, int _frame);
    void Drag(engine::InputSystem& _input, const nlohmann::ordered_json& _element, std::pair<float, float> _by, int _frame);
    void Press(engine::InputSystem& _input, const nlohmann::ordered_json& _element, const nlohmann::ordered_json& _ui, int _frame);
    void Schedule(int _frame, std::function<void(engine::InputSystem&)> _apply) { m_pending.push_back({_frame, std::move(_apply)}); }

    AutopilotPlan m_plan;
    std::set<std::string> m_loaded;
    std::set<int> m_handles;     // scene loads already looked at (a retry reloads under a new handle)
    std::string m_pendingStage;  // a stage waiting for her controls before its solution starts
    int m_pendingSince = 0;
    std::optional<float> m_lastHeroineX;  // her x on the last frame, to see her first step
    std::set<std::string> m_seen;
    std::vector<Pending> m_pending;
    std::string m_candidate;  // the element waiting to settle
    int m_candidateSince = 0;
    int m_lastProgress = 0;
    int m_busyUntil = 0;
    int m_stagesPlayed = 0;
    int m_finger = 20;
    const AutopilotPlan::Rule* m_lastRule = nullptr;
    bool m_done = false;
    std::string m_stall;
};

}  // namespace ozla
