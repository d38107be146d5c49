/*
 * Collects quads from many callers, sorts them and draws them in as few calls as their materials
 * and textures allow. A frame runs Begin, then Add for each item with the caller writing vertices
 * through the returned pointer, then Flush. Flush copies the vertices into sorted order, uploads
 * them once and issues one draw per run of matching items. Materials and textures are held as
 * plain pointers, so they must outlive the Flush. All GL work needs the context the batcher was
 * created in.
 */
#include "engine/render/sprite_batcher.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/material.hpp"
#include "engine/render/shader_cache.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in the r, g, b, a order
// the colour attribute reads. Inputs are clamped, and adding 0.5 rounds to nearest: 0.5 gives 128.
// The colour (1, 0.5, 0, 1) packs to 0xFF0080FF.
std::uint32_t PackColor(float _r, float _g, float _b, float _a) {
    auto q = [](float _v) { return static_cast<std::uint32_t>(std::clamp(_v, 0.f, 1.f) * 255.f + 0.5f); };
    return q(_r) | (q(_g) << 8) | (q(_b) << 16) | (q(_a) << 24);
}

SpriteBatcher::SpriteBatcher() {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The vertex array object remembers the index buffer bound while it is bound itself, so this
    // has to follow glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(kAttrUV);
    glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(kAttrColor);
    // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(kAttrLocal);
    glVertexAttribPointer(kAttrLocal, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, lx)));
    glBindVertexArray(0);
}

SpriteBatcher::~SpriteBatcher() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
}

// Needed before each new batch. Flush keeps the items and rewrites their firstQuad to sorted
// positions, so a second Flush without Begin would read the wrong staging vertices.
void SpriteBatcher::Begin() {
    m_items.clear();
    m_staging.clear();
}

// Returns room for _quads * 4 vertices, which the caller must fill. The pointer holds only until
// the next Add, because growing the staging array can move it.
BatchVertex* SpriteBatcher::Add(int _layer, int _order, const Material* _material, const Texture* _texture, std::uint32_t _quads,
                                std::uint64_t _sequence) {
    Item it;
    it.layer = _layer;
    it.order = _order;
    it.material = _material;
    // The hash is taken now and used for sorting and merging later, so a material should not
    // change between Add and Flush.
    it.materialHash = _material ? _material->ContentHash() : 0;
    it.texture = _texture;
    it.textureId = _texture ? _texture->id() : 0;
    it.sequence = _sequence;
    // Four vertices make a quad: with 12 already staged, this item starts at quad 3.
    it.firstQuad = static_cast<std::uint32_t>(m_staging.size() / 4);
    it.quadCount = _quads;
    m_items.push_back(it);
    m_staging.resize(m_staging.size() + std::size_t(_quads) * 4);
    return m_staging.data() + std::size_t(it.firstQuad) * 4;
}

// Must run with m_vao bound, since binding an index buffer changes the bound vertex array object.
// The pattern depends only on the quad number, so the buffer is refilled only to grow.
void SpriteBatcher::EnsureIndices(std::uint32_t _quads) {
    if (_quads <= m_indexQuads) return;
    // At least doubles, from a minimum of 1024 quads, so slowly growing scenes do not rebuild it
    // each frame.
    std::uint32_t n = std::max<std::uint32_t>(_quads, m_indexQuads * 2);
    n = std::max<std::uint32_t>(n, 1024);
    std::vector<std::uint32_t> idx(std::size_t(n) * 6);
    for (std::uint32_t q = 0; q < n; ++q) {
        // Quad 2 starts at vertex 8 and gives the triangles 8, 9, 10 and 8, 10, 11. The corners
        // must therefore be written in order around the quad.
        const std::uint32_t b = q * 4;
        std::uint32_t* p = &idx[std::size_t(q) * 6];
        p[0] = b;
        p[1] = b + 1;
        p[2] = b + 2;
        p[3] = b;
        p[4] = b + 2;
        p[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    m_indexQuads = n;
}

// Tells whether opaque input stays opaque through the material. Shaders other than the default can
// compute any alpha, so they count as not opaque, as do additive blending and a tint with alpha
// below 1.
bool SpriteBatcher::KeepsOpaque(const Material* _material) {
    if (!_material) return true;
    if (_material->shader() != Material::kDefaultShader) return false;
    if (_material->GetFloat("_Blend", 0.f) > 0.5f) return false;
    return !_material->HasColor("_Color") || _material->GetColor("_Color").a >= 1.f;
}

void SpriteBatcher::ApplyState(const Material* _material, bool _opaque) {
    // Adding 0.5 rounds the stored float, so 0.9 counts as 1. Here 1 culls front faces, 2 culls
    // back faces and other values cull nothing.
    const int cull = _material ? static_cast<int>(_material->GetFloat("_Cull", 0.f) + 0.5f) : 0;
    if (cull == 1 || cull == 2) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    } else {
        // GL state carries over from the previous draw, so culling and blending are set both ways
        // each time.
        glDisable(GL_CULL_FACE);
    }
    if (_opaque) {
        glDisable(GL_BLEND);
        return;
    }
    const bool additive = _material && _material->GetFloat("_Blend", 0.f) > 0.5f;
    glEnable(GL_BLEND);
    // Additive drawing leaves the target's alpha alone. The normal mode accumulates it: alpha 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Fills the uniforms of the program in use, so glUseProgram(_p.program) must come first. Values
// are looked up in a fixed order: names the engine supplies, then the material, then the globals,
// then a default.
void SpriteBatcher::ApplyUniforms(const ShaderProgram& _p, const Material* _m, const Texture* _mainTex, const glm::mat4& _viewProj,
                                  const glm::vec2& _targetSize, const GlobalUniforms& _g) {
    for (const ShaderUniform& u : _p.uniforms) {
        switch (u.type) {
            case GL_FLOAT_MAT4: {
                if (u.location == _p.viewProj) {
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(_viewProj));
                } else {
                    auto it = _g.matrices.find(u.name);
                    // A matrix nobody has set is the identity.
                    const glm::mat4 m = it != _g.matrices.end() ? it->second : glm::mat4(1.f);
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
                }
                break;
            }
            case GL_FLOAT: {
                float v = 0.f;
                // The engine's time wins over a material float with the same name.
                if (u.name == "_Time") v = _g.time;
                else if (_m && _m->HasFloat(u.name)) v = _m->GetFloat(u.name);
                else if (auto it = _g.floats.find(u.name); it != _g.floats.end()) v = it->second;
                glUniform1f(u.location, v);
                break;
            }
            case GL_FLOAT_VEC2: {
                glm::vec4 v(0.f);
                // Without a material the iterator is only a placeholder, and _m is tested before
                // it is compared. Unset two-part vectors are zero, unlike the four-part ones
                // below.
                if (u.name == "u_TargetSize") v = glm::vec4(_targetSize, 0.f, 0.f);
                else if (auto it = _m ? _m->vectors().find(u.name) : _g.vectors.end(); _m && it != _m->vectors().end()) v = it->second;
                else if (auto git = _g.vectors.find(u.name); git != _g.vectors.end()) v = git->second;
                glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GL_FLOAT_VEC4: {
                glm::vec4 v(1.f);  // unset colours read white so tints are neutral
                if (_m) {
                    auto it = _m->vectors().find(u.name);
                    if (it != _m->vectors().end()) {
                        glUniform4fv(u.location, 1, glm::value_ptr(it->second));
                        break;
                    }
                }
                if (auto git = _g.vectors.find(u.name); git != _g.vectors.end()) v = git->second;
                glUniform4fv(u.location, 1, glm::value_ptr(v));
                break;
            }
            case GL_SAMPLER_2D: {
                const Texture* tex = nullptr;
                // Owns a texture fetched from the cache while the raw pointer `tex` is in use.
                std::shared_ptr<Texture> hold;
                // The item's own texture goes before the material's, but only for _MainTex.
                if (u.name == "_MainTex" && _mainTex) {
                    tex = _mainTex;
                } else if (_m) {
                    // A runtime texture hides an asset path of the same name. If its pointer is
                    // null, the search goes on to the globals and not to the path.
                    if (auto rt = _m->runtimeTextures().find(u.name); rt != _m->runtimeTextures().end()) tex = rt->second.get();
                    else if (auto pt = _m->textures().find(u.name); pt != _m->textures().end() && !pt->second.empty()) {
                        hold = TextureCache::Load(SpriteLibrary::AssetPath(pt->second));
                        tex = hold.get();
                    }
                }
                if (!tex) {
                    if (auto gt = _g.textures.find(u.name); gt != _g.textures.end()) tex = gt->second.get();
                }
                // A white texture leaves the colours it is multiplied with unchanged.
                if (!tex) {
                    hold = TextureCache::White();
                    tex = hold.get();
                }
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
                glBindTexture(GL_TEXTURE_2D, tex->handle());
                break;
            }
            // Uniforms of other types are not written and keep the value they have in the program.
            default:
                break;
        }
    }
    // Later code that binds a texture without choosing a unit expects unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// Returns the number of draw calls, 0 for an empty batch.
int SpriteBatcher::Flush(const glm::mat4& _viewProj, const glm::vec2& _targetSize, const GlobalUniforms& _globals) {
    m_lastSortMs = 0.0;
    if (m_items.empty()) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    m_order.resize(m_items.size());
    for (std::uint32_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
    // Layer and order come first, then material and texture to bring equal ones together. Three
    // items of one layer, order and material with texture ids 1, 2, 1 sort as 1, 1, 2 and take two
    // draws in place of three. The sequence therefore keeps the caller's order only among items
    // equal in all the rest, which std::sort alone would not promise.
    std::sort(m_order.begin(), m_order.end(), [this](std::uint32_t _a, std::uint32_t _b) {
        const Item& a = m_items[_a];
        const Item& b = m_items[_b];
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.materialHash != b.materialHash) return a.materialHash < b.materialHash;
        if (a.textureId != b.textureId) return a.textureId < b.textureId;
        return a.sequence < b.sequence;
    });
    m_upload.resize(m_staging.size());
    std::size_t cursor = 0;
    for (std::uint32_t idx : m_order) {
        Item& it = m_items[idx];
        const std::size_t n = std::size_t(it.quadCount) * 4;
        // Opaque texture, opaque vertex colours, a material that keeps them: no blending needed.
        it.opaque = it.texture && it.texture->opaque() && KeepsOpaque(it.material);
        // Stops at the first vertex whose alpha byte is below 255, since one such vertex needs
        // blending.
        for (std::size_t v = 0; v < n && it.opaque; ++v) it.opaque = (m_staging[std::size_t(it.firstQuad) * 4 + v].color >> 24) == 0xffu;
        std::memcpy(&m_upload[cursor], &m_staging[std::size_t(it.firstQuad) * 4], n * sizeof(BatchVertex));
        // From here on firstQuad counts in the sorted upload array, which is what the draw offsets
        // below need.
        it.firstQuad = static_cast<std::uint32_t>(cursor / 4);
        cursor += n;
    }
    const auto totalQuads = static_cast<std::uint32_t>(cursor / 4);
    // Covers sorting, opacity checks and copying, but no GL work.
    m_lastSortMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    glBindVertexArray(m_vao);
    EnsureIndices(totalQuads);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const std::size_t bytes = cursor * sizeof(BatchVertex);
    if (bytes > m_vboBytes) {
        // Grows to at least twice the old size. The null pointer only reserves storage, and
        // glBufferSubData fills the part in use.
        m_vboBytes = std::max(bytes, m_vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_upload.data());

    int calls = 0;
    std::size_t i = 0;
    const ShaderProgram* bound = nullptr;
    while (i < m_order.size()) {
        const Item& first = m_items[m_order[i]];
        std::uint32_t quads = first.quadCount;
        std::size_t j = i + 1;
        // Neighbours merge when material content and texture match; layer/order only decide the sequence.
        while (j < m_order.size()) {
            // Opacity must match as well, because it decides the blend state. SameAs guards
            // against two different materials sharing a hash.
            const Item& next = m_items[m_order[j]];
            if (next.materialHash != first.materialHash || next.textureId != first.textureId || next.opaque != first.opaque) break;
            if (next.material != first.material && next.material && first.material && !next.material->SameAs(*first.material)) break;
            // The vertices of neighbours are adjacent in the buffer, so items of 3 and 2 quads
            // become one draw of 5 quads, or 30 indices.
            quads += next.quadCount;
            ++j;
        }
        // Both arms lvalues: a temporary here would copy every long shader path, once per draw.
        static const std::string kDefault = Material::kDefaultShader;
        const std::string& shader = first.material ? first.material->shader() : kDefault;
        const ShaderProgram& prog = ShaderCache::Get(shader);
        // Equal shaders and keywords give the same cached program, so its address is enough to
        // skip a repeated bind.
        if (&prog != bound) {
            glUseProgram(prog.program);
            bound = &prog;
        }
        ApplyUniforms(prog, first.material, first.texture, _viewProj, _targetSize, _globals);
        ApplyState(first.material, first.opaque);
        // The last argument is a byte offset into the index buffer: a run starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(first.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++calls;
        i = j;
    }
    // Unbinding keeps later index-buffer binds elsewhere from altering this vertex array object.
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
