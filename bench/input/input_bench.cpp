// Cost of the input service's per-frame work and of reading replay files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/replay.hpp"

namespace {

using engine::InputEvent;
using engine::InputEventType;

// A busy frame: `fingers` fingers each sending four moves, and now and then a key tap that spills into the next frame.
void BM_AdvanceBusyFrame(benchmark::State& _state) {
    const int fingers = static_cast<int>(_state.range(0));
    engine::InputState input;
    std::vector<InputEvent> down, frame;
    for (int f = 0; f < fingers; ++f) down.push_back(InputEvent::Touch(InputEventType::TouchDown, f, {10.f * f, 10.f}));
    double now = 0.0;
    input.Advance(down, now);
    float x = 0.f;
    int tick = 0;
    for (auto _ : _state) {
        frame.clear();
        x += 1.f;
        for (int f = 0; f < fingers; ++f)
            for (int m = 0; m < 4; ++m) frame.push_back(InputEvent::Touch(InputEventType::TouchMove, f, {10.f * f + x, 10.f + m}));
        if (++tick % 4 == 0) {  // a key tapped between two frames now and then
            frame.push_back(InputEvent::Key(true, static_cast<int>(engine::KeyCode::Space)));
            frame.push_back(InputEvent::Key(false, static_cast<int>(engine::KeyCode::Space)));
        }
        input.Advance(frame, now += 1.0 / 60.0);
        benchmark::DoNotOptimize(input.touches().data());
    }
    _state.SetItemsProcessed(_state.iterations() * static_cast<long>(frame.size()));
}
BENCHMARK(BM_AdvanceBusyFrame)->Arg(1)->Arg(5)->Arg(10);

std::string MakeReplayText(int _frames) {
    engine::Replay r;
    r.SetScreenSize(1920, 1080);
    for (int f = 0; f < _frames; ++f) {
        const auto frame = static_cast<std::uint32_t>(f);
        r.Add(frame, InputEvent::Touch(f % 30 == 0 ? InputEventType::TouchDown : InputEventType::TouchMove, 0, {f * 0.37f, 540.25f}));
        if (f % 7 == 0) r.Add(frame, InputEvent::Key(f % 14 == 0, static_cast<int>(engine::KeyCode::Space)));
    }
    r.SetEndFrame(static_cast<std::uint32_t>(_frames));
    return r.ToText();
}

// An hour of play at 60 frames a second is 216,000 frames.
void BM_ParseReplay(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    const std::string text = MakeReplayText(static_cast<int>(_state.range(0)));
    for (auto _ : _state) {
        auto r = engine::Replay::Parse(text);
        benchmark::DoNotOptimize(r);
    }
    _state.SetBytesProcessed(_state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ParseReplay)->Arg(3600)->Arg(216000)->Unit(benchmark::kMillisecond);

}  // namespace
