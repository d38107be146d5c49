/*
 * Converts sprite refs to and from "path#region" text and their scene JSON form.
 */
#include "engine/render/sprite_ref.hpp"

namespace engine {

// Splits at the first '#', so "a.json#b#c" has the region "b#c".
SpriteRef SpriteRef::Parse(const std::string& _text) {
    SpriteRef r;
    const auto hash = _text.find('#');
    if (hash == std::string::npos) {
        r.asset = _text;
    } else {
        r.asset = _text.substr(0, hash);
        r.region = _text.substr(hash + 1);
    }
    return r;
}

std::string SpriteRef::ToString() const { return region.empty() ? asset : asset + "#" + region; }

// Null clears the ref. An object without "sprite" is reported through _ctx and answers true with
// _v untouched, while a value of the wrong type answers false and leaves the reporting to the
// caller.
bool FieldCodec<SpriteRef>::Read(const nlohmann::json& _j, SpriteRef& _v, ReadContext& _ctx) {
    if (_j.is_null()) {
        _v = {};
        return true;
    }
    const nlohmann::json* text = &_j;
    if (_j.is_object()) {
        auto it = _j.find("sprite");
        if (it == _j.end()) {
            _ctx.Error("sprite reference needs a \"sprite\" member");
            return true;
        }
        text = &*it;
        if (text->is_null()) {
            _v = {};
            return true;
        }
    }
    if (!text->is_string()) return false;
    _v = SpriteRef::Parse(text->get<std::string>());
    return true;
}

nlohmann::json FieldCodec<SpriteRef>::Write(const SpriteRef& _v, WriteContext&) {
    if (_v.empty()) return nullptr;
    return nlohmann::json{{"sprite", _v.ToString()}};
}

}  // namespace engine
