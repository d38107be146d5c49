#pragma once
// Conversions between our transforms and Box2D's frames; internal to the physics folder.
#include <cmath>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/transform.hpp"

namespace engine {
class Collider2D;
}

namespace engine::physics_detail {

/// The collider a fixture was made for; null once that collider has left.
inline Collider2D* ColliderOf(b2Fixture* _f) { return reinterpret_cast<Collider2D*>(_f->GetUserData().pointer); }

/// Position and angle (radians) of a body frame in the world.
struct Pose2D {
    glm::vec2 p{0.f};
    float angle = 0.f;
};

inline b2Vec2 ToB2(glm::vec2 _v) { return {_v.x, _v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& _v) { return {_v.x, _v.y}; }

/// Wraps to (-pi, pi] so equal frames compare equal.
inline float WrapAngle(float _a) { return std::atan2(std::sin(_a), std::cos(_a)); }

/// The 2D frame of a transform: its world origin and the direction its local x axis points to in the xy plane.
inline Pose2D PoseOf(const Transform& _t) {
    const glm::mat4 m = _t.localToWorldMatrix();
    return {glm::vec2(m[3]), std::atan2(m[0][1], m[0][0])};
}

/// PoseOf, plus what is left of the transform's 2D linear part once its rotation is taken out (scale, mirroring,
/// shear as k00 k01 k10 k11). Child shapes depend on it; moving or turning the frame leaves it unchanged.
inline Pose2D PoseAndShapeOf(const Transform& _t, glm::vec4& _shape) {
    const glm::mat4 m = _t.localToWorldMatrix();
    const float a = std::atan2(m[0][1], m[0][0]);
    const float c = std::cos(a), s = std::sin(a);
    _shape = glm::vec4(c * m[0][0] + s * m[0][1], -s * m[0][0] + c * m[0][1], c * m[1][0] + s * m[1][1], -s * m[1][0] + c * m[1][1]);
    return {glm::vec2(m[3]), a};
}

/// False for a frame Box2D must never see (NaN or infinite parts corrupt its broad phase).
inline bool IsFinite(const Pose2D& _p) { return std::isfinite(_p.p.x) && std::isfinite(_p.p.y) && std::isfinite(_p.angle); }

/// Box shapes smaller than this (half extent, world units) are not built: they touch nothing.
constexpr float kMinHalfExtent = 0.001f;

}  // namespace engine::physics_detail
