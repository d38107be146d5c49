// Fuzzes the checks of the player's own files beside the save (settings with bindings, best times, best runs): they
// must never crash, and what they accept must write back to a document they accept again, unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/key_bindings.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/ghost/run_track.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    const std::string_view text(reinterpret_cast<const char*>(_data), _size);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;

    ozla::GameSettings::Valid(doc);
    ozla::BestRuns::ValidTimes(doc);
    const nlohmann::json bindings = doc.is_object() && doc.contains("bindings") ? doc["bindings"] : doc;
    ozla::KeyBindings keys;
    if (keys.FromJson(bindings)) {
        ozla::KeyBindings again;
        if (!again.FromJson(keys.ToJson()) || !(again == keys)) __builtin_trap();
    }
    if (const auto run = ozla::RunTrack::FromJson(doc)) {
        const auto again = ozla::RunTrack::FromJson(run->ToJson());
        if (!again || !(*again == *run)) __builtin_trap();
    }
    return 0;
}
