/*
 * Converts a run between its in-memory form and a versioned JSON document. Writing packs samples
 * and inputs into small arrays read back by position. Reading checks each number against a range
 * before narrowing it and gives up at the first value that does not fit. Missing keys and wrong
 * types make the JSON library throw, which ends in the same nullopt, so callers have a single
 * failure to handle.
 */
#include "game/ghost/run_track.hpp"

#include <algorithm>
#include <cmath>

namespace ozla {

namespace {

// Written by ToJson and required by FromJson, so raising it makes files already stored unreadable.
constexpr int kVersion = 1;
// Indexed by the Action value when writing and searched when reading, so the order must follow
// that enum; the search loop has the count 3 written out.
constexpr const char* kActions[] = {"tap", "up", "down"};
// A run longer than this (an hour of steps) is not a run the game records.
constexpr std::uint32_t kMaxSteps = 60u * 60u * 60u;
// Far beyond any stage, well inside a float.
constexpr double kMaxCoordinate = 1e6;

}  // namespace

nlohmann::json RunTrack::ToJson() const {
    nlohmann::json samples = nlohmann::json::array();
    // For example [1.5, -2, 1, 3] is a flipped picture at (1.5, -2) using the sprite name at index
    // 3.
    for (const Sample& s : m_Samples) samples.push_back({s.x, s.y, s.flipX ? 1 : 0, s.sprite});
    nlohmann::json inputs = nlohmann::json::array();
    for (const Input& i : m_Inputs) inputs.push_back({i.step, kActions[static_cast<int>(i.action)]});
    return {{"version", kVersion}, {"world", m_World}, {"stage", m_Stage}, {"steps", m_Steps},
            {"sprites", m_Sprites}, {"samples", samples}, {"inputs", inputs}};
}

std::optional<RunTrack> RunTrack::FromJson(const nlohmann::json& _j) {
    try {
        if (!_j.is_object() || !_j.contains("version") || _j["version"] != kVersion) return std::nullopt;
        // Whole numbers only: a float out of an int's range must not reach a cast.
        const auto whole = [](const nlohmann::json& _v, std::int64_t _min, std::int64_t _max) -> std::optional<std::int64_t> {
            if (!_v.is_number_integer()) return std::nullopt;
            // An unsigned value too large for int64 turns negative here, and the lower bounds
            // passed below, all 0 or more, refuse it.
            const auto v = _v.get<std::int64_t>();
            if (v < _min || v > _max) return std::nullopt;
            return v;
        };
        RunTrack t;
        const auto world = whole(_j.at("world"), 0, 9999), stage = whole(_j.at("stage"), 0, 9999);
        const auto steps = whole(_j.at("steps"), 1, kMaxSteps);
        if (!world || !stage || !steps) return std::nullopt;
        t.m_World = static_cast<int>(*world);
        t.m_Stage = static_cast<int>(*stage);
        t.m_Steps = static_cast<std::uint32_t>(*steps);
        for (const auto& s : _j.at("sprites")) t.m_Sprites.push_back(s.get<std::string>());
        // Samples hold the sprite index in 16 bits, so a longer name list could not be addressed.
        if (t.m_Sprites.size() > 0xffff) return std::nullopt;
        const auto& samples = _j.at("samples");
        // One above the step limit, because a run of N steps has samples for steps 0 to N.
        if (!samples.is_array() || samples.size() > kMaxSteps + 1) return std::nullopt;
        t.m_Samples.reserve(samples.size());
        for (const auto& s : samples) {
            if (!s.is_array() || s.size() != 4) return std::nullopt;
            // Five names allow indices 0 to 4. An empty list is treated as size 1, so index 0
            // still passes.
            const auto sprite = whole(s[3], 0, static_cast<std::int64_t>(std::max<std::size_t>(t.m_Sprites.size(), 1)) - 1);
            const auto flip = whole(s[2], 0, 1);
            if (!sprite || !flip) return std::nullopt;
            // Read wide and checked before narrowing: a double beyond a float's range must not reach the cast.
            const double x = s[0].get<double>(), y = s[1].get<double>();
            // Written as a negated comparison so that NaN, which fails every ordering test, is
            // refused as well.
            if (!(std::fabs(x) <= kMaxCoordinate) || !(std::fabs(y) <= kMaxCoordinate)) return std::nullopt;
            t.m_Samples.push_back({static_cast<float>(x), static_cast<float>(y), *flip != 0, static_cast<std::uint16_t>(*sprite)});
        }
        std::uint32_t last = 0;
        for (const auto& i : _j.at("inputs")) {
            // The previous step is the lower bound, so inputs must be in order: steps 10, 10, 12
            // pass, while 10, 9 fail.
            const auto step = whole(i.at(0), last, kMaxSteps);
            if (!step) return std::nullopt;
            const std::string name = i.at(1).get<std::string>();
            int action = -1;
            for (int k = 0; k < 3; ++k)
                if (name == kActions[k]) action = k;
            if (action < 0) return std::nullopt;
            last = static_cast<std::uint32_t>(*step);
            t.m_Inputs.push_back({last, static_cast<Action>(action)});
        }
        return t;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace ozla
