#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ozla {

/// One run of a stage from the first tap: her place and look at every physics step, and the taps and swipes the
/// game saw, each stamped with its step. Steps count game time, so a run keeps its shape at any game speed.
struct RunTrack {
    struct Sample {
        float x = 0.f;
        float y = 0.f;
        bool flipX = false;
        std::uint16_t sprite = 0;  // index into m_Sprites
        bool operator==(const Sample&) const = default;
    };
    enum class Action : std::uint8_t { Tap, Up, Down };
    struct Input {
        std::uint32_t step = 0;
        Action action = Action::Tap;
        bool operator==(const Input&) const = default;
    };

    int m_World = -1;
    int m_Stage = -1;
    /// Steps from the first tap to the exit: the run's time.
    std::uint32_t m_Steps = 0;
    std::vector<std::string> m_Sprites;
    std::vector<Sample> m_Samples;
    std::vector<Input> m_Inputs;

    /// The run's time in seconds of game time.
    double Seconds(double _fixedStep) const { return m_Steps * _fixedStep; }

    nlohmann::json ToJson() const;
    /// A run written by ToJson; nullopt for anything out of shape (sprite indexes past the table, steps going back).
    static std::optional<RunTrack> FromJson(const nlohmann::json& _j);
    static bool Valid(const nlohmann::json& _j) { return FromJson(_j).has_value(); }

    bool operator==(const RunTrack&) const = default;
};

}  // namespace ozla
