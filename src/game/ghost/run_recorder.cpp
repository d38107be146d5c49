#include "game/ghost/run_recorder.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/show_me.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/ghost/ghost_runner.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

namespace {

engine::Ref<RunRecorder>& CurrentRef() {
    static engine::Ref<RunRecorder> r;
    return r;
}

LastRunTime& Last() {
    static LastRunTime l;
    return l;
}

// Enough for three minutes of a run without growing in play.
constexpr std::size_t kReservedSteps = 60 * 180;

}  // namespace

void RunRecorder::Begin(Player& _player) {
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes || ShowMe::Playing()) return;
    const auto [world, stage] = scenes->ActualLevel();
    if (world < 0 || stage < 0) return;
    if (RunRecorder* old = CurrentRef().get()) engine::Destroy(old);
    auto* r = _player.entity().AddComponent<RunRecorder>();
    r->m_player = &_player;
    r->m_track.m_World = world;
    r->m_track.m_Stage = stage;
    r->m_track.m_Samples.reserve(kReservedSteps);
    r->m_track.m_Inputs.reserve(256);
    r->m_sprites.reserve(64);
    r->m_track.m_Sprites.reserve(64);
    r->m_startStep = engine::Time::fixedStepCount();
    r->Sample();
    CurrentRef() = r;
    if (GameSettings::Current().assist().m_BestRunGhost) GhostRunner::Spawn(_player, world, stage);
}

RunRecorder* RunRecorder::Current() { return CurrentRef().get(); }

const LastRunTime& RunRecorder::LastRun() { return Last(); }

void RunRecorder::ExitReached() {
    RunRecorder* r = Current();
    if (!r || r->m_done) return;
    r->Sample();
    r->m_done = true;
    RunTrack& t = r->m_track;
    t.m_Steps = static_cast<std::uint32_t>(engine::Time::fixedStepCount() - r->m_startStep);
    if (t.m_Steps == 0) t.m_Steps = 1;
    BestRuns& store = BestRuns::Current();
    LastRunTime& last = Last();
    last = {t.m_World, t.m_Stage, t.m_Steps, t.m_Steps, store.Offer(t), last.serial + 1};
    if (auto best = store.BestSteps(t.m_World, t.m_Stage)) last.bestSteps = *best;
}

void RunRecorder::OnDestroy() {
    if (CurrentRef().get() == this) CurrentRef() = {};
}

void RunRecorder::Update() {
    if (m_done) return;
    if (OwnInputManager* input = OwnInputManager::sharedInstance) {
        const auto step = static_cast<std::uint32_t>(engine::Time::fixedStepCount() - m_startStep);
        if (input->OnTouch()) m_track.m_Inputs.push_back({step, RunTrack::Action::Tap});
        if (input->UpInteraction()) m_track.m_Inputs.push_back({step, RunTrack::Action::Up});
        if (input->DownInteraction()) m_track.m_Inputs.push_back({step, RunTrack::Action::Down});
    }
    Sample();
}

void RunRecorder::Sample() {
    Player* p = m_player.get();
    if (!p) return;
    RunTrack::Sample s;
    const engine::SpriteRenderer* sr = p->m_PlayerPrivateProperties.m_SpriteRenderer.get();
    // Where her picture is drawn, which may sit below her root.
    const glm::vec3 at = sr ? sr->entity().transform().position() : p->transform().position();
    s.x = at.x;
    s.y = at.y;
    if (sr) {
        s.flipX = sr->flipX();
        // Compared in place: only a sprite never seen before in this run is copied into the table.
        if (m_sprites.empty() || !(sr->sprite() == m_sprites[m_lastSpriteIndex])) {
            std::size_t i = 0;
            while (i < m_sprites.size() && !(m_sprites[i] == sr->sprite())) ++i;
            if (i == m_sprites.size()) {
                m_sprites.push_back(sr->sprite());
                m_track.m_Sprites.push_back(sr->sprite().ToString());
            }
            m_lastSpriteIndex = static_cast<std::uint16_t>(i);
        }
        s.sprite = m_lastSpriteIndex;
    }
    if (m_track.m_Sprites.empty()) {
        m_track.m_Sprites.push_back({});
        m_sprites.push_back({});
    }
    const auto step = static_cast<std::size_t>(engine::Time::fixedStepCount() - m_startStep);
    // One sample per step: a frame without a step keeps the last; one with several fills them with its place.
    if (m_track.m_Samples.size() > step) m_track.m_Samples[step] = s;
    while (m_track.m_Samples.size() <= step) m_track.m_Samples.push_back(s);
}

}  // namespace ozla
