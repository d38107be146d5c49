// Fuzzes the replay parser: it must never crash, what it accepts must write back to text that reads the same,
// and any accepted replay must be safe to play through the frame state.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/replay.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    const std::string_view text(reinterpret_cast<const char*>(_data), _size);
    const auto replay = engine::Replay::Parse(text, "fuzz");
    if (!replay) return 0;

    const auto again = engine::Replay::Parse(replay->ToText(), "fuzz-again");
    if (!again || !(*again == *replay)) __builtin_trap();

    // Frames without events change nothing but time, so only frames that carry events are stepped.
    engine::InputState state;
    std::vector<engine::InputEvent> frame;
    const auto& events = replay->events();
    double now = 0.0;
    for (std::size_t i = 0; i < events.size() && i < 20000;) {
        frame.clear();
        const std::uint32_t f = events[i].frame;
        while (i < events.size() && events[i].frame == f) frame.push_back(events[i++].event);
        now += 1.0 / 60.0;
        state.Advance(frame, now);
    }
    frame.clear();
    for (int drain = 0; drain < 64 && state.heldOverCount() > 0; ++drain) state.Advance(frame, now += 1.0 / 60.0);
    return 0;
}
