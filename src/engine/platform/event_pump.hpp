#pragma once
#include <functional>

union SDL_Event;

namespace engine {

/// Hands every SDL event of a frame to the services that want it (input, window).
/// The engine polls once per frame, at frame phase 1, before the systems' OnFrameBegin.
class EventPump {
public:
    using Handler = std::function<void(const SDL_Event&)>;
    /// Answers a token for RemoveHandler.
    static int AddHandler(Handler _handler);
    static void RemoveHandler(int _token);
    /// Polls SDL (when its event subsystem is up) and dispatches; a quit event asks the application to quit.
    static void PollAll();
};

}  // namespace engine
