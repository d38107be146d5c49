/*
 * Keeps each enabled sprite renderer in the render registry and works out its size and bounds from
 * sprite metadata, without loading a texture.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/render/sprite_library.hpp"

namespace engine {

SpriteRenderer::SpriteRenderer() = default;

// The registry lists plain pointers, so this one must be gone before the object is, even if
// OnDisable did not run.
SpriteRenderer::~SpriteRenderer() { RenderRegistry::Get().sprites.Remove(m_liveSlot); }

void SpriteRenderer::OnEnable() { RenderRegistry::Get().sprites.Add(this, m_liveSlot); }

void SpriteRenderer::OnDisable() { RenderRegistry::Get().sprites.Remove(m_liveSlot); }

std::size_t SpriteRenderer::CountOnLayers(unsigned _layerMask) {
    std::size_t n = 0;
    // The mask with 31 keeps the shift in range; layer 33 would count as bit 1.
    for (const SpriteRenderer* sr : RenderRegistry::Get().sprites.items())
        if (sr->IsAlive() && (_layerMask & (1u << (sr->entity().layer() & 31)))) ++n;
    return n;
}

const SpriteInfo& SpriteRenderer::Info() const {
    // The generation test must come before the cached pointer is used, because
    // SpriteLibrary::Clear frees what it points to.
    if (!m_infoCache || m_infoRevision != m_spriteRevision || m_infoGeneration != SpriteLibrary::Generation()) {
        m_infoCache = &SpriteLibrary::Resolve(m_Sprite);
        m_infoRevision = m_spriteRevision;
        m_infoGeneration = SpriteLibrary::Generation();
    }
    return *m_infoCache;
}

glm::vec2 SpriteRenderer::spriteSize() const {
    if (m_Sprite.empty()) return glm::vec2(0.f);
    return Info().size();
}

glm::vec2 SpriteRenderer::spritePivot() const {
    if (m_Sprite.empty()) return glm::vec2(0.5f);
    return Info().pivot;
}

Bounds2D SpriteRenderer::localBounds() const {
    const glm::vec2 size = spriteSize();
    const glm::vec2 pivot = spritePivot();
    Bounds2D b;
    b.min = -pivot * size;
    b.max = b.min + size;
    // Negating swaps the ends, so min and max trade places: width 2 with pivot 0.25 spans -0.5 to
    // 1.5 and flips to -1.5 to 0.5.
    if (m_FlipX) b = {{-b.max.x, b.min.y}, {-b.min.x, b.max.y}};
    if (m_FlipY) b = {{b.min.x, -b.max.y}, {b.max.x, -b.min.y}};
    return b;
}

Bounds2D SpriteRenderer::bounds() const {
    const Bounds2D local = localBounds();
    const Transform& t = transform();
    const glm::vec3 corners[4] = {{local.min.x, local.min.y, 0.f}, {local.max.x, local.min.y, 0.f}, {local.max.x, local.max.y, 0.f}, {local.min.x, local.max.y, 0.f}};
    Bounds2D out;
    // Under rotation any corner can be the outermost, so all four are transformed; the first one
    // seeds the box.
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 w = t.TransformPoint(corners[i]);
        if (i == 0) {
            out.min = out.max = glm::vec2(w);
        } else {
            out.min = glm::min(out.min, glm::vec2(w));
            out.max = glm::max(out.max, glm::vec2(w));
        }
    }
    return out;
}

}  // namespace engine
