#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/value.hpp"

namespace engine {

/// A sprite named as data ("sprites/heroine.json#run_0"), so clips work with no renderer present.
struct SpriteFrame {
    /// Asset path of the atlas or PNG.
    std::string asset;
    /// Region inside an atlas; empty for a whole texture.
    std::string region;

    /// Splits "path#region"; a text without '#' names a whole texture.
    static SpriteFrame Parse(const std::string& _text);
    /// The "path#region" form Parse reads back.
    std::string ToString() const;
    /// Same asset and region.
    bool operator==(const SpriteFrame&) const = default;
};

/// A float property keyed over time in seconds, sampled with linear interpolation.
struct AnimCurve {
    /// Property name as written in the clip ("alpha", "position.x").
    std::string property;
    /// Slot in AnimPropertyBinder, resolved when the clip is read.
    int binding = -1;
    /// (time, value) pairs sorted by time; never empty once read.
    std::vector<std::pair<float, float>> keys;

    /// The value at `_seconds`; holds the first/last key outside the keyed range.
    float Evaluate(float _seconds) const;
};

/// A call made when playback passes a point of a clip: the named operation on every enabled behaviour of the
/// animator's entity that has it (a sound, a routine, a panel step timed to the animation).
struct AnimEvent {
    /// Seconds into the clip.
    float time = 0.f;
    /// Registered operation name.
    std::string function;
    /// Its argument; none for operations without one.
    Value argument;
};

/// Sprite frames at a fixed frame rate plus float curves; shared read-only by every animator playing it.
class AnimationClip {
public:
    /// Parses a clip document; logs every problem against `_nameForErrors` and answers null when unusable.
    static std::shared_ptr<const AnimationClip> Parse(const std::string& _json, const std::string& _nameForErrors);

    /// Sprite frames per second.
    float frameRate() const { return m_frameRate; }
    /// Whether states playing it loop unless they say otherwise.
    bool loop() const { return m_loop; }
    /// Seconds for one cycle; never zero (an empty clip lasts one second, as an empty state does).
    float length() const { return m_length; }
    /// Sprite frames in play order.
    const std::vector<SpriteFrame>& frames() const { return m_frames; }
    /// Float curves, one per property.
    const std::vector<AnimCurve>& curves() const { return m_curves; }
    /// Events sorted by time.
    const std::vector<AnimEvent>& events() const { return m_events; }
    /// Path (or controller#state for inline clips), for messages.
    const std::string& name() const { return m_name; }

    /// Index of the sprite frame shown `_seconds` into one cycle; -1 when the clip has no frames.
    int FrameAt(float _seconds) const;

    /// Reads an already parsed clip object (inline clips inside a controller); null when unusable.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& _json, const std::string& _nameForErrors);

private:

    std::string m_name;
    float m_frameRate = 12.f;
    bool m_loop = true;
    float m_length = 1.f;
    std::vector<SpriteFrame> m_frames;
    std::vector<AnimCurve> m_curves;
    std::vector<AnimEvent> m_events;
};

}  // namespace engine
