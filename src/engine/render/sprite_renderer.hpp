#pragma once
#include "engine/core/bounds_2d.hpp"
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {

struct SpriteInfo;
class Texture;


/// Draws one sprite at its entity's transform. Its size comes from asset metadata, so bounds and
/// sizes are right in headless runs too. Honours the component's enabled flag.
class SpriteRenderer : public Component {
public:
    /// An empty renderer (no sprite, white, default material); add it with Entity::AddComponent.
    SpriteRenderer();
    ~SpriteRenderer() override;

    /// Which sprite to draw; an empty ref draws nothing.
    const SpriteRef& sprite() const { return m_Sprite; }
    /// Changes the sprite (the animator does this per frame); the size and texture follow at once.
    void SetSprite(const SpriteRef& _sprite) {
        if (_sprite == m_Sprite) return;
        m_Sprite = _sprite;
        ++m_spriteRevision;
    }

    /// Tint multiplied into the sprite's texels (alpha included).
    Color color() const { return m_Color; }
    /// Sets the tint; any time.
    void SetColor(Color _color) { m_Color = _color; }

    /// Mirrors the quad about the pivot horizontally / vertically (a mirrored quad is back-facing for "_Cull").
    bool flipX() const { return m_FlipX; }
    void SetFlipX(bool _flip) { m_FlipX = _flip; }
    bool flipY() const { return m_FlipY; }
    void SetFlipY(bool _flip) { m_FlipY = _flip; }

    /// Draw order: layer first, then order within the layer; higher draws later (on top).
    int sortingLayer() const { return m_SortingLayer; }
    /// Sets the layer or the order within it.
    void SetSortingLayer(int _layer) { m_SortingLayer = _layer; }
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int _order) { m_SortingOrder = _order; }

    /// This renderer's own material instance; editing it affects this renderer only.
    Material& material() { return m_Material; }
    const Material& material() const { return m_Material; }
    /// Replaces the material instance by a copy of `_material`.
    void SetMaterial(const Material& _material) { m_Material = _material; }

    /// Drawn size of the sprite in world units before the transform's scale; zero without a sprite,
    /// 1×1 for one that cannot be resolved (the checker stand-in).
    glm::vec2 spriteSize() const;
    /// The sprite's pivot in normalised rect coordinates (0,0 bottom-left).
    glm::vec2 spritePivot() const;
    /// World-space box of the drawn quad (transform position, rotation and scale applied); empty
    /// (zero-size at the position) when there is no sprite.
    Bounds2D bounds() const;
    /// The quad's local-space rectangle in world units (pivot at the origin; flips mirror it about the pivot).
    Bounds2D localBounds() const;
    /// Active and enabled sprite renderers whose entity layer bit is in `_layerMask` (what a camera with that
    /// culling mask may draw).
    static std::size_t CountOnLayers(unsigned _layerMask);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes();
    friend class RenderSystem;

    SpriteRef m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
    int m_SortingLayer = 0;
    int m_SortingOrder = 0;
    Material m_Material;
    std::ptrdiff_t m_liveSlot = -1;
    // What the last draw resolved m_Sprite to; refreshed when the ref or the caches change.
    std::uint32_t m_spriteRevision = 1;  // bumped by SetSprite, the only writer of m_Sprite
    mutable std::uint32_t m_drawnRevision = 0;
    mutable const SpriteInfo* m_drawnInfo = nullptr;
    // Metadata for sizes and bounds, asked for every physics step by dissolving platforms: resolved once.
    const SpriteInfo& Info() const;
    mutable const SpriteInfo* m_infoCache = nullptr;
    mutable std::uint32_t m_infoRevision = 0;
    mutable unsigned m_infoGeneration = 0;
    mutable std::shared_ptr<Texture> m_drawnTexture;
    mutable unsigned m_drawnGeneration = 0;
    // World corners of the last drawn quad, valid while the transform version and flips are unchanged.
    mutable glm::vec3 m_drawnWorld[4];
    mutable glm::vec2 m_drawnLocal[4];
    mutable glm::vec2 m_drawnMin{0.f}, m_drawnMax{0.f};
    mutable std::uint32_t m_drawnTransformVersion = 0;
    mutable unsigned m_drawnFlips = 0;
};

}  // namespace engine
