/*
 * Keeps one process-wide list of layer names in which a name's position is its layer number.
 */
#include "engine/core/layers.hpp"

namespace engine {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void Layers::SetNames(std::vector<std::string> _names) {
    if (_names.size() > 32) _names.resize(32);
    Names() = std::move(_names);
}

int Layers::NameToLayer(const std::string& _name) {
    const auto& n = Names();
    // With duplicate names the lowest index wins; an empty name matches no unnamed slot and gives
    // -1.
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == _name && !_name.empty()) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int _layer) {
    const auto& n = Names();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return _layer >= 0 && static_cast<std::size_t>(_layer) < n.size() ? n[_layer] : std::string();
}

}  // namespace engine
