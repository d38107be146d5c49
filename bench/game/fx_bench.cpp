// Frame cost of the opacity effects and a waiting cinematic, N of each kind running at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/effects/blink_image.hpp"
#include "game/effects/blink_text.hpp"
#include "game/effects/color_controller.hpp"
#include "game/effects/fade_to_black.hpp"
#include "game/effects/sequences/cinematic.hpp"
#include "game/game_types.hpp"

namespace {

void BM_FxFrame(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    ozla::RegisterAllTypes();
    const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-fx").string();
    auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = data, .lockstep = true, .headless = true});
    const int n = static_cast<int>(_state.range(0));
    // Each round creates five entities, one per effect plus the cinematic, so the argument 100
    // means 500 entities.
    for (int i = 0; i < n; ++i) {
        engine::Entity* icon = engine->CreateEntity("Icon");
        icon->AddComponent<engine::Image>();
        icon->AddComponent<ozla::BlinkImage>();
        engine::Entity* label = engine->CreateEntity("Label");
        label->AddComponent<engine::Text>();
        label->AddComponent<ozla::BlinkText>();
        engine::Entity* sprite = engine->CreateEntity("Sprite");
        sprite->AddComponent<engine::SpriteRenderer>();
        // Long enough to keep tweening for the whole run.
        sprite->AddComponent<ozla::ColorController>()->ChangeAlpha(0.f, 1e6f);
        engine::Entity* black = engine->CreateEntity("Black");
        black->AddComponent<engine::Image>();
        auto* fade = black->AddComponent<ozla::FadeToBlack>();
        // The duration is set before StartFade so that the fade starts with it. At a million
        // seconds it is nowhere near its end when the benchmark stops.
        fade->m_Time = 1e6f;
        fade->StartFade(true);
        auto* cinematic = engine->CreateEntity("Cinematic")->AddComponent<ozla::Cinematic>();
        cinematic->m_CinematicEvents.resize(10);
        // The ten events fall due from 1000000 to 1000009 s, so none comes up during the run and
        // the cost is that of waiting. A float still holds whole numbers exactly at this size, so
        // the times stay distinct.
        for (int k = 0; k < 10; ++k) cinematic->m_CinematicEvents[static_cast<std::size_t>(k)].m_Time = 1e6f + static_cast<float>(k);
        cinematic->StartCinematic();
    }
    // Two untimed frames absorb the first-frame work of the new components.
    engine->RunFrames(2);
    for (auto _ : _state) engine->RunFrames(1);
    // An item is one set of five entities for one frame, so the rate can be compared between the
    // two arguments. With a single set, the fixed cost of a frame weighs much more on it than with
    // 100.
    _state.SetItemsProcessed(_state.iterations() * n);
}
BENCHMARK(BM_FxFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
