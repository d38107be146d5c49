#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/ghost/run_track.hpp"

namespace engine {
class SpriteRenderer;
}

namespace ozla {

class Player;

/// A translucent copy of the heroine that replays a stored run step by step beside her, from her first tap.
/// Everything it needs is made when it starts, so playing it allocates nothing.
class GhostRunner : public engine::Behaviour {
public:
    /// The ghost's tint: her colours, faded.
    static constexpr float kAlpha = 0.4f;

    /// Starts the ghost of the stored best run of (`_world`, `_stage`) in the heroine's scene; null when there is none.
    static GhostRunner* Spawn(Player& _player, int _world, int _stage);
    /// Starts a ghost of `_run` (tests, benchmarks); it counts steps from now.
    static GhostRunner* SpawnRun(Player& _player, RunTrack _run);
    /// The live ghost of the current stage; null when none.
    static GhostRunner* Current();

    void Update() override;
    void OnDestroy() override;

    /// Step of the run now shown; past the end the ghost has left through the exit.
    std::uint32_t shownStep() const { return m_shown; }
    bool finished() const { return m_finished; }

private:
    RunTrack m_run;
    std::vector<engine::SpriteRef> m_sprites;
    engine::Ref<engine::SpriteRenderer> m_renderer;
    std::uint64_t m_startStep = 0;
    std::uint32_t m_shown = 0;
    bool m_finished = false;
};

}  // namespace ozla
