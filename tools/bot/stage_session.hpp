#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "bot_types.hpp"
#include "view_watch.hpp"
#include "engine/input/replay.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace ozla {
class ExitTrigger;
class Player;
class RecolectablePluma;
}  // namespace ozla

namespace ozla::bot {

/// When a run is given up.
struct RunLimits {
    int maxFrames = 3600;     // 60 s
    int stallFrames = 150;    // she has not moved 5 cm in this many frames since she started running
    int idleFrames = 900;     // she was never started
    int afterPlaybackFrames = 240;  // a replay's input is over and she has this long to arrive
};

/// Which stage a session plays and how.
struct SessionConfig {
    std::string assetsDir;  // empty: the engine's default
    /// A catalogue stage (through the scene flow, as `ozla --stage W S`), or, with world < 0, a scene by name.
    int world = -1;
    int stage = -1;
    std::string scene;
    Goal goal = Goal::Exit;
    RunLimits limits;
    /// A replay file to play from the first frame, as `ozla --replay` does; empty for injected actions.
    std::string replayFile;
    bool verbose = false;
    /// The screens' flavour, as `ozla --touch` (true) or `--standalone` (false) sets it.
    bool touchUi = false;
};

/// What the heroine was doing at the end of the last frame.
struct HeroineProbe {
    bool present = false;
    glm::vec2 position{0.f};
    bool active = false;
    bool grounded = false;
    bool blocked = false;
    bool canClimb = false;
    bool doubleJumpLeft = false;
    bool canDuck = false;
    bool dying = false;
};

/// One headless lockstep run of a stage, set up exactly as the game's `--headless --stage` run is (same services,
/// same scene flow, replay started before the first scene), with actions injected through the input system.
/// One session per process: the engine allows one engine at a time and the game keeps static state, so the bot
/// runs every session in a process of its own (see isolated_run.hpp).
class StageSession {
public:
    StageSession();
    ~StageSession();
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    /// Creates the engine and loads the stage; false with `_error` when it cannot.
    bool Open(const SessionConfig& _config, std::string& _error);
    /// The first half of Open: the engine with its services and, for a catalogue stage, "ThingsToLoad" — what
    /// every run of the same assets does alike before its stage, so runs can be forked from here.
    bool OpenEngine(const SessionConfig& _config, std::string& _error);
    /// Parses every template of the asset folder into the engine's library (and resolves their sprites), so
    /// processes forked from here build their stages (the stage GUI included) from the parsed prototypes
    /// instead of their JSON.
    void PreloadTemplates();
    /// The second half of Open, once per session: LoadStage, then StartReplay.
    bool Enter(const SessionConfig& _config, std::string& _error);
    /// Loads the config's stage or scene (of the same kind and assets as OpenEngine's); no frame runs.
    bool LoadStage(const SessionConfig& _config, std::string& _error);
    /// Starts the config's replay, if it has one. Before the first frame it starts as `ozla --replay` starts it;
    /// after a lead (see PlayLead) it goes on where the lead stands, as if it had played those frames itself:
    /// which fails when its input in them is not the lead's.
    bool StartReplay(std::string& _error);
    /// Before the first frame: plays up to `_frames` frames (fewer if the run ends) with `_input` played from the
    /// first frame as a replay (none: no input): the part several runs of the stage have alike, whatever their
    /// goals, so they can be forked after it.
    void PlayLead(const engine::Replay* _input, int _frames);
    /// Before the first frame: plays the loaded stage as `_config` says (goal, limits, replay), so runs of
    /// one stage can be forked from one load.
    void SetRun(const SessionConfig& _config);
    /// Queues an action (one whose frame has already run is dropped); its touch events are made in its frame.
    void Schedule(const Action& _action);
    /// Runs one frame (injecting the events due in it) and updates the probe and the outcome.
    void Step();
    /// Runs until the outcome is decided.
    void RunToEnd();

    /// Gives this process a data folder of its own (after a fork, so two runs never write one save file).
    bool UseFreshDataFolder();
    /// The same with the folder kept in memory (engine::FileSystem::KeepInMemory), for a run whose files nobody
    /// reads: the game finds the same empty folder and writes the same files, and none reaches the disk.
    void UseMemoryDataFolder();
    /// Removes the data folders this process made (before leaving with _exit, which runs no destructor).
    void RemoveDataFolders();

    bool finished() const { return m_finished; }
    /// At the exit it depends on the goal (and the feather), so a run played once answers for either goal.
    Outcome outcome() const {
        if (!m_atExit) return m_outcome;
        return m_config.goal == Goal::Exit || m_featherTaken ? Outcome::Goal : Outcome::Exit;
    }
    /// Frames run so far; the next Step runs frame `frame()`.
    int frame() const { return m_frame; }
    const HeroineProbe& probe() const { return m_probe; }
    /// Distance left to the goal (through the feather while it is still to be taken); lower is better.
    float score() const { return m_track[GoalIndex()].score; }
    float bestScore() const { return m_track[GoalIndex()].bestScore; }
    /// Closest she came to the height of her current target (the feather while it is to be taken, else the exit).
    float bestHeightGap() const { return m_track[GoalIndex()].bestDy; }
    int bestFrame() const { return m_track[GoalIndex()].bestFrame; }
    /// Frame in which the exit was reached; -1 before.
    int exitFrame() const { return m_exitFrame; }
    /// First frame after which she was standing ready for her first tap; -1 before.
    int readyFrame() const { return m_readyFrame; }
    bool featherTaken() const { return m_featherTaken; }
    bool stageHasFeather() const { return m_hasFeather; }
    /// Whether the stage is played upright (the input layer then splits the screen the other way).
    bool vertical() const { return m_vertical; }
    /// Records her position after every frame (for the repeatability test).
    void KeepTrace(bool _keep) { m_keepTrace = _keep; }
    const std::vector<glm::vec2>& trace() const { return m_trace; }
    /// Frames her body spent outside the camera's view while she ran (a fall to her death left out).
    const ViewWatch& viewWatch() const { return m_view; }

private:
    void ExpandDueActions();
    void Probe();
    void FindStageObjects();
    void HoldTheDeviceForTheStage();
    bool ExitReached() const;
    void Finish(Outcome _outcome);
    std::size_t GoalIndex() const { return m_config.goal == Goal::Feather ? 1 : 0; }

    SessionConfig m_config;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
    std::string m_dataDir;
    std::vector<std::string> m_ownedDirs;
    bool m_vertical = false;
    bool m_entered = false;

    struct Pending {
        int frame;
        int order;
        engine::InputEvent event;
    };
    std::vector<Pending> m_pending;
    std::vector<Action> m_actionQueue;  // by frame; turned into touch events in their frame
    int m_order = 0;
    int m_actions = 0;

    int m_frame = 0;
    bool m_finished = false;
    Outcome m_outcome = Outcome::Timeout;
    bool m_atExit = false;  // finished at the exit
    std::vector<engine::ReplayEvent> m_leadEvents;  // the input a lead played
    HeroineProbe m_probe;
    engine::Ref<Player> m_player;
    bool m_seenPlayer = false;
    std::shared_ptr<bool> m_dead = std::make_shared<bool>(false);
    std::vector<engine::Ref<ExitTrigger>> m_exits;
    glm::vec2 m_exitPos{0.f};
    bool m_hasExit = false;
    glm::vec2 m_featherPos{0.f};
    bool m_hasFeather = false;
    bool m_featherTaken = false;
    int m_exitFrame = -1;
    int m_readyFrame = -1;
    // How close she came, for each goal (exit, feather): a lead played before the goal is known serves both.
    struct Approach {
        float score = 1e9f;
        float bestScore = 1e9f;
        float bestDy = 1e9f;
        int bestFrame = 0;
    };
    Approach m_track[2];
    int m_replayStart = 0;  // frame at which the replay was started
    // Headway: where she was when the stall clock last restarted.
    glm::vec2 m_anchor{0.f};
    int m_anchorFrame = 0;
    bool m_keepTrace = false;
    std::vector<glm::vec2> m_trace;
    ViewWatch m_view;
};

}  // namespace ozla::bot
