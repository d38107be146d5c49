/*
 * Small helpers, two of which reach the running engine through Engine::Current() and cope with
 * there being none: a broadcast is dropped, and the desktop asset base falls back to "assets/".
 */
#include "game/support/our_maths.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/io/file_system.hpp"

namespace ozla {

engine::Routine OurMaths::WaitAndDo(float _TimeToWait, std::function<void()> _Action, bool _UnscaledTime) {
    auto now = [_UnscaledTime] { return _UnscaledTime ? engine::Time::unscaledTime() : engine::Time::time(); };
    // The end time is fixed once, so frame lengths are never summed; the action runs on the first
    // check at or past it.
    const double end = now() + _TimeToWait;
    for (;;) {
        if (now() >= end) {
            if (_Action) _Action();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void OurMaths::BroadcastMessageExt(const std::string& methodName, const engine::Value& value, int) {
    if (engine::Engine* e = engine::Engine::Current()) e->Broadcast(methodName, value);
}

void OurMaths::ScaleTransform(engine::Transform& _Transform, const glm::vec3& _Factor) {
    _Transform.SetLocalScale(_Transform.localScale() * _Factor);
}

std::string OurMaths::streamingAssetsPath() {
    engine::Engine* e = engine::Engine::Current();
#ifdef __ANDROID__
    // In a jar: URL the part after '!' is a path inside the archive, so the result is not a plain
    // folder path.
    return "jar:file://" + (e ? e->files().dataPath() : std::string()) + "!assets/";
#else
    return (e ? e->files().assetPath() : std::string("assets")) + "/";
#endif
}

}  // namespace ozla
