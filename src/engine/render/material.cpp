/*
 * Holds a shader path and named parameters in ordered maps, and converts them to and from scene
 * JSON. The setters raise a revision number, which ContentHash uses to tell whether its cached
 * hash still stands. Texture parameters live in two maps, by path or as a runtime object, and the
 * setters keep a name in at most one of them. Reading goes through the same setters, so loaded
 * values follow the same rules as values set in code.
 */
#include "engine/render/material.hpp"

namespace engine {

void Material::SetShader(const std::string& _shader) {
    // An empty path is replaced here, so m_shader stays usable as a path and is written to scenes
    // as the default's name.
    m_shader = _shader.empty() ? std::string(kDefaultShader) : _shader;
    ++m_revision;
}

void Material::SetFloat(const std::string& _name, float _value) {
    auto [it, inserted] = m_floats.try_emplace(_name, _value);
    // A fresh insert already holds the value, so `inserted` is what tells a new parameter from an
    // unchanged one. Setting the same number every frame leaves the revision, and so the cached
    // hash, alone.
    if (!inserted && it->second == _value) return;
    it->second = _value;
    ++m_revision;
}

float Material::GetFloat(const std::string& _name, float _fallback) const {
    auto it = m_floats.find(_name);
    return it == m_floats.end() ? _fallback : it->second;
}

void Material::SetColor(const std::string& _name, const Color& _value) { SetVector(_name, _value.ToVec4()); }

void Material::SetVector(const std::string& _name, const glm::vec4& _value) {
    auto [it, inserted] = m_vectors.try_emplace(_name, _value);
    if (!inserted && it->second == _value) return;
    it->second = _value;
    ++m_revision;
}

Color Material::GetColor(const std::string& _name, const Color& _fallback) const {
    auto it = m_vectors.find(_name);
    if (it == m_vectors.end()) return _fallback;
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetTexture(const std::string& _name, const std::string& _path) {
    m_textures[_name] = _path;
    // Drop the runtime binding of the same name, or the sampler would have two sources.
    m_runtimeTextures.erase(_name);
    ++m_revision;
}

void Material::SetTexture(const std::string& _name, std::shared_ptr<Texture> _texture) {
    m_runtimeTextures[_name] = std::move(_texture);
    m_textures.erase(_name);
    ++m_revision;
}

// A name bound to a runtime texture also returns empty, since its path entry was erased when it
// was bound.
std::string Material::GetTexture(const std::string& _name) const {
    auto it = m_textures.find(_name);
    return it == m_textures.end() ? std::string() : it->second;
}

bool Material::SameAs(const Material& _other) const {
    if (this == &_other) return true;
    // Runtime textures compare by pointer, so two separate objects with identical pixels count as
    // different.
    return m_shader == _other.m_shader && m_floats == _other.m_floats && m_vectors == _other.m_vectors && m_textures == _other.m_textures &&
           m_runtimeTextures == _other.m_runtimeTextures;
}

std::uint64_t Material::ContentHash() const {
    // The stored revision is one ahead, so the initial 0 means "not computed yet". A new material
    // at revision 0 looks for 1, misses, and computes its hash.
    if (m_hashRevision == m_revision + 1) return m_hash;
    // FNV-1a over the shader path and every parameter, in name order.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* _p, std::size_t _n) {
        const auto* b = static_cast<const unsigned char*>(_p);
        for (std::size_t i = 0; i < _n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // The terminating zero is hashed too, so "ab" then "c" gives different bytes from "a" then
    // "bc".
    auto mixStr = [&](const std::string& _s) { mix(_s.data(), _s.size() + 1); };
    mixStr(m_shader);
    for (const auto& [n, v] : m_floats) {
        mixStr(n);
        mix(&v, sizeof v);
    }
    for (const auto& [n, v] : m_vectors) {
        mixStr(n);
        mix(&v, sizeof v);
    }
    for (const auto& [n, v] : m_textures) {
        mixStr(n);
        mixStr(v);
    }
    for (const auto& [n, v] : m_runtimeTextures) {
        mixStr(n);
        // The address is hashed, not the pixels, which matches how SameAs compares; the value
        // therefore means nothing in another run.
        const void* p = v.get();
        mix(&p, sizeof p);
    }
    m_hash = h;
    m_hashRevision = m_revision + 1;
    return h;
}

// Values are laid over what the material already holds, and nothing is cleared first. A plain
// string is short for the shader alone, and null leaves the material as it is. Bad entries inside
// an object are reported and skipped while the rest still load; false is returned just for other
// JSON types.
bool FieldCodec<Material>::Read(const nlohmann::json& _j, Material& _v, ReadContext& _ctx) {
    if (_j.is_null()) return true;
    if (_j.is_string()) {
        _v.SetShader(_j.get<std::string>());
        return true;
    }
    if (!_j.is_object()) return false;
    for (const auto& [key, value] : _j.items()) {
        if (key == "shader") {
            if (value.is_string()) _v.SetShader(value.get<std::string>());
            else _ctx.Error("material shader must be a string");
        } else if (key == "floats" && value.is_object()) {
            for (const auto& [n, f] : value.items()) {
                if (f.is_number()) _v.SetFloat(n, f.get<float>());
                else if (f.is_boolean()) _v.SetFloat(n, f.get<bool>() ? 1.f : 0.f);
                else _ctx.Error("material float \"" + n + "\" is not a number");
            }
        } else if (key == "colors" && value.is_object()) {
            for (const auto& [n, c] : value.items()) {
                Color col;
                if (FieldCodec<Color>::Read(c, col, _ctx)) _v.SetColor(n, col);
                else _ctx.Error("material colour \"" + n + "\" is not a colour");
            }
        } else if (key == "textures" && value.is_object()) {
            for (const auto& [n, t] : value.items()) {
                if (t.is_string()) _v.SetTexture(n, t.get<std::string>());
                else _ctx.Error("material texture \"" + n + "\" is not a path");
            }
        } else {
            _ctx.Error("unknown material member \"" + key + "\"");
        }
    }
    return true;
}

// Runtime textures are left out because they have no path to save. Empty groups are omitted, and
// vectors go out under "colors", the key Read takes them from.
nlohmann::json FieldCodec<Material>::Write(const Material& _v, WriteContext& _ctx) {
    nlohmann::json j = nlohmann::json::object();
    j["shader"] = _v.shader();
    if (!_v.floats().empty()) j["floats"] = _v.floats();
    if (!_v.vectors().empty()) {
        nlohmann::json c = nlohmann::json::object();
        for (const auto& [n, v] : _v.vectors()) c[n] = FieldCodec<Color>::Write(Color(v.x, v.y, v.z, v.w), _ctx);
        j["colors"] = c;
    }
    if (!_v.textures().empty()) j["textures"] = _v.textures();
    return j;
}

}  // namespace engine
