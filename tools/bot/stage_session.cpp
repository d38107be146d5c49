#include "stage_session.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/screen.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/template_library.hpp"
#include "engine/io/file_system.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/statistics.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/game_types.hpp"
#include "game/player/input_gate.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/exit_trigger.hpp"
#include "game/progress/game_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/recolectable_pluma.hpp"
#include "game/progress/scenes.hpp"

namespace ozla::bot {

namespace {

std::string MakeTempDir() {
    // A run's save files are thrown away with it: in memory (/dev/shm) their fsyncs cost nothing, on a busy
    // disk they are most of a short run's time. TMPDIR still wins when it is set.
    const char* base = std::getenv("TMPDIR");
    std::string root = base && *base ? base : "/tmp";
    if (!(base && *base) && access("/dev/shm", W_OK | X_OK) == 0) root = "/dev/shm";
    std::string pattern = root + "/ozla-bot-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

glm::vec2 Xy(const glm::vec3& _v) { return {_v.x, _v.y}; }

}  // namespace

StageSession::StageSession() = default;

StageSession::~StageSession() {
    m_engine.reset();
    RemoveDataFolders();
}

void StageSession::RemoveDataFolders() {
    std::error_code ec;
    for (const auto& d : m_ownedDirs) std::filesystem::remove_all(d, ec);
    m_ownedDirs.clear();
}

bool StageSession::Open(const SessionConfig& _config, std::string& _error) {
    return OpenEngine(_config, _error) && Enter(_config, _error);
}

bool StageSession::OpenEngine(const SessionConfig& _config, std::string& _error) {
    m_config = _config;
    if (!m_config.verbose) engine::Log::SetEcho(false);
    m_dataDir = MakeTempDir();
    if (m_dataDir.empty()) {
        _error = "cannot make a temporary data folder";
        return false;
    }
    m_ownedDirs.push_back(m_dataDir);

    // The same set-up as `ozla --headless`: lockstep frames, no devices, null audio sink and renderer.
    RegisterAllTypes();
    engine::EngineConfig config;
    config.headless = true;
    config.lockstep = true;
    config.assetPath = m_config.assetsDir;
    config.dataPath = m_dataDir;
    m_engine = std::make_unique<engine::Engine>(config);
    engine::Application::SetTouchUi(m_config.touchUi);
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(m_dataDir + "/statistics.jsonl"));
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    m_engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
    m_engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));

    if (m_config.world >= 0 && (!m_engine->scenes().LoadScene("ThingsToLoad") || !Scenes::sharedInstance)) {
        _error = "the scene \"ThingsToLoad\" with the world catalogue cannot be loaded";
        return false;
    }
    return true;
}

void StageSession::PreloadTemplates() {
    if (!m_engine) return;
    namespace fs = std::filesystem;
    const fs::path root = fs::path(m_engine->files().assetPath());
    std::error_code ec;
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(root / "templates", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") paths.push_back(it->path().lexically_relative(root).generic_string());
    // A prototype is inert (never awoken, in no scene), so loading one early changes nothing a run can see. Sprite
    // metadata (atlas JSON, image headers) is a cache that answers the same whether it was filled here or at a
    // sprite's first use: every atlas (the stage scenes draw from them too) and the prototypes' own sprites.
    std::error_code sec;
    for (fs::directory_iterator it(root / "sprites", sec), end; !sec && it != end; it.increment(sec))
        if (it->path().extension() == ".json") (void)engine::SpriteLibrary::Preload(it->path().lexically_relative(root).generic_string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths)
        if (const engine::Entity* proto = m_engine->templates().Get(p))
            for (const engine::SpriteRenderer* sr : proto->GetComponentsInChildren<engine::SpriteRenderer>(true)) (void)engine::SpriteLibrary::Resolve(sr->sprite());
}

bool StageSession::Enter(const SessionConfig& _config, std::string& _error) { return LoadStage(_config, _error) && StartReplay(_error); }

bool StageSession::LoadStage(const SessionConfig& _config, std::string& _error) {
    if (!m_engine || m_entered || (_config.world >= 0) != (m_config.world >= 0) || _config.assetsDir != m_config.assetsDir ||
        _config.touchUi != m_config.touchUi) {
        _error = "the session cannot enter this stage";
        return false;
    }
    m_entered = true;
    m_config = _config;
    if (m_config.world >= 0) {
        const WorldInfo* world = Scenes::sharedInstance ? Scenes::sharedInstance->GetWorld(m_config.world) : nullptr;
        if (!world || m_config.stage < 0 || m_config.stage >= world->totalScenes()) {
            _error = "there is no stage " + std::to_string(m_config.world) + " " + std::to_string(m_config.stage) + " in the catalogue";
            return false;
        }
        if (!Scenes::sharedInstance->LoadWorld(m_config.world, m_config.stage)) {
            _error = "stage " + std::to_string(m_config.world) + " " + std::to_string(m_config.stage) + " cannot be loaded";
            return false;
        }
    } else if (!m_engine->scenes().LoadScene(m_config.scene)) {
        _error = "scene '" + m_config.scene + "' cannot be loaded";
        return false;
    }
    FindStageObjects();
    if (m_config.touchUi) HoldTheDeviceForTheStage();
    return true;
}

void StageSession::HoldTheDeviceForTheStage() {
    // On a touch screen the player holds the phone the way the stage runs (upright for a vertical one), so the
    // orientation notice stays away, as it does for the solutions' own recordings.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const int longSide = std::max(w, h), shortSide = std::min(w, h);
    if (m_vertical) engine::Screen::SetSize(shortSide, longSide);
    else engine::Screen::SetSize(longSide, shortSide);
}

bool StageSession::StartReplay(std::string& _error) {
    if (m_config.replayFile.empty()) {
        // A run of injected actions after a lead that played a replay: no playback of its own, as from the start.
        if (m_frame > 0 && m_input->isPlaying()) m_input->StopPlayback();
        return true;
    }
    // Playback counts frames: before the first one it starts where `ozla --replay` starts it.
    if (m_frame == 0) {
        if (m_input->StartPlayback(m_config.replayFile)) return true;
        _error = "replay '" + m_config.replayFile + "' cannot be played";
        return false;
    }
    // After a lead, the rest of the same replay: its input before this frame must be what the lead played.
    const auto replay = engine::Replay::Load(m_config.replayFile);
    if (!replay) {
        _error = "replay '" + m_config.replayFile + "' cannot be played";
        return false;
    }
    const auto lead = static_cast<std::uint32_t>(m_frame);
    const auto& events = replay->events();
    const auto rest = std::find_if(events.begin(), events.end(), [&](const engine::ReplayEvent& _e) { return _e.frame >= lead; });
    if (!std::equal(events.begin(), rest, m_leadEvents.begin(), m_leadEvents.end())) {
        _error = "replay '" + m_config.replayFile + "' has other input than the lead before frame " + std::to_string(m_frame);
        return false;
    }
    const std::uint32_t frames = replay->frameCount();
    if (frames <= lead) {
        _error = "replay '" + m_config.replayFile + "' ends before frame " + std::to_string(m_frame);
        return false;
    }
    engine::Replay after;
    after.SetScreenSize(replay->screenWidth(), replay->screenHeight());
    for (auto e = rest; e != events.end(); ++e) after.Add(e->frame - lead, e->event);
    after.SetEndFrame(frames - lead);
    m_replayStart = m_frame;
    m_input->StartPlayback(std::move(after));
    return true;
}

void StageSession::PlayLead(const engine::Replay* _input, int _frames) {
    if (m_frame != 0) return;
    m_leadEvents.clear();
    if (_input) {
        for (const auto& e : _input->events())
            if (static_cast<std::int64_t>(e.frame) < _frames) m_leadEvents.push_back(e);
        m_input->StartPlayback(*_input);
    }
    while (!m_finished && m_frame < _frames) Step();
}

void StageSession::SetRun(const SessionConfig& _config) {
    // Only what the bot reads from a run: the stage stays the one loaded.
    m_config.goal = _config.goal;
    m_config.limits = _config.limits;
    m_config.replayFile = _config.replayFile;
}

bool StageSession::UseFreshDataFolder() {
    const std::string dir = MakeTempDir();
    if (dir.empty()) return false;
    // The folder inherited through the fork belongs to the parent run.
    m_ownedDirs = {dir};
    m_dataDir = dir;
    AutoSaveController::SharedInstance().SetDataFolder(dir);
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(dir + "/statistics.jsonl"));
    return true;
}

void StageSession::UseMemoryDataFolder() {
    static int serial = 0;
    const std::string dir = "/dev/shm/ozla-bot-memory-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    engine::FileSystem::KeepInMemory(dir);
    m_ownedDirs.clear();  // nothing of it is on disk; the inherited folders belong to the parent
    m_dataDir = dir;
    AutoSaveController::SharedInstance().SetDataFolder(dir);
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(dir + "/statistics.jsonl"));
}

void StageSession::Schedule(const Action& _action) {
    if (_action.frame < m_frame) return;
    // Kept as actions until their frame: which half of the screen a touch goes to is only known once the stage is up.
    const auto at = std::upper_bound(m_actionQueue.begin(), m_actionQueue.end(), _action,
                                     [](const Action& _a, const Action& _b) { return _a.frame < _b.frame; });
    m_actionQueue.insert(at, _action);
}

void StageSession::ExpandDueActions() {
    m_vertical = LevelProperties::isVerticalLevel;
    std::size_t n = 0;
    for (; n < m_actionQueue.size() && m_actionQueue[n].frame <= m_frame; ++n)
        for (const auto& e : ActionEvents(m_actionQueue[n], m_actions, m_vertical)) m_pending.push_back({static_cast<int>(e.frame), m_order++, e.event});
    if (n == 0) return;
    m_actions += static_cast<int>(n);
    m_actionQueue.erase(m_actionQueue.begin(), m_actionQueue.begin() + static_cast<std::ptrdiff_t>(n));
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const Pending& _a, const Pending& _b) {
        return _a.frame != _b.frame ? _a.frame < _b.frame : _a.order < _b.order;
    });
}

void StageSession::FindStageObjects() {
    m_exits.clear();
    for (ExitTrigger* e : m_engine->FindObjectsOfType<ExitTrigger>(true)) m_exits.emplace_back(e);
    if (!m_exits.empty()) {
        m_hasExit = true;
        m_exitPos = Xy(m_exits.front()->transform().position());
    }
    if (!m_featherTaken) {
        if (RecolectablePluma* f = m_engine->FindObjectOfType<RecolectablePluma>(true)) {
            m_hasFeather = true;
            m_featherPos = Xy(f->transform().position());
        }
    }
    m_vertical = LevelProperties::isVerticalLevel;
}

bool StageSession::ExitReached() const {
    for (const auto& e : m_exits)
        if (const ExitTrigger* x = e.get(); x && x->m_Count > 0) return true;
    if (m_config.world >= 0 && Scenes::sharedInstance) {
        const Stage* s = AutoSaveController::SharedInstance().GetStageById(m_config.world, m_config.stage);
        if (s && s->passed) return true;
    }
    return false;
}

void StageSession::Step() {
    if (m_finished) return;
    ExpandDueActions();
    std::size_t n = 0;
    while (n < m_pending.size() && m_pending[n].frame <= m_frame) m_input->Inject(m_pending[n++].event);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
    m_engine->Frame(1.0 / 60.0);
    ++m_frame;
    Probe();
}

void StageSession::Probe() {
    // The feather's flags, sampled before the exit clears the second one.
    if (LevelProperties::RecolectableFlag || LevelProperties::RecolectableFlag2) m_featherTaken = true;
    if (RecolectablePluma* f = RecolectablePluma::m_ActualPlume; f && f->m_FollowPlayer) m_featherTaken = true;

    if (m_exitFrame < 0 && ExitReached()) m_exitFrame = m_frame;
    Player* p = m_player.get();
    if (!p) {
        if (m_seenPlayer && m_exitFrame < 0) {
            // The stage was reloaded under her: a death.
            Finish(Outcome::Death);
            return;
        }
        p = m_engine->FindObjectOfType<Player>();
        if (p) {
            m_player = p;
            m_seenPlayer = true;
            // Her dying flag also covers the intro; the death list fires only for a real death.
            p->onDeadEvent().AddListener([dead = m_dead] { *dead = true; });
            FindStageObjects();
        }
    }
    m_probe = HeroineProbe{};
    if (p) {
        const auto& priv = p->m_PlayerPrivateProperties;
        m_probe.present = p->entity().activeInHierarchy();
        m_probe.position = Xy(p->transform().position());
        m_probe.active = p->isActive();
        m_probe.grounded = p->Grounded();
        m_probe.blocked = p->isBlocked();
        m_probe.canClimb = p->canSlideOrClimb();
        m_probe.doubleJumpLeft = !p->Grounded() && p->m_PlayerHabilities.m_DoubleJump && !p->DoubleJumpDone();
        m_probe.canDuck = p->Grounded() && p->m_PlayerHabilities.m_Duck && !priv.m_IsDucking;
        m_probe.dying = p->isDying();
    }
    if (m_keepTrace) m_trace.push_back(m_probe.position);
    if (p && m_probe.present && m_probe.active) m_view.Sample(m_frame, *p);
    if (m_probe.present) {
        const float toExit = m_hasExit ? glm::distance(m_probe.position, m_exitPos) : 0.f;
        for (std::size_t g = 0; g < 2; ++g) {
            Approach& a = m_track[g];
            const bool viaFeather = g == 1 && m_hasFeather && !m_featherTaken;
            a.score = viaFeather ? glm::distance(m_probe.position, m_featherPos) + glm::distance(m_featherPos, m_exitPos) : toExit;
            const glm::vec2 target = viaFeather ? m_featherPos : m_exitPos;
            a.bestDy = std::min(a.bestDy, std::abs(m_probe.position.y - target.y));
            if (a.score < a.bestScore - 1e-4f) {
                a.bestScore = a.score;
                a.bestFrame = m_frame;
            }
        }
    }
    if (m_exitFrame >= 0) {
        m_track[0].bestScore = 0.f;
        if (m_featherTaken) m_track[1].bestScore = 0.f;
        m_atExit = true;
        Finish(outcome());
        return;
    }
    if (*m_dead) {
        Finish(Outcome::Death);
        return;
    }
    // Ready also means the game takes her tap: a hint holding the controls at the start is not yet ready.
    if (m_readyFrame < 0 && m_probe.present && !m_probe.active && !m_probe.dying && m_probe.grounded && !InputGate::Held())
        m_readyFrame = m_frame;
    if (m_probe.active) {
        if (glm::distance(m_probe.position, m_anchor) > 0.05f) {
            m_anchor = m_probe.position;
            m_anchorFrame = m_frame;
        } else if (m_frame - m_anchorFrame >= m_config.limits.stallFrames) {
            Finish(Outcome::Stall);
            return;
        }
    } else {
        m_anchor = m_probe.position;
        m_anchorFrame = m_frame;
        if (m_frame >= m_config.limits.idleFrames && m_pending.empty() && m_actionQueue.empty() && !(m_input && m_input->isPlaying())) {
            Finish(Outcome::Timeout);
            return;
        }
    }
    if (m_frame >= m_config.limits.maxFrames) {
        Finish(Outcome::Timeout);
        return;
    }
    if (!m_config.replayFile.empty() && m_input && m_input->playbackFinished() &&
        m_frame >= m_replayStart + static_cast<int>(m_input->playbackFrame()) + m_config.limits.afterPlaybackFrames)
        Finish(Outcome::Timeout);
}

void StageSession::Finish(Outcome _outcome) {
    m_view.Finish(_outcome == Outcome::Death);
    m_finished = true;
    m_outcome = _outcome;
}

void StageSession::RunToEnd() {
    while (!m_finished) Step();
}

}  // namespace ozla::bot
