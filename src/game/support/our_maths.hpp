#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/routine.hpp"
#include "engine/core/value.hpp"

namespace engine {
class Transform;
}

namespace ozla {

/// Small helpers shared across the game: delayed calls, broadcasts, scaling and the asset folder base.
class OurMaths {
public:
    /// A routine for the caller to start: runs `_Action` once `_TimeToWait` seconds have passed,
    /// on real time when `_UnscaledTime`, else on game time. A wait of 0 or less runs it while starting.
    static engine::Routine WaitAndDo(float _TimeToWait, std::function<void()> _Action, bool _UnscaledTime);
    /// Calls the operation `methodName` on every active behaviour that has one; `options` is unused.
    static void BroadcastMessageExt(const std::string& methodName, const engine::Value& value = {}, int options = 0);
    /// Multiplies the local scale component by component.
    static void ScaleTransform(engine::Transform& _Transform, const glm::vec3& _Factor);
    /// Base of the read-only asset folder, ending in '/': a plain folder on desktop.
    static std::string streamingAssetsPath();
};

}  // namespace ozla
