#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_target.hpp"

namespace engine {

class SpriteRenderer;

/// A recorded list of drawing commands replayed every frame: after a camera's sprites when attached to a
/// camera, or after all cameras when added to the render system. Record once, or clear and re-record.
class CommandList {
public:
    /// Drops every recorded command; the storage is kept, so re-recording the same list allocates nothing.
    void Clear();
    /// True when nothing is recorded.
    bool empty() const { return m_commands.empty(); }

    /// Later commands draw into `_target`; null means the camera's own target (the screen for screen passes).
    /// With `_cameraViewport`, the target is drawn through the camera's viewport scaled to the target's size,
    /// so a screen-sized map lines up pixel for pixel with the screen (black bars included).
    void SetRenderTarget(std::shared_ptr<RenderTarget> _target, bool _cameraViewport = false);
    /// Later draws into the current target cover only this rectangle (pixels: x, y from the bottom-left, width,
    /// height) until the next SetRenderTarget: tiles of an atlas.
    void SetViewport(const glm::vec4& _pixels);
    /// Fills the current target's colour (within the viewport).
    void ClearRenderTarget(const Color& _color);
    /// A quad covering the current target, drawn with `_material`. Its local coordinates are reference pixels
    /// from the centre (1080 high, width by aspect), so screen dissolves use the same units on any screen.
    void DrawFullScreen(const Material& _material);
    /// Draws `_source` (as "_MainTex") over the whole of `_dest` (null: the current target) through `_material`.
    void Blit(std::shared_ptr<Texture> _source, std::shared_ptr<RenderTarget> _dest, const Material& _material);
    /// A unit quad (-0.5..0.5) placed by `_matrix` in world space and seen through the camera.
    void DrawQuad(const glm::mat4& _matrix, const Material& _material);
    /// Draws a sprite renderer's quad with another material (occluder passes).
    void DrawRenderer(const SpriteRenderer* _renderer, const Material& _material);
    /// Shared-material forms: the list keeps the material alive and copies nothing (lists re-recorded every
    /// frame use these).
    void Blit(std::shared_ptr<Texture> _source, std::shared_ptr<RenderTarget> _dest, std::shared_ptr<const Material> _material);
    void DrawQuad(const glm::mat4& _matrix, std::shared_ptr<const Material> _material);
    /// Draws many renderers with one material as one batch (neighbours sharing a texture are one draw call);
    /// each keeps its own colour as the vertex colour.
    void DrawRenderers(const SpriteRenderer* const* _renderers, std::size_t _count, std::shared_ptr<const Material> _material);
    /// Values every shader of later draws reads when its material does not set the name.
    void SetGlobalFloat(const std::string& _name, float _value);
    /// As SetGlobalFloat for vec4, colour, mat4 and sampler uniforms.
    void SetGlobalVector(const std::string& _name, const glm::vec4& _value);
    void SetGlobalColor(const std::string& _name, const Color& _value) { SetGlobalVector(_name, _value.ToVec4()); }
    void SetGlobalMatrix(const std::string& _name, const glm::mat4& _value);
    void SetGlobalTexture(const std::string& _name, std::shared_ptr<Texture> _texture);

    /// Recorded commands, replayed by the render system.
    struct SetTarget { std::shared_ptr<RenderTarget> target; bool cameraViewport; };
    struct ClearTarget { Color color; };
    struct Viewport { glm::vec4 pixels; };
    struct FullScreen { std::shared_ptr<const Material> material; std::shared_ptr<Texture> source; bool hasDest; std::shared_ptr<RenderTarget> dest; };
    struct Quad { glm::mat4 matrix; std::shared_ptr<const Material> material; };
    /// Renderers `first` .. `first + count` of renderers().
    struct Renderers { std::size_t first, count; std::shared_ptr<const Material> material; };
    struct GlobalFloat { std::string name; float value; };
    struct GlobalVector { std::string name; glm::vec4 value; };
    struct GlobalMatrix { std::string name; glm::mat4 value; };
    struct GlobalTexture { std::string name; std::shared_ptr<Texture> texture; };
    using Command = std::variant<SetTarget, ClearTarget, Viewport, FullScreen, Quad, Renderers, GlobalFloat, GlobalVector, GlobalMatrix, GlobalTexture>;
    const std::vector<Command>& commands() const { return m_commands; }
    /// The renderers the Renderers commands draw.
    const std::vector<Ref<SpriteRenderer>>& renderers() const { return m_renderers; }
    /// Draws the commands ask for (a batch counts once; the render system may need more for many textures).
    int drawCount() const;

private:
    std::vector<Command> m_commands;
    std::vector<Ref<SpriteRenderer>> m_renderers;
};

}  // namespace engine
