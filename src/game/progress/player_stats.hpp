#pragma once
#include <map>
#include <string>

#include "engine/core/value.hpp"

namespace ozla {

/// Continue-screen record of the stage flow (scene data, never saved). Brace-initialise it from the four values.
struct PlayerStats {
    int dias = 0;
    int copitos = 0;  // snowflakes
    std::string ultimaConexion;
    bool consumido = false;

    /// Reads "dias", "copitos", "ultimaConexion" and "consumido" from their text forms; missing or bad entries give 0, "" or false.
    static PlayerStats FromDictionary(const std::map<std::string, engine::Value>& _values);

    bool operator==(const PlayerStats&) const = default;
};

}  // namespace ozla
