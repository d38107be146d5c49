#pragma once
#include <memory>

#include "engine/render/texture.hpp"

namespace engine {

/// An offscreen colour target (framebuffer + texture). Without GL it only keeps its size.
class RenderTarget {
public:
    /// Makes a target; with no GL context it has no framebuffer and drawing into it does nothing.
    static std::shared_ptr<RenderTarget> Create(int _width, int _height, Texture::Filter _filter = Texture::Filter::Linear);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Size in pixels.
    int width() const { return m_texture ? m_texture->width() : 0; }
    int height() const { return m_texture ? m_texture->height() : 0; }
    /// The colour texture, usable as a material texture.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    /// The GL framebuffer name; 0 without GL. Only the render folder reads it.
    unsigned framebuffer() const { return m_framebuffer; }

private:
    RenderTarget() = default;
    std::shared_ptr<Texture> m_texture;
    unsigned m_framebuffer = 0;
    unsigned m_contextGeneration = 0;
};

}  // namespace engine
