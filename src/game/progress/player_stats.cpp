/*
 * Builds a PlayerStats record from a dictionary of loosely typed values. Each value is first
 * turned into text and then parsed by the shared converter, so a number stored as an int and one
 * stored as a string take the same path.
 */
#include "game/progress/player_stats.hpp"

#include <charconv>
#include <variant>

#include "engine/core/float_text.hpp"
#include "game/support/convert_values.hpp"

namespace ozla {

namespace {

// The text an object of the dictionary stands for; references have none.
std::string TextOf(const engine::Value& _v) {
    // Without its own bool overload, true would promote to int and read "1" instead of "True".
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool _b) const { return _b ? "True" : "False"; }
        std::string operator()(int _i) const { return std::to_string(_i); }
        std::string operator()(float _f) const { return engine::FloatToText(_f); }
        std::string operator()(const std::string& _s) const { return _s; }
        std::string operator()(const engine::Ref<engine::Entity>&) const { return {}; }
        std::string operator()(const engine::Ref<engine::Component>&) const { return {}; }
    };
    return std::visit(V{}, _v);
}

}  // namespace

PlayerStats PlayerStats::FromDictionary(const std::map<std::string, engine::Value>& _values) {
    auto text = [&](const char* _key) {
        auto it = _values.find(_key);
        // A missing key gives the same empty text as a reference or an unset value, so the
        // converter handles them all alike.
        return it == _values.end() ? std::string() : TextOf(it->second);
    };
    const ConvertValues& convert = ConvertValues::Instance();
    PlayerStats stats;
    // An int 3 under "dias" becomes the text "3" here and then the number 3 again.
    stats.dias = convert.ConvertToIntValue(text("dias"));
    stats.copitos = convert.ConvertToIntValue(text("copitos"));
    stats.ultimaConexion = text("ultimaConexion");
    stats.consumido = convert.ConvertToBoolValue(text("consumido"));
    return stats;
}

}  // namespace ozla
