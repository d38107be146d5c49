#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace ozla {

/// What the screen's UI looks like right now, as JSON: every active element of every loaded scene in hierarchy order
/// (path, scene, component kinds, text, screen rectangle in pixels, alpha, interactable, raycast target), the
/// selection, the screen size and the time scale. Lets tests and tools find and press buttons without the code.
class UiDump {
public:
    static nlohmann::ordered_json Capture(engine::Engine& _engine);
    /// Writes Capture() to `_file` (pretty); false (logged) when the file cannot be written.
    static bool Write(engine::Engine& _engine, const std::string& _file);
};

}  // namespace ozla
