/*
 * Keeps one process-wide list of handlers and passes each polled SDL event to them in the order
 * they were added.
 */
#include "engine/platform/event_pump.hpp"

#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/platform/screen.hpp"

namespace engine {

namespace {
struct PumpState {
    std::vector<std::pair<int, EventPump::Handler>> handlers;
    int next = 1;
};
PumpState& P() {
    static PumpState p;
    return p;
}
}  // namespace

int EventPump::AddHandler(Handler _h) {
    P().handlers.emplace_back(P().next, std::move(_h));
    return P().next++;
}

void EventPump::RemoveHandler(int _token) {
    std::erase_if(P().handlers, [&](const auto& _p) { return _p.first == _token; });
}

void EventPump::PollAll() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) Application::Quit();
        // Looping over a copy lets a handler add or remove handlers while it runs; one removed
        // mid-event still receives that event.
        const auto handlers = P().handlers;
        for (const auto& [t, h] : handlers) h(ev);
    }
}

}  // namespace engine
