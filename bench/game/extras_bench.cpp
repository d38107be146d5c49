// The extra-stage selection on a save with every extra stage open: one frame in which an arrow key moves the
// selection between stage buttons (the navigation skips the covered buttons of the two panels behind, testing each
// nearer candidate with a ray), and the heap allocations per frame while the screen idles with its 90 button
// animators running.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "bench_game.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"

namespace {

struct ExtrasRun : ozla_bench::BenchGame {
    bool ready = false;

    ExtrasRun() : BenchGame({.dataName = "ozla-bench-extras"}) {
        ready = LoadManagers();
        // The story done and every extra stage open (groups included), none passed: every button breathes.
        ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
        ozla::GameManager record = save.gameManager();
        record.history_complete = true;
        record.total_feathers_deruzebox = 90;
        for (ozla::World& w : record.m_worlds)
            if (w.world_type == static_cast<int>(ozla::WorldType::DeruzeBox))
                for (ozla::Stage& s : w.m_stages) s.unlock = true;
        save.ReplaceRecord(record);
    }
    bool Open() {
        if (!ready || !engine->scenes().LoadScene("CajonSastre")) return false;
        engine->RunFrames(30);
        return SelectedStage() != nullptr;
    }
    static const engine::Entity* SelectedStage() {
        const engine::EventSystem* events = engine::EventSystem::current();
        const engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
        return selected && selected->GetComponent<ozla::DeruzeBoxButtonController>() ? selected : nullptr;
    }
};

// Right along the first row and back, so every step has a neighbour in the front panel and two covered copies of
// it behind.
void BM_ExtrasKeyStepFrame(benchmark::State& _state) {
    ExtrasRun run;
    if (!run.Open()) {
        _state.SkipWithError("the extra stages did not open with a stage selected");
        return;
    }
    int step = 0;
    for (auto _ : _state) {
        _state.SetIterationTime(run.Key(step++ % 8 < 4 ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow));
    }
    bool front = false;
    if (const engine::Entity* selected = ExtrasRun::SelectedStage())
        for (const engine::Transform* t = &selected->transform(); t; t = t->parent()) front = front || t->entity().name() == "EasyPanel";
    if (!front) _state.SkipWithError("the selection left the panel in front");
}
BENCHMARK(BM_ExtrasKeyStepFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ExtrasIdleAllocations(benchmark::State& _state) {
    ExtrasRun run;
    if (!run.Open()) {
        _state.SkipWithError("the extra stages did not open with a stage selected");
        return;
    }
    double perFrame = 0.0;
    for (auto _ : _state) {
        run.engine->RunFrames(120);  // the arrows fade out first
        const long long before = BenchAllocationCount();
        run.engine->RunFrames(120);
        perFrame = static_cast<double>(BenchAllocationCount() - before) / 120.0;
    }
    _state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_ExtrasIdleAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
