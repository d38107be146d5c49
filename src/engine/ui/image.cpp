/*
 * Draws a sprite, or a plain colour, as one quad, as up to nine patches, or as a partly filled
 * quad. BuildQuads looks the sprite up through Info, fetches its texture if GL exists, optionally
 * narrows the rectangle to the sprite's proportions, and then cuts rectangle and UVs together. The
 * sprite entry and the texture are cached between draws, each with its own test for being stale.
 * Layout reads the same entry through spriteSize, so a new sprite marks the layout dirty while
 * fill changes do not.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/render/sprite_library.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Image::SetSprite(const SpriteRef& _s) {
    // Setting the same sprite again must not cost a layout pass.
    if (_s == m_Sprite) return;
    m_Sprite = _s;
    UiSystem::MarkLayoutDirty();  // preferred sizes follow the sprite
}

void Image::SetFillAmount(float _f) { m_FillAmount = std::clamp(_f, 0.f, 1.f); }

const SpriteInfo* Image::Info() const {
    if (m_Sprite.empty()) return nullptr;
    // The cached pointer is used only while both the sprite ref and the library's generation match
    // those it was resolved for; a changed generation forces a new lookup even for the same
    // sprite.
    if (!m_info || m_infoRef != m_Sprite || m_infoGeneration != SpriteLibrary::Generation()) {
        m_info = &SpriteLibrary::Resolve(m_Sprite);
        m_infoRef = m_Sprite;
        m_infoGeneration = SpriteLibrary::Generation();
    }
    return m_info;
}

glm::vec2 Image::spriteSize() const {
    const SpriteInfo* info = Info();
    return info ? glm::vec2(info->rect.z, info->rect.w) : glm::vec2(0.f);
}

bool Image::LayoutSizes(int _axis, float, float& _min, float& _preferred) const {
    const glm::vec2 s = spriteSize();
    _min = 0.f;
    _preferred = s[_axis];
    // Without a sprite this answers false, so GetLayoutSizes goes on to the element's next
    // graphic.
    return s != glm::vec2(0.f);
}

void Image::BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UiRect r = rt->rect();
    // The negated form also stops NaN sizes.
    if (!(r.width > 0.f) || !(r.height > 0.f)) return;  // an inside-out rectangle draws nothing
    const SpriteInfo* info = Info();
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};
    std::shared_ptr<Texture> tex;
    if (info) {
        uv = info->uv();
        if (_ctx.hasGL) {
            // Loads when the path changes or no texture is held, so a load that left m_texture
            // null is tried again at the next draw.
            if (m_texturePath != info->texturePath || !m_texture) {
                m_texture = info->texturePath.empty() ? TextureCache::Placeholder()
                                                      : TextureCache::Load(info->texturePath, info->pointFilter ? Texture::Filter::Point : Texture::Filter::Linear);
                m_texturePath = info->texturePath;
            }
            tex = m_texture;
        }
    }
    UiQuad base;
    base.color = drawColor();
    base.texture = tex;
    base.material = hasCustomMaterial() ? &m_Material : nullptr;
    // Effect shaders see the element's whole rectangle, however it is cut up or fitted.
    base.localRect = {r.x, r.y, r.x + r.width, r.y + r.height};

    // Shrinks one axis and shares out the freed space by the pivot: a square sprite in a 200 × 100
    // rectangle becomes 100 wide, and a pivot x of 0.5 moves it 50 to the right.
    if (info && m_PreserveAspect && m_Type != Type::Sliced && info->rect.w > 0.f && r.height > 0.f) {
        const float spriteAspect = info->rect.z / info->rect.w;
        const float rectAspect = r.width / r.height;
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        }
    }

    if (m_Type == Type::Sliced && info && m_Border != glm::vec4(0.f)) {
        // Nine patches: borders keep their size, the middle stretches. Borders shrink together on a small rect.
        float bl = m_Border.x, bb = m_Border.y, br = m_Border.z, bt = m_Border.w;
        // Borders of 30 + 30 on a width of 40 scale by 2/3 to 20 each, so they meet instead of
        // crossing. Only the geometry shrinks; the UV cuts below keep the full border.
        const float sx = (bl + br) > r.width && (bl + br) > 0.f ? r.width / (bl + br) : 1.f;
        const float sy = (bb + bt) > r.height && (bb + bt) > 0.f ? r.height / (bb + bt) : 1.f;
        const float xs[4] = {r.x, r.x + bl * sx, r.x + r.width - br * sx, r.x + r.width};
        const float ys[4] = {r.y, r.y + bb * sy, r.y + r.height - bt * sy, r.y + r.height};
        const glm::vec2 ts = info->textureSize;
        // UVs run over the whole texture, so pixel borders are divided by the texture's size and
        // not the sprite's.
        const float us[4] = {uv.x, uv.x + bl / ts.x, uv.z - br / ts.x, uv.z};
        const float vs[4] = {uv.w, uv.w - bb / ts.y, uv.y + bt / ts.y, uv.y};  // v from the top row, ys from the bottom
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !m_FillCenter) continue;
                // Skips patches without area, such as the column of a zero border.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                UiQuad q = base;
                q.rect = {xs[i], ys[j], xs[i + 1], ys[j + 1]};
                // The rect lists its bottom edge first but the uv its top edge first, hence vs[j +
                // 1] before vs[j].
                q.uv = {us[i], vs[j + 1], us[i + 1], vs[j]};
                _out.push_back(std::move(q));
            }
        return;
    }

    UiQuad q = base;
    q.rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    q.uv = uv;
    if (m_Type == Type::Filled) {
        const float f = std::clamp(m_FillAmount, 0.f, 1.f);
        if (f <= 0.f) return;
        if (m_FillMethod == FillMethod::Horizontal) {
            // Rectangle and UV are cut by the same share, so the sprite is cropped and not
            // squeezed: 0.25 of a 200 wide quad keeps the left 50 and the first quarter of the u
            // range.
            if (m_FillOrigin == 0) q.rect.z = r.x + r.width * f, q.uv.z = uv.x + (uv.z - uv.x) * f;
            else q.rect.x = r.x + r.width * (1.f - f), q.uv.x = uv.z - (uv.z - uv.x) * f;
        } else {
            // Filling from the bottom lowers the top edge, and as v grows downwards the top v
            // moves towards uv.w: with v from 0 to 1, a fill of 0.25 starts at 0.75.
            if (m_FillOrigin == 0) q.rect.w = r.y + r.height * f, q.uv.y = uv.w - (uv.w - uv.y) * f;
            else q.rect.y = r.y + r.height * (1.f - f), q.uv.w = uv.y + (uv.w - uv.y) * f;
        }
    }
    _out.push_back(std::move(q));
}

}  // namespace engine
