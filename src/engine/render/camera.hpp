#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

class CommandList;
class Scene;
class RenderTarget;

/// Orthographic 2D camera at its transform, looking along +z (sprites at z 0, camera at z -10 as usual).
/// Cameras draw in ascending depth; z never clips and never sorts.
class Camera : public Component {
public:
    /// SolidColor clears colour (and depth); Depth clears only depth, so the cameras below show through;
    /// Nothing leaves the target as it is.
    enum class ClearFlags { SolidColor = 0, Nothing = 1, Depth = 2 };

    /// A camera with size 5, blue-grey background, depth 0, full viewport.
    Camera();
    ~Camera() override;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// The enabled camera tagged "MainCamera" of one scene (the oldest when several); null when none.
    static Camera* mainIn(const Scene* _scene);

    /// Half the view's height in world units.
    float orthographicSize() const { return m_OrthographicSize; }
    /// Sets the half height; any time.
    void SetOrthographicSize(float _size) { m_OrthographicSize = _size; }
    /// Colour the viewport is cleared to (with ClearFlags::SolidColor).
    Color backgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(Color _c) { m_BackgroundColor = _c; }
    /// Whether the viewport is cleared before drawing.
    ClearFlags clearFlags() const { return m_ClearFlags; }
    void SetClearFlags(ClearFlags _f) { m_ClearFlags = _f; }
    /// Lower depth draws first.
    float depth() const { return m_Depth; }
    void SetDepth(float _d) { m_Depth = _d; }
    /// Normalised viewport (x, y, width, height) on its target; (0,0,1,1) is the whole target.
    const glm::vec4& rect() const { return m_Rect; }
    void SetRect(const glm::vec4& _r) { m_Rect = _r; }
    /// Only renderers whose entity layer bit is set are drawn (default: all).
    unsigned cullingMask() const { return m_CullingMask; }
    void SetCullingMask(unsigned _m) { m_CullingMask = _m; }
    /// Keeps what the camera drew in a render target of its own and shows that again while nothing it draws
    /// has changed (backdrops that never move). Only a full-viewport camera with an opaque clear colour
    /// and no particles or command lists uses it; the others draw as usual.
    bool cacheStatic() const { return m_CacheStatic; }
    void SetCacheStatic(bool _on) { m_CacheStatic = _on; }
    /// True when the camera could draw through a kept picture: cacheStatic, full viewport, opaque clear colour,
    /// on a platform that shows such copies.
    bool canKeepPicture() const;
    /// canKeepPicture() with no list before its sprites: the camera draws through its kept picture, and its lists
    /// after the sprites run every frame over the copy and read it as the global texture kPictureTexture.
    bool keepsPicture() const { return canKeepPicture() && m_beforeLists.empty(); }
    /// The global texture name under which a camera's after-sprites lists read its kept picture.
    static constexpr const char* kPictureTexture = "_CameraPicture";
    /// Where this camera draws; null draws to the screen.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTarget> _target) { m_target = std::move(_target); }

    /// Pixel size of what the camera draws into (the screen or its target).
    glm::vec2 targetSize() const;
    /// The viewport in target pixels (x, y from the bottom-left, width, height).
    glm::vec4 pixelRect() const;
    /// Viewport width over height.
    float aspect() const;
    /// World to camera space (position and z rotation only).
    glm::mat4 viewMatrix() const;
    /// Orthographic projection of the viewport.
    glm::mat4 projectionMatrix() const;
    /// Projection × view.
    glm::mat4 viewProjection() const;
    /// Screen pixels (y up from the bottom, z = distance in front of the camera) to world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& _screen) const;
    /// World to screen pixels (y up from the bottom, z = distance in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& _world) const;
    /// Visible world rectangle (min, max) at the camera's position.
    void WorldRect(glm::vec2& _min, glm::vec2& _max) const;

    /// Where in the camera's drawing an attached list runs: before its sprites (after the clear), so the
    /// sprites can read what the list drew this frame, or after them.
    enum class ListPoint { BeforeSprites = 0, AfterSprites = 1 };
    /// Attaches a command list at `_point`; lists at one point run in the order added.
    void AddCommandList(std::shared_ptr<CommandList> _list, ListPoint _point = ListPoint::AfterSprites);
    /// Detaches a list from either point; unknown lists are ignored.
    void RemoveCommandList(const std::shared_ptr<CommandList>& _list);
    /// The lists run after the sprites, in run order.
    const std::vector<std::shared_ptr<CommandList>>& commandLists() const { return m_commandLists; }
    /// The lists run before the sprites, in run order.
    const std::vector<std::shared_ptr<CommandList>>& commandListsBeforeSprites() const { return m_beforeLists; }
    /// True when any list is attached.
    bool hasCommandLists() const { return !m_commandLists.empty() || !m_beforeLists.empty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes();

    float m_OrthographicSize = 5.f;
    Color m_BackgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    ClearFlags m_ClearFlags = ClearFlags::SolidColor;
    float m_Depth = 0.f;
    glm::vec4 m_Rect{0.f, 0.f, 1.f, 1.f};
    unsigned m_CullingMask = 0xffffffffu;
    bool m_CacheStatic = false;
    float m_NearClip = -1000.f;
    float m_FarClip = 1000.f;
    std::shared_ptr<RenderTarget> m_target;
    std::vector<std::shared_ptr<CommandList>> m_commandLists;
    std::vector<std::shared_ptr<CommandList>> m_beforeLists;
    std::ptrdiff_t m_liveSlot = -1;
};

}  // namespace engine
