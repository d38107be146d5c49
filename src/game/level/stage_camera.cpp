/*
 * Moves the stage's camera after the heroine and, on a vertical stage, fits the view into an
 * upright column. Awake fixes the rest position and base size, Start measures how far the stage
 * reaches sideways, and LateUpdate then passes her body box to ViewFollow and writes the result to
 * the transform. ViewFollow keeps a height target between frames, so its steps depend on earlier
 * ones. Other cameras changed for the column get their saved settings back in OnDestroy.
 */
#include "game/level/stage_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "game/player/player.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

namespace {
constexpr float kDesignAspect = 16.f / 9.f;

float Approach(float _from, float _to, float _k) { return _from + (_to - _from) * _k; }
}  // namespace

// ---- ViewFollow --------------------------------------------------------------------------------------------

void ViewFollow::Reset(glm::vec2 _rest, glm::vec2 _halfView) {
    rest = _rest;
    halfView = _halfView;
    // With both limits at rest the view cannot move sideways until SetExtent widens them.
    minX = maxX = _rest.x;
    m_TargetY = _rest.y;
    m_HasTarget = true;
}

void ViewFollow::SetExtent(float _left, float _right) {
    // The min and max with rest.x keep the rest position allowed even in a stage narrower than the
    // view. With rest 0, half width 8 and an extent of -8 to 20, the range is 0 to 12.
    minX = std::min(rest.x, _left + halfView.x);
    maxX = std::max(rest.x, _right - halfView.x);
}

glm::vec2 ViewFollow::Step(glm::vec2 _camera, const engine::Bounds2D& _body, bool _grounded, float _dt) {
    // Exponential easing covers the same share of the way per second at any frame rate: ease 6 and
    // a dt of 1/60 give about 0.095. A dt of 0 gives 0, so a paused game does not ease.
    const float k = _dt > 0.f ? 1.f - std::exp(-ease * _dt) : 0.f;
    if (!m_HasTarget) {
        m_TargetY = _camera.y;
        m_HasTarget = true;
    }

    // Up and down. On the ground the view settles where her head has its room (at rest on most floors); in the
    // air it only rises, so a jump does not bob it, unless her feet would leave a raised view.
    const float needUp = _body.max.y + headRoom - halfView.y;
    // needUp is the lowest camera height that leaves headRoom, needDown the highest that leaves
    // footRoom. With half height 5, a head at 4 gives needUp 4 + 2 - 5 = 1, and feet at 1 give
    // needDown 1 - 1.5 + 5 = 4.5.
    const float needDown = _body.min.y - footRoom + halfView.y;
    float target = _grounded ? needUp : std::max(m_TargetY, needUp);
    // Order sets the priority: her feet win over her head, and the rest height wins over both.
    target = std::max(std::min(target, needDown), rest.y);
    m_TargetY = target;
    float y = Approach(_camera.y, target, k);
    // These limits act on the eased position, not the target, so a fast move cannot outrun the
    // easing and carry her out of view.
    y = std::max(y, _body.max.y + edge - halfView.y);
    y = std::min(y, _body.min.y - edge + halfView.y);
    y = std::max(y, rest.y);  // below the rest view is a fall to her death: not followed

    // Sideways, only as far as the stage reaches.
    float targetX = rest.x;
    // Inside the side margins the target stays at rest.x, so the view drifts back to the middle
    // once she leaves a side.
    targetX = std::max(targetX, _body.max.x + sideRoom - halfView.x);
    targetX = std::min(targetX, _body.min.x - sideRoom + halfView.x);
    targetX = std::clamp(targetX, minX, maxX);
    float x = Approach(_camera.x, targetX, k);
    x = std::max(x, _body.max.x + edge - halfView.x);
    x = std::min(x, _body.min.x - edge + halfView.x);
    x = std::clamp(x, minX, maxX);
    return {x, y};
}

glm::vec2 ViewFollow::Settle(glm::vec2 _camera, float _dt) {
    const float k = _dt > 0.f ? 1.f - std::exp(-ease * _dt) : 0.f;
    // Drops any raised target, which an airborne Step would otherwise hold on to when she returns.
    m_TargetY = rest.y;
    return {Approach(_camera.x, rest.x, k), Approach(_camera.y, rest.y, k)};
}

// ---- StageCamera -------------------------------------------------------------------------------------------

StageCamera* StageCamera::current = nullptr;

engine::Camera* StageCamera::ViewCamera() {
    if (current)
        if (engine::Camera* cam = current->GetComponent<engine::Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    return engine::Camera::main();
}

// The first usable collider replaces whatever the caller's box held; the box is left untouched
// when the result is false.
bool StageCamera::BodyBox(const Player& _player, engine::Bounds2D& _box) {
    bool any = false;
    for (const auto& ref : _player.m_TriggersAndColliders.m_Colliders) {
        const engine::Collider2D* c = ref.get();
        if (!c || c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const engine::Bounds2D b = c->bounds();
        if (!any) _box = b;
        _box.min = glm::min(_box.min, b.min);
        _box.max = glm::max(_box.max, b.max);
        any = true;
    }
    return any;
}

engine::Bounds2D StageCamera::ViewBox(const engine::Camera& _camera) {
    engine::Bounds2D box;
    _camera.WorldRect(box.min, box.max);
    const glm::vec2 c = box.center();
    const glm::vec2 half = box.size() * 0.5f;
    // A half view of 12 by 5 is cut to 8.89 by 5, while an upright 5 by 8.89 stays as it is.
    const float halfWidth = std::min(half.x, half.y * kDesignAspect);
    box.min = {c.x - halfWidth, c.y - half.y};
    box.max = {c.x + halfWidth, c.y + half.y};
    return box;
}

// On 1920 × 1080 the screen ratio is 1.778, so the column is 0.5625 / 1.778 = 0.316 of the width,
// starting at 0.342. A screen narrower than 9:16 gets the full width and bars above and below.
// Sizes under 1 count as 1, which avoids dividing by zero.
glm::vec4 StageCamera::PortraitRect(int _width, int _height) {
    constexpr float kPortrait = 9.f / 16.f;
    const float w = float(std::max(1, _width)), h = float(std::max(1, _height));
    const float screen = w / h;
    if (screen > kPortrait) {
        const float rw = kPortrait / screen;
        return {(1.f - rw) * 0.5f, 0.f, rw, 1.f};
    }
    const float rh = screen / kPortrait;
    return {0.f, (1.f - rh) * 0.5f, 1.f, rh};
}

void StageCamera::Awake() {
    current = this;
    engine::Camera* cam = GetComponent<engine::Camera>();
    // Must be read before ApplyPortrait, which overwrites the camera's size with a multiple of it.
    if (cam) m_BaseSize = cam->orthographicSize();
    // The stage's settings are read (not yet awake) when the camera, first in the file, wakes.
    if (engine::Engine* e = engine::Engine::Current())
        for (LevelProperties* lp : e->FindObjectsOfType<LevelProperties>(true))
            if (lp->entity().scene() == entity().scene()) m_Portrait = lp->m_IsVertical;
    // A stage reloaded after a death is drawn before its Start: the background's camera joins the column now.
    if (m_Portrait) {
        CollectCompanions();
        ApplyPortrait();
    }
    m_Follow.headRoom = m_HeadRoom;
    m_Follow.footRoom = m_FootRoom;
    m_Follow.sideRoom = m_SideRoom;
    m_Follow.ease = m_Ease;
    m_Follow.edge = m_Edge;
    const glm::vec3 p = transform().position();
    // Measured after ApplyPortrait, so a vertical stage starts with the half view of its column.
    const glm::vec2 half = cam ? ViewBox(*cam).size() * 0.5f : glm::vec2(m_BaseSize * kDesignAspect, m_BaseSize);
    m_Follow.Reset({p.x, p.y}, half);
}

void StageCamera::CollectCompanions() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    engine::Engine* e = engine::Engine::Current();
    // Collects once only: a second pass after ApplyPortrait would save the column as a companion's
    // original rect, and OnDestroy would restore that.
    if (!cam || !e || !m_Companions.empty()) return;
    // The world background's camera draws below this one; on a vertical stage it shows the same column.
    for (engine::Camera* other : e->FindObjectsOfType<engine::Camera>())
        if (other != cam && other->entity().scene() != entity().scene() && !other->targetTexture() && other->depth() < cam->depth())
            m_Companions.push_back({engine::Ref<engine::Camera>(other), other->rect(), other->orthographicSize()});
}

void StageCamera::Start() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    // A background loaded after the stage joins here.
    CollectCompanions();
    if (m_Portrait) ApplyPortrait();
    m_Follow.halfView = ViewBox(*cam).size() * 0.5f;
    MeasureExtent();
}

void StageCamera::MeasureExtent() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    bool any = false;
    float left = 0.f, right = 0.f;
    for (engine::Collider2D* c : e->FindObjectsOfType<engine::Collider2D>()) {
        // Her own colliders are left out, so where she stands does not stretch the stage.
        if (c->entity().scene() != entity().scene() || c->GetComponentInParent<Player>(true)) continue;
        const engine::Bounds2D b = c->bounds();
        left = any ? std::min(left, b.min.x) : b.min.x;
        right = any ? std::max(right, b.max.x) : b.max.x;
        any = true;
    }
    // With no colliders the limits stay at rest.x and the view never moves sideways.
    if (any) m_Follow.SetExtent(left, right);
}

void StageCamera::ApplyPortrait() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    // Set every frame: a resized window or the screen adaptation's widening must not leave the column.
    const glm::vec4 rect = PortraitRect(engine::Screen::width(), engine::Screen::height());
    cam->SetRect(rect);
    // The size is half the view's height: a base of 5 becomes 8.89, and 9/16 of that is a half
    // width of 5, so the old height is now the width.
    cam->SetOrthographicSize(m_BaseSize * kDesignAspect);
    for (const Companion& c : m_Companions)
        if (engine::Camera* other = c.camera.get()) {
            other->SetRect(rect);
            other->SetOrthographicSize(m_BaseSize);
        }
}

void StageCamera::LateUpdate() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    if (m_Portrait) ApplyPortrait();
    // Read again each frame because a resized window changes the visible box.
    m_Follow.halfView = ViewBox(*cam).size() * 0.5f;
    const glm::vec3 p = transform().position();
    Player* player = LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr;
    engine::Bounds2D body;
    glm::vec2 next;
    if (player && player->entity().activeInHierarchy() && BodyBox(*player, body)) {
        next = m_Follow.Step({p.x, p.y}, body, player->Grounded(), engine::Time::deltaTime());
    } else {
        next = m_Follow.Settle({p.x, p.y}, engine::Time::deltaTime());
    }
    // Keeps the camera's z, and leaves the transform alone while the view is still.
    if (next.x != p.x || next.y != p.y) transform().SetPosition({next.x, next.y, p.z});
}

void StageCamera::OnDestroy() {
    // The next stage's camera may already have put itself here in its Awake; it must not be
    // cleared.
    if (current == this) current = nullptr;
    // The world background outlives the stage: the next stage may be a horizontal one.
    for (const Companion& c : m_Companions)
        if (engine::Camera* other = c.camera.get()) {
            other->SetRect(c.rect);
            other->SetOrthographicSize(c.size);
        }
    m_Companions.clear();
}

}  // namespace ozla
