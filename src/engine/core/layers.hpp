#pragma once
#include <string>
#include <vector>

namespace engine {

/// Names of the 32 entity layers, so scene data can say "layer": "PlayerTriggers".
class Layers {
public:
    /// Index 0 is "Default" unless set otherwise.
    static void SetNames(std::vector<std::string> _names);
    /// -1 for an unknown name.
    static int NameToLayer(const std::string& _name);
    /// Empty for an unnamed layer.
    static std::string LayerToName(int _layer);
};

}  // namespace engine
