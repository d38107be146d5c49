/*
 * Reads animation clips from JSON and samples them by time. Parse turns text into JSON and
 * FromJson builds the clip from it: sprite frames at a fixed rate, float curves, timed events and
 * a length. Bad entries are logged and left out, so a clip comes back null only when the text is
 * not JSON or not an object. FromJson sorts keys and events by time, and Evaluate relies on that
 * order.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_property_binder.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Splits at the first '#': "hero.json#run" gives asset "hero.json" and region "run", and a second
// '#' would stay in the region. Without one the whole text is the asset.
SpriteFrame SpriteFrame::Parse(const std::string& _text) {
    SpriteFrame f;
    const auto hash = _text.find('#');
    if (hash == std::string::npos) {
        f.asset = _text;
    } else {
        f.asset = _text.substr(0, hash);
        f.region = _text.substr(hash + 1);
    }
    return f;
}

std::string SpriteFrame::ToString() const { return region.empty() ? asset : asset + "#" + region; }

// Interpolates linearly between the two keys around the time and holds the end values outside
// them. With keys (0, 10) and (2, 20), time 0.5 gives u = 0.25 and the result 12.5. A curve
// without keys answers 0.
float AnimCurve::Evaluate(float _seconds) const {
    if (keys.empty()) return 0.f;
    if (_seconds <= keys.front().first) return keys.front().second;
    if (_seconds >= keys.back().first) return keys.back().second;
    // Finds the first key later than the time. A finite time that got past both returns above lies
    // strictly between the end keys, so hi has a key before it and is not the end. Of several
    // inner keys at exactly this time, lo is the last, which lets a curve jump.
    auto hi = std::upper_bound(keys.begin(), keys.end(), _seconds, [](float _t, const auto& _k) { return _t < _k.first; });
    auto lo = hi - 1;
    const float span = hi->first - lo->first;
    if (span <= 0.f) return hi->second;
    const float u = (_seconds - lo->first) / span;
    return lo->second + (hi->second - lo->second) * u;
}

// Does not wrap around: past the end the last frame stays. At rate 12 with 4 frames, 0.25 s gives
// frame 3, and so does 1 s, where 12 is cut down to 3. The answer is -1 only for a clip without
// frames.
int AnimationClip::FrameAt(float _seconds) const {
    if (m_frames.empty()) return -1;
    // A frame boundary reached by summed frame times can land a hair short; do not show the old frame then.
    const float f = std::floor(_seconds * m_frameRate + 1e-4f);
    if (!(f > 0.f)) return 0;  // also catches NaN
    const auto last = static_cast<float>(m_frames.size() - 1);
    return static_cast<int>(std::min(f, last));
}

namespace {

void ClipError(const std::string& _name, const std::string& _message) { Log::Error("animation clip '" + _name + "': " + _message); }

// Accepts both spellings of a key and leaves _out untouched when it answers false.
bool ReadKey(const nlohmann::json& _k, std::pair<float, float>& _out) {
    if (_k.is_array() && _k.size() == 2 && _k[0].is_number() && _k[1].is_number()) {
        _out = {_k[0].get<float>(), _k[1].get<float>()};
        return true;
    }
    if (_k.is_object() && _k.contains("t") && _k.contains("v") && _k["t"].is_number() && _k["v"].is_number()) {
        _out = {_k["t"].get<float>(), _k["v"].get<float>()};
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& _j, const std::string& _name) {
    if (!_j.is_object()) {
        ClipError(_name, "a clip must be a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->m_name = _name;

    if (auto it = _j.find("frameRate"); it != _j.end()) {
        // The isfinite test turns away numbers too large for a float. A refused value leaves the
        // clip's default rate in place.
        if (it->is_number() && it->get<float>() > 0.f && std::isfinite(it->get<float>())) clip->m_frameRate = it->get<float>();
        else ClipError(_name, "'frameRate' must be a positive number; using 12");
    }
    if (auto it = _j.find("loop"); it != _j.end()) {
        if (it->is_boolean()) clip->m_loop = it->get<bool>();
        else ClipError(_name, "'loop' must be true or false");
    }
    if (auto it = _j.find("frames"); it != _j.end()) {
        if (!it->is_array()) {
            ClipError(_name, "'frames' must be a list of sprites");
        } else {
            // A skipped entry leaves no gap: if the second of three is bad, the third becomes
            // frame 1 and the clip is one frame shorter. The index in the message counts entries
            // of the file.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& f = (*it)[i];
                if (f.is_string()) clip->m_frames.push_back(SpriteFrame::Parse(f.get<std::string>()));
                else if (f.is_object() && f.contains("sprite") && f["sprite"].is_string())
                    clip->m_frames.push_back(SpriteFrame::Parse(f["sprite"].get<std::string>()));
                else ClipError(_name, "frame " + std::to_string(i) + " is not a sprite (\"atlas.json#name\" or {\"sprite\": ...}); skipped");
            }
        }
    }
    // Latest time of a curve key or event so far; it feeds the default length below.
    float lastKey = 0.f;
    if (auto it = _j.find("curves"); it != _j.end()) {
        if (!it->is_object()) {
            ClipError(_name, "'curves' must map property names to key lists");
        } else {
            for (const auto& [prop, keys] : it->items()) {
                AnimCurve curve;
                curve.property = prop;
                if (keys.is_array()) {
                    for (const auto& k : keys) {
                        std::pair<float, float> key;
                        if (ReadKey(k, key) && std::isfinite(key.first) && std::isfinite(key.second)) curve.keys.push_back(key);
                        else ClipError(_name, "curve '" + prop + "': a key must be [time, value] or {\"t\":..,\"v\":..}; skipped");
                    }
                }
                // A value that is not a list also ends up here. Skipping before the Id call means
                // no slot is made for a curve that will not be kept.
                if (curve.keys.empty()) {
                    ClipError(_name, "curve '" + prop + "' has no keys; ignored");
                    continue;
                }
                // Evaluate searches by time, so the keys must be in order. A stable sort keeps
                // keys of equal time as written, which decides the value before and after a jump.
                std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& _a, const auto& _b) { return _a.first < _b.first; });
                lastKey = std::max(lastKey, curve.keys.back().first);
                // The name is resolved once at load, even if no setter is registered for it yet.
                curve.binding = AnimPropertyBinder::Id(prop);
                clip->m_curves.push_back(std::move(curve));
            }
        }
    }

    if (auto it = _j.find("events"); it != _j.end()) {
        if (!it->is_array()) {
            ClipError(_name, "'events' must be a list of {\"time\", \"function\", \"arg\"}");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& ev = (*it)[i];
                // The chain of tests matters: each type is checked before the value is read, since
                // get throws on a wrong type.
                const bool ok = ev.is_object() && ev.contains("time") && ev["time"].is_number() && std::isfinite(ev["time"].get<float>()) &&
                                ev["time"].get<float>() >= 0.f && ev.contains("function") && ev["function"].is_string() &&
                                !ev["function"].get<std::string>().empty();
                if (!ok) {
                    ClipError(_name, "event " + std::to_string(i) + " needs a time of 0 or more seconds and a function name; skipped");
                    continue;
                }
                AnimEvent e;
                e.time = ev["time"].get<float>();
                e.function = ev["function"].get<std::string>();
                // Integers are tested before numbers in general, because is_number is true for
                // both: 3 arrives as an int and 3.0 as a float. An event without "arg" keeps the
                // default argument.
                if (auto a = ev.find("arg"); a != ev.end()) {
                    if (a->is_boolean()) e.argument = a->get<bool>();
                    else if (a->is_number_integer()) e.argument = a->get<int>();
                    else if (a->is_number()) e.argument = a->get<float>();
                    else if (a->is_string()) e.argument = a->get<std::string>();
                    else ClipError(_name, "event " + std::to_string(i) + ": 'arg' must be a flag, a number or a text; called without one");
                }
                lastKey = std::max(lastKey, e.time);
                clip->m_events.push_back(std::move(e));
            }
            // Events at the same time keep the order of the file.
            std::stable_sort(clip->m_events.begin(), clip->m_events.end(), [](const AnimEvent& _a, const AnimEvent& _b) { return _a.time < _b.time; });
        }
    }

    // By default the clip lasts until its frames, keys and events are all done: 6 frames at rate
    // 12 take 0.5 s, but an event at 0.8 s makes it 0.8. A valid "length" replaces this, even with
    // a shorter time.
    float length = std::max(static_cast<float>(clip->m_frames.size()) / clip->m_frameRate, lastKey);
    if (auto it = _j.find("length"); it != _j.end()) {
        if (it->is_number() && it->get<float>() > 0.f && std::isfinite(it->get<float>())) length = it->get<float>();
        else ClipError(_name, "'length' must be a positive number of seconds");
    }
    // A clip with nothing timed in it gets one second, so the length is above zero in every case.
    clip->m_length = length > 0.f ? length : 1.f;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const std::string& _json, const std::string& _name) {
    // With exceptions turned off, a syntax error comes back as a discarded value that can be
    // logged with the clip's name.
    nlohmann::json j = nlohmann::json::parse(_json, nullptr, false);
    if (j.is_discarded()) {
        ClipError(_name, "not valid JSON");
        return nullptr;
    }
    return FromJson(j, _name);
}

}  // namespace engine
