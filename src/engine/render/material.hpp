#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/registry.hpp"

namespace engine {

class Texture;

/// A shader (by asset path, e.g. "shaders/dissolve") plus named parameters. Each renderer owns its own
/// instance, so changing one sprite's parameters never touches another's. Uniforms are set by name.
class Material {
public:
    /// The plain sprite shader's asset path; also the fallback when a shader fails to build.
    static constexpr const char* kDefaultShader = "shaders/sprite";

    /// The plain sprite shader with no parameters, or the given shader.
    Material() = default;
    explicit Material(std::string _shader) : m_shader(std::move(_shader)) {}

    /// Shader asset path without extension; the .vert/.frag pair is loaded from it.
    const std::string& shader() const { return m_shader; }
    /// Changes the shader; empty means the plain sprite shader.
    void SetShader(const std::string& _shader);

    /// Sets a float uniform by name.
    void SetFloat(const std::string& _name, float _value);
    /// The named float, or `_fallback` when never set.
    float GetFloat(const std::string& _name, float _fallback = 0.f) const;
    /// True once the float was set.
    bool HasFloat(const std::string& _name) const { return m_floats.count(_name) != 0; }
    /// Sets a vec4 uniform by name (colours and vectors alike).
    void SetColor(const std::string& _name, const Color& _value);
    /// Sets a vec4 uniform from a vector.
    void SetVector(const std::string& _name, const glm::vec4& _value);
    /// The named colour, or `_fallback` when never set.
    Color GetColor(const std::string& _name, const Color& _fallback = Color::White()) const;
    /// True once the colour/vector was set.
    bool HasColor(const std::string& _name) const { return m_vectors.count(_name) != 0; }
    /// Binds a texture asset (PNG path) to a sampler uniform by name.
    void SetTexture(const std::string& _name, const std::string& _path);
    /// Binds a texture made at run time (text, render targets) to a sampler uniform; not saved with scenes.
    void SetTexture(const std::string& _name, std::shared_ptr<Texture> _texture);
    /// The named texture path, or empty.
    std::string GetTexture(const std::string& _name) const;

    /// Every parameter by kind, in name order.
    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, glm::vec4>& vectors() const { return m_vectors; }
    const std::map<std::string, std::string>& textures() const { return m_textures; }
    const std::map<std::string, std::shared_ptr<Texture>>& runtimeTextures() const { return m_runtimeTextures; }

    /// Bumped on every change; lets the batcher cache comparisons.
    std::uint64_t revision() const { return m_revision; }
    /// Same shader and same parameter values: two sprites may share a draw call.
    bool SameAs(const Material& _other) const;
    /// Hash of the shader and every parameter; equal materials hash equal. Cached per revision.
    std::uint64_t ContentHash() const;

private:
    std::string m_shader = kDefaultShader;
    std::map<std::string, float> m_floats;
    std::map<std::string, glm::vec4> m_vectors;
    std::map<std::string, std::string> m_textures;
    std::map<std::string, std::shared_ptr<Texture>> m_runtimeTextures;
    std::uint64_t m_revision = 0;
    mutable std::uint64_t m_hash = 0;
    mutable std::uint64_t m_hashRevision = 0;
};

/// Scene data form: {"shader": "shaders/dissolve", "floats": {"_Cull": 0}, "colors": {"_Color": [1,1,1,1]},
/// "textures": {"_NoiseTex": "textures/noise.png"}}; every member optional.
template <>
struct FieldCodec<Material> {
    static bool Read(const nlohmann::json& _j, Material& _v, ReadContext& _ctx);
    static nlohmann::json Write(const Material& _v, WriteContext& _ctx);
    static void Remap(Material&, const RemapContext&) {}
};

}  // namespace engine
