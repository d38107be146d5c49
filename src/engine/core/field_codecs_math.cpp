/*
 * Turns JSON numbers and colour text into floats. ReadFloats fills a caller's buffer from an array
 * or a keyed object, and the colour reader uses it for every form except "#" text, assigning its
 * result only once the whole value has parsed.
 */
#include "engine/core/field_codecs_math.hpp"

#include <cstdlib>

namespace engine {

bool detail::ReadFloats(const nlohmann::json& _j, float* _out, int _n, const char* const* _keys) {
    if (_j.is_array()) {
        // A longer array is refused, while a shorter one leaves the remaining floats as they were.
        // A failure further on can leave earlier floats already overwritten.
        if (_j.size() > static_cast<std::size_t>(_n)) return false;
        for (std::size_t i = 0; i < _j.size(); ++i) {
            if (!_j[i].is_number()) return false;
            _out[i] = _j[i].get<float>();
        }
        return true;
    }
    if (_j.is_object()) {
        for (int i = 0; i < _n; ++i) {
            auto it = _j.find(_keys[i]);
            if (it == _j.end()) continue;
            if (!it->is_number()) return false;
            _out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

bool FieldCodec<Color>::Read(const nlohmann::json& _j, Color& _v, ReadContext&) {
    if (_j.is_string()) {
        const std::string& s = _j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so "#ff8000" gives 1, about 0.502, 0 and an opaque 1.
        unsigned parts[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const std::string hex = s.substr(1 + i * 2, 2);
            char* end = nullptr;
            parts[i] = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
            // Both digits must be consumed: "fg" stops after one character and is refused.
            if (end != hex.c_str() + 2) return false;
        }
        _v = Color(parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f);
        return true;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    float f[4] = {_v.r, _v.g, _v.b, _v.a};
    if (!detail::ReadFloats(_j, f, 4, keys)) return false;
    _v = Color(f[0], f[1], f[2], f[3]);
    return true;
}

}  // namespace engine
