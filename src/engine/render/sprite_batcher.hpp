#pragma once
// Render-folder internal: collects quads for one pass, sorts them and merges neighbours that share a
// material and a texture into one draw call over one vertex buffer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_api.hpp"
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Material;
class Texture;
struct ShaderProgram;

struct BatchVertex {
    float x, y, z;
    float u, v;
    std::uint32_t color;  // RGBA8, red in the lowest byte
    float lx, ly;         // sprite-local units for effect shaders
};

/// Values shaders read when the material does not set the name.
struct GlobalUniforms {
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, glm::mat4> matrices;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    float time = 0.f;
};

std::uint32_t PackColor(float _r, float _g, float _b, float _a);

class SpriteBatcher {
public:
    SpriteBatcher();
    ~SpriteBatcher();

    /// Starts a pass; drops the previous pass's items.
    void Begin();
    /// Reserves `_quads` quads (4 vertices each, corners bottom-left, bottom-right, top-right, top-left);
    /// `_material` and `_texture` must outlive Flush().
    BatchVertex* Add(int _layer, int _order, const Material* _material, const Texture* _texture, std::uint32_t _quads, std::uint64_t _sequence);
    /// Sorts and draws into the bound framebuffer; answers the number of draw calls.
    int Flush(const glm::mat4& _viewProj, const glm::vec2& _targetSize, const GlobalUniforms& _globals);
    std::size_t itemCount() const { return m_items.size(); }
    /// Milliseconds the last Flush spent sorting and copying vertices before any GL call.
    double lastSortMs() const { return m_lastSortMs; }

    /// Binds a program's uniforms from a material, the globals and engine values; shared with full-screen passes.
    static void ApplyUniforms(const ShaderProgram& _program, const Material* _material, const Texture* _mainTex, const glm::mat4& _viewProj,
                              const glm::vec2& _targetSize, const GlobalUniforms& _globals);
    /// Cull and blend state from the material's "_Cull" (0 off, 1 front, 2 back) and "_Blend" (0 alpha, 1 additive);
    /// `_opaque` turns blending off (the result is the same for fully opaque pixels, and cheaper).
    static void ApplyState(const Material* _material, bool _opaque = false);
    /// True when a material cannot make an opaque texture translucent: the plain sprite shader, no additive
    /// blend and no tint below full alpha.
    static bool KeepsOpaque(const Material* _material);
    /// True when a material's shader writes opaque colour whatever it reads ("_Opaque" 1): drawn without blending.
    static bool WritesOpaque(const Material* _material);

private:
    struct Item {
        int layer, order;
        std::uint64_t materialHash, textureId, sequence;
        const Material* material;
        const Texture* texture;
        std::uint32_t firstQuad, quadCount;
        bool opaque;
    };
    void EnsureIndices(std::uint32_t _quads);

    std::vector<Item> m_items;
    std::vector<BatchVertex> m_staging;
    std::vector<BatchVertex> m_upload;
    std::vector<std::uint32_t> m_order;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::uint32_t m_indexQuads = 0;
    std::size_t m_vboBytes = 0;
    double m_lastSortMs = 0.0;
};

}  // namespace engine
