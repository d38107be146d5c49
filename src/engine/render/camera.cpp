/*
 * Lists enabled cameras in the render registry, finds the main one among them, and converts
 * between screen pixels and world units. The conversions build on each other: target size gives
 * the pixel viewport, that gives the aspect, and the aspect shapes the projection. Matrices are
 * computed afresh on each call, so a moved camera or resized screen shows up at once.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/render/render_target.hpp"

namespace engine {

Camera::Camera() = default;
// The registry hands out raw pointers, so a destroyed camera must not stay listed.
Camera::~Camera() { RenderRegistry::Get().cameras.Remove(m_liveSlot); }

void Camera::OnEnable() { RenderRegistry::Get().cameras.Add(this, m_liveSlot); }
void Camera::OnDisable() { RenderRegistry::Get().cameras.Remove(m_liveSlot); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras.items()) {
        if (!c->IsAlive()) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Registry order changes on removal; creation order (instance id) keeps "first" stable.
        if (!first || c->InstanceId() < first->InstanceId()) first = c;
    }
    return first;
}

Camera* Camera::mainIn(const Scene* _scene) {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras.items()) {
        // Unlike main(), there is no fallback to an untagged camera; among several matches the
        // lowest instance id wins.
        if (!c->IsAlive() || c->entity().scene() != _scene || !c->CompareTag("MainCamera")) continue;
        if (!best || c->InstanceId() < best->InstanceId()) best = c;
    }
    return best;
}

glm::vec2 Camera::targetSize() const {
    if (m_target) return {float(m_target->width()), float(m_target->height())};
    return {float(std::max(1, Screen::width())), float(std::max(1, Screen::height()))};
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 size = targetSize();
    // A rect of (0.5, 0, 0.5, 1) on a 1920 x 1080 target gives (960, 0, 960, 1080).
    return {m_Rect.x * size.x, m_Rect.y * size.y, m_Rect.z * size.x, m_Rect.w * size.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A viewport without height answers 1 instead of dividing by zero.
    return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::viewMatrix() const {
    // Rotation about z only matters in 2D; scale never applies to a camera.
    const Transform& t = transform();
    // This matrix places the camera in the world; its inverse brings world points into camera
    // space.
    glm::mat4 world = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    // The size is half the height: 5 at 16:9 gives a half width of about 8.89, so the view spans
    // about 17.8 x 10 units.
    const float h = m_OrthographicSize;
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, m_NearClip, m_FarClip);
}

glm::mat4 Camera::viewProjection() const { return projectionMatrix() * viewMatrix(); }

namespace {

// A screen point on the near plane through the inverse of the view-projection, in the viewport `_r` (pixels).
glm::vec2 Unproject(const glm::mat4& _inverse, const glm::vec4& _r, float _x, float _y) {
    // Maps pixels to -1..1: x 1440 in a viewport 1920 wide from 0 gives 0.5. A viewport without
    // width maps to the centre.
    const float nx = _r.z > 0.f ? (_x - _r.x) / _r.z * 2.f - 1.f : 0.f;
    const float ny = _r.w > 0.f ? (_y - _r.y) / _r.w * 2.f - 1.f : 0.f;
    glm::vec4 w = _inverse * glm::vec4(nx, ny, 0.f, 1.f);
    w /= w.w;
    return {w.x, w.y};
}

}  // namespace

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& _screen) const {
    const glm::vec2 w = Unproject(glm::inverse(viewProjection()), pixelRect(), _screen.x, _screen.y);
    // Depth does not shift x and y in an orthographic view. It only adds to the camera's z: a
    // camera at -10 and a screen z of 10 give world z 0.
    return {w.x, w.y, transform().position().z + _screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& _world) const {
    const glm::vec4 r = pixelRect();
    glm::vec4 c = viewProjection() * glm::vec4(_world, 1.f);
    if (c.w != 0.f) c /= c.w;
    // Reverses the mapping in Unproject: 0.5 becomes 0.75 of the width, which is pixel 1440 of
    // 1920.
    return {r.x + (c.x * 0.5f + 0.5f) * r.z, r.y + (c.y * 0.5f + 0.5f) * r.w, _world.z - transform().position().z};
}

void Camera::WorldRect(glm::vec2& _min, glm::vec2& _max) const {
    // The four corners as ScreenToWorldPoint finds them, through one inverse instead of four (game logic asks
    // for this every frame).
    const glm::vec4 r = pixelRect();
    const glm::mat4 inverse = glm::inverse(viewProjection());
    const glm::vec2 corners[4] = {Unproject(inverse, r, r.x, r.y), Unproject(inverse, r, r.x + r.z, r.y), Unproject(inverse, r, r.x, r.y + r.w),
                                  Unproject(inverse, r, r.x + r.z, r.y + r.w)};
    // Starting from a real corner avoids an artificial first bound. For a camera turned about z
    // the result is the upright box around the view, larger than the view itself.
    _min = _max = corners[0];
    for (const auto& c : corners) {
        _min = glm::min(_min, c);
        _max = glm::max(_max, c);
    }
}

bool Camera::canKeepPicture() const {
#ifdef __EMSCRIPTEN__
    // Chromium's software WebGL 2 leaves the blit from a kept picture into the canvas unseen: draw every frame.
    return false;
#else
    // Together these mean the camera covers its whole target with opaque colour. With a smaller
    // viewport, no colour clear or a see-through background, what was drawn below could show.
    return m_CacheStatic && m_Rect == glm::vec4(0.f, 0.f, 1.f, 1.f) && m_ClearFlags == ClearFlags::SolidColor && m_BackgroundColor.a >= 1.f;
#endif
}

void Camera::AddCommandList(std::shared_ptr<CommandList> _list, ListPoint _point) {
    if (!_list) return;
    // Removing first keeps a list attached at most once, so adding it again moves it to the end of
    // the chosen point. The by-value parameter keeps it alive meanwhile.
    RemoveCommandList(_list);
    (_point == ListPoint::BeforeSprites ? m_beforeLists : m_commandLists).push_back(std::move(_list));
}

void Camera::RemoveCommandList(const std::shared_ptr<CommandList>& _list) {
    std::erase(m_commandLists, _list);
    std::erase(m_beforeLists, _list);
}

}  // namespace engine
