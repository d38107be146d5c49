/*
 * Maps vectors and colours to and from JSON for the field registry. Reading copies the current
 * value into a float buffer, lets ReadFloats overwrite the parts present, and copies back only on
 * success, so partial data keeps the old parts and bad data changes nothing. Writing produces
 * plain arrays.
 */
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/registry.hpp"

namespace engine {

namespace detail {
// `_out` and `_keys` must each hold at least `_n` entries. On false, `_out` may be partly written,
// so pass a scratch buffer.
bool ReadFloats(const nlohmann::json& _j, float* _out, int _n, const char* const* _keys);
}

/// Vectors read from [x, y] arrays or {"x":..,"y":..} objects; missing trailing parts keep their value.
template <int N, class V>
struct VecCodec {
    static bool Read(const nlohmann::json& _j, V& _v, ReadContext&) {
        static const char* const keys[] = {"x", "y", "z", "w"};
        // Room for four floats, matching the four keys, so N must not exceed 4.
        float f[4];
        for (int i = 0; i < N; ++i) f[i] = _v[i];
        if (!detail::ReadFloats(_j, f, N, keys)) return false;
        for (int i = 0; i < N; ++i) _v[i] = f[i];
        return true;
    }
    static nlohmann::json Write(const V& _v, WriteContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(_v[i]);
        return a;
    }
    // Plain numbers hold no references, so there is nothing to redirect.
    static void Remap(V&, const RemapContext&) {}
};

template <>
struct FieldCodec<glm::vec2> : VecCodec<2, glm::vec2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3, glm::vec3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4, glm::vec4> {};

/// Colours from [r, g, b, a], {"r":..} or "#rrggbb[aa]".
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& _j, Color& _v, ReadContext& _ctx);
    static nlohmann::json Write(const Color& _v, WriteContext&) { return {_v.r, _v.g, _v.b, _v.a}; }
    static void Remap(Color&, const RemapContext&) {}
};

}  // namespace engine
