/*
 * Stores only local position, rotation and scale, and composes world values on demand by walking
 * up m_parent. World setters convert their argument into the parent's space and hand it to the
 * local setters, which end in Touch so that versions rise through the whole subtree. Each entity
 * is owned by one list, either its parent's m_children or the scene's m_roots, and SetParent and
 * SetSiblingIndex move that owning pointer.
 */
#include "engine/core/transform.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/scene.hpp"

namespace engine {

namespace {
float Wrap360(float _deg) {
    // fmod keeps the sign of its first argument: -450 gives -90, which the next line lifts to 270.
    float d = std::fmod(_deg, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 359.9995f) d = 0.f;  // keep 360 - epsilon from reading as 360
    return d;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& _deg) {
    const glm::vec3 r = glm::radians(_deg);
    // The matrix is Y * X * Z, so the angles go in as y, x, z. QuatToEuler extracts in the same
    // order; changing one without the other breaks the round trip.
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 QuatToEuler(const glm::quat& _q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(_q)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform::Transform() = default;
Transform::~Transform() = default;

// Descendants get a new version too, because their world placement depends on this transform. The
// cost grows with the size of the subtree.
void Transform::Touch() {
    ++m_version;
    MarkChanged();
    for (auto& c : m_children) c->transform().Touch();
}

void Transform::SetLocalPosition(const glm::vec3& _p) {
    m_localPosition = _p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& _q) {
    // Unit length is restored on each store, so repeated products in Rotate don't build up
    // rounding drift.
    m_localRotation = glm::normalize(_q);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& _s) {
    m_localScale = _s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then translate. With scale 2, no rotation and
    // position (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.f), m_localPosition) * glm::mat4_cast(m_localRotation) * glm::scale(glm::mat4(1.f), m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}
// Needs a non-zero scale on each axis up to the root, since a zero makes the matrix singular.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    // The w of 1 lets the parent's translation take part. This transform's own rotation and scale
    // don't affect where it sits.
    return glm::vec3(m_parent->localToWorldMatrix() * glm::vec4(m_localPosition, 1.f));
}
glm::quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }
// Multiplies axis by axis and ignores rotation, so it is only approximate below a rotated parent
// with uneven scale.
glm::vec3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

void Transform::SetPosition(const glm::vec3& _p) {
    if (!m_parent) return SetLocalPosition(_p);
    SetLocalPosition(glm::vec3(m_parent->worldToLocalMatrix() * glm::vec4(_p, 1.f)));
}
// Solves parent * local = _q for local, hence the inverse on the left.
void Transform::SetRotation(const glm::quat& _q) { SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * _q : _q); }

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& _d) { SetLocalRotation(EulerToQuat(_d)); }
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& _d) { SetRotation(EulerToQuat(_d)); }

void Transform::Translate(const glm::vec3& _delta, bool _worldSpace) {
    // The local branch turns the delta by the local rotation but doesn't scale it, so the step is
    // measured in the parent's units.
    if (_worldSpace) SetPosition(position() + _delta);
    else SetLocalPosition(m_localPosition + m_localRotation * _delta);
}
// Multiplying on the right turns about the transform's own axes; on the left it would turn about
// the parent's.
void Transform::Rotate(const glm::vec3& _degrees) { SetLocalRotation(m_localRotation * EulerToQuat(_degrees)); }

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::TransformPoint(const glm::vec3& _l) const { return glm::vec3(localToWorldMatrix() * glm::vec4(_l, 1.f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& _w) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(_w, 1.f)); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// at() throws std::out_of_range for a bad index.
Transform& Transform::GetChild(std::size_t _index) const { return m_children.at(_index)->transform(); }

Transform* Transform::Find(const std::string& _path) const {
    const auto slash = _path.find('/');
    const std::string head = _path.substr(0, slash);
    for (const auto& c : m_children) {
        if (c->name() != head) continue;
        if (slash == std::string::npos) return &c->transform();
        // Siblings may share a name, so a failed descent goes on to the next match: for "a/b", a
        // second "a" is tried when the first has no "b".
        if (Transform* t = c->transform().Find(_path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse itself as parent.
bool Transform::IsChildOf(const Transform& _ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &_ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // With neither parent nor scene, its own child list stands in. This entity isn't in it, so the
    // result is 0.
    const auto& list = m_parent ? m_parent->m_children : entity().scene() ? entity().scene()->m_roots : m_children;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &entity()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int _index) {
    auto* list = m_parent ? &m_parent->m_children : entity().scene() ? &entity().scene()->m_roots : nullptr;
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    const int to = std::clamp(_index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto moving = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The target counts positions after the removal: moving A from 0 to 2 in A B C D leaves B C D,
    // then gives B C A D.
    list->insert(list->begin() + to, std::move(moving));
    Touch();
}
// The huge index is clamped to the last slot.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::ReserveChildren(std::size_t _n) { m_children.reserve(_n); }

void Transform::SetParent(Transform* _parent, bool _worldPositionStays) {
    if (_parent == m_parent) return;
    if (_parent && _parent->IsChildOf(*this)) return;  // would make a cycle
    // World placement must be read before m_parent changes, as it is composed through the old
    // parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    Entity& self = entity();
    // Holds the entity's ownership while it is in neither list.
    std::unique_ptr<Entity> owned = ObjectLifecycle::Detach(self);
    if (!owned) return;
    Scene* scene = _parent ? _parent->entity().scene() : self.scene();
    m_parent = _parent;
    if (_parent) _parent->m_children.push_back(std::move(owned));
    else if (scene) scene->m_roots.push_back(std::move(owned));
    else return;  // nowhere to live: a root prototype cannot lose its library (never happens in practice)
    ObjectLifecycle::SetSceneRecursive(self, scene, _parent ? _parent->entity().IsPrototype() : false);

    if (_worldPositionStays) {
        if (_parent) {
            m_localPosition = glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(worldPos, 1.f));
            m_localRotation = glm::normalize(glm::inverse(_parent->rotation()) * worldRot);
            const glm::vec3 ps = _parent->lossyScale();
            // Undoes the parent's scale per axis: world 6 under parent 2 stores 3. A parent axis
            // of 0 can't be divided out, so 0 is stored.
            m_localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // The fields above were written directly, so this one call stands in for the setters' Touch.
    Touch();
    ObjectLifecycle::RefreshActivation(self);
}

}  // namespace engine
