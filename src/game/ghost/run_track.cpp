#include "game/ghost/run_track.hpp"

namespace ozla {

namespace {

constexpr int kVersion = 1;
constexpr const char* kActions[] = {"tap", "up", "down"};
// A run longer than this (an hour of steps) is not a run the game records.
constexpr std::uint32_t kMaxSteps = 60u * 60u * 60u;

}  // namespace

nlohmann::json RunTrack::ToJson() const {
    nlohmann::json samples = nlohmann::json::array();
    for (const Sample& s : m_Samples) samples.push_back({s.x, s.y, s.flipX ? 1 : 0, s.sprite});
    nlohmann::json inputs = nlohmann::json::array();
    for (const Input& i : m_Inputs) inputs.push_back({i.step, kActions[static_cast<int>(i.action)]});
    return {{"version", kVersion}, {"world", m_World}, {"stage", m_Stage}, {"steps", m_Steps},
            {"sprites", m_Sprites}, {"samples", samples}, {"inputs", inputs}};
}

std::optional<RunTrack> RunTrack::FromJson(const nlohmann::json& _j) {
    try {
        if (!_j.is_object() || _j.value("version", 0) != kVersion) return std::nullopt;
        RunTrack t;
        t.m_World = _j.at("world").get<int>();
        t.m_Stage = _j.at("stage").get<int>();
        const auto steps = _j.at("steps").get<std::int64_t>();
        if (t.m_World < 0 || t.m_Stage < 0 || steps <= 0 || steps > kMaxSteps) return std::nullopt;
        t.m_Steps = static_cast<std::uint32_t>(steps);
        for (const auto& s : _j.at("sprites")) t.m_Sprites.push_back(s.get<std::string>());
        const auto& samples = _j.at("samples");
        if (!samples.is_array() || samples.size() > kMaxSteps + 1) return std::nullopt;
        t.m_Samples.reserve(samples.size());
        for (const auto& s : samples) {
            if (!s.is_array() || s.size() != 4) return std::nullopt;
            const auto sprite = s[3].get<std::int64_t>();
            if (sprite < 0 || static_cast<std::size_t>(sprite) >= std::max<std::size_t>(t.m_Sprites.size(), 1)) return std::nullopt;
            t.m_Samples.push_back({s[0].get<float>(), s[1].get<float>(), s[2].get<int>() != 0, static_cast<std::uint16_t>(sprite)});
        }
        std::uint32_t last = 0;
        for (const auto& i : _j.at("inputs")) {
            const auto step = i.at(0).get<std::int64_t>();
            const std::string name = i.at(1).get<std::string>();
            int action = -1;
            for (int k = 0; k < 3; ++k)
                if (name == kActions[k]) action = k;
            if (action < 0 || step < last || step > kMaxSteps) return std::nullopt;
            last = static_cast<std::uint32_t>(step);
            t.m_Inputs.push_back({last, static_cast<Action>(action)});
        }
        return t;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace ozla
