// What the browser page (and its test) can ask the running game: a JSON line about the frame, the heroine and the save.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"

extern "C" {

/// {"frame":N,"heroine":bool,"running":bool,"x":X,"y":Y,"saveLoaded":bool}; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* ozla_web_probe() {
    static std::string text;
    engine::Engine* engine = engine::Engine::Current();
    long long frame = 0;
    bool heroine = false, running = false;
    float x = 0.f, y = 0.f;
    if (engine) {
        frame = static_cast<long long>(engine::Time::frameCount());
        if (ozla::Player* p = engine->FindObjectOfType<ozla::Player>()) {
            heroine = p->entity().activeInHierarchy();
            running = p->isActive();
            x = p->transform().position().x;
            y = p->transform().position().y;
        }
    }
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"frame\":%lld,\"heroine\":%s,\"running\":%s,\"x\":%.4f,\"y\":%.4f,\"saveLoaded\":%s}", frame,
                  heroine ? "true" : "false", running ? "true" : "false", static_cast<double>(x), static_cast<double>(y),
                  ozla::AutoSaveController::SharedInstance().isLoaded() ? "true" : "false");
    text = buf;
    return text.c_str();
}

/// 1 when the save records the stage as passed, 0 when not, -1 when the save is not loaded or has no such stage.
EMSCRIPTEN_KEEPALIVE int ozla_web_stage_passed(int _world, int _stage) {
    const auto& save = ozla::AutoSaveController::SharedInstance();
    if (!save.isLoaded()) return -1;
    const ozla::Stage* s = save.GetStageById(_world, _stage);
    return s ? (s->passed ? 1 : 0) : -1;
}
}
