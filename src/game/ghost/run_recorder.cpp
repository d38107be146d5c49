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
constexpr std::size_t kReservedSprites = 64;

// Every sprite a run has shown in this game: her sprites are few and the same in every run, so after the first
// runs nothing new is copied.
std::vector<engine::SpriteRef>& KnownSprites() {
    static std::vector<engine::SpriteRef> known = [] {
        std::vector<engine::SpriteRef> v;
        v.reserve(kReservedSprites);
        return v;
    }();
    return known;
}

std::uint16_t KnownSpriteId(const engine::SpriteRef& _sprite) {
    auto& known = KnownSprites();
    std::size_t i = 0;
    while (i < known.size() && !(known[i] == _sprite)) ++i;
    if (i == known.size()) known.push_back(_sprite);
    return static_cast<std::uint16_t>(i);
}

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
    r->m_spriteIds.reserve(kReservedSprites);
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
    t.m_Sprites.clear();
    for (std::uint16_t id : r->m_spriteIds) t.m_Sprites.push_back(KnownSprites()[id].ToString());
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
    const engine::SpriteRef none;
    const engine::SpriteRef& sprite = sr ? sr->sprite() : none;
    if (sr) s.flipX = sr->flipX();
    const auto& known = KnownSprites();
    // Compared in place: only a sprite new to this run is looked up in the table.
    if (m_spriteIds.empty() || !(sprite == known[m_spriteIds[m_lastSpriteIndex]])) {
        std::size_t i = 0;
        while (i < m_spriteIds.size() && !(known[m_spriteIds[i]] == sprite)) ++i;
        if (i == m_spriteIds.size()) m_spriteIds.push_back(KnownSpriteId(sprite));
        m_lastSpriteIndex = static_cast<std::uint16_t>(i);
    }
    s.sprite = m_lastSpriteIndex;
    const auto step = static_cast<std::size_t>(engine::Time::fixedStepCount() - m_startStep);
    // One sample per step: a frame without a step keeps the last; one with several fills them with its place.
    if (m_track.m_Samples.size() > step) m_track.m_Samples[step] = s;
    while (m_track.m_Samples.size() <= step) m_track.m_Samples.push_back(s);
}

}  // namespace ozla
