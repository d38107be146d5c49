/*
 * Connects property names in clips with functions that write values onto entities. A name is
 * turned into a small integer slot once, and from then on values are applied by slot without
 * comparing strings. Setters are kept per slot with the name of their owner, which allows a module
 * to replace or drop its own. All of it lives in one set of static tables without locking.
 */
#include "engine/anim/anim_property_binder.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

// One property name with its setters; the index in BinderTables::slots is the id handed out to
// clips.
struct Slot {
    std::string name;
    std::vector<std::pair<std::string, AnimPropertyBinder::FloatSetter>> setters;
};

// Slots are only ever appended, never removed or reordered, because clips keep the ids. The map
// byName leads from a name back to its index.
struct BinderTables {
    std::vector<Slot> slots;
    std::unordered_map<std::string, int> byName;
    std::vector<std::pair<std::string, AnimPropertyBinder::SpriteSetter>> spriteSetters;
};

BinderTables& Tables() {
    static BinderTables t;
    return t;
}

// Replacing keeps the owner's place in the list, so the order in which setters run is that of
// their first registration. This also makes repeated registration harmless.
template <class S>
void AddOrReplace(std::vector<std::pair<std::string, S>>& _list, const std::string& _owner, S _setter) {
    for (auto& [owner, s] : _list)
        if (owner == _owner) {
            s = std::move(_setter);
            return;
        }
    _list.emplace_back(_owner, std::move(_setter));
}

}  // namespace

int AnimPropertyBinder::Id(const std::string& _property) {
    auto& t = Tables();
    if (auto it = t.byName.find(_property); it != t.byName.end()) return it->second;
    // The size before the append is the new index: with two slots present the next name gets id 2.
    const int id = static_cast<int>(t.slots.size());
    t.slots.push_back(Slot{_property, {}});
    t.byName.emplace(_property, id);
    return id;
}

const std::string& AnimPropertyBinder::Name(int _id) {
    static const std::string none;
    const auto& t = Tables();
    return (_id >= 0 && _id < static_cast<int>(t.slots.size())) ? t.slots[_id].name : none;
}

void AnimPropertyBinder::Register(const std::string& _property, const std::string& _owner, FloatSetter _setter) {
    // An empty std::function would throw when Apply calls it, so it is never stored.
    if (!_setter) return;
    const int id = Id(_property);
    AddOrReplace(Tables().slots[id].setters, _owner, std::move(_setter));
}

void AnimPropertyBinder::RegisterSprite(const std::string& _owner, SpriteSetter _setter) {
    if (!_setter) return;
    AddOrReplace(Tables().spriteSetters, _owner, std::move(_setter));
}

// Empties the owner's entries but leaves the slots themselves, so ids already held by clips stay
// valid.
void AnimPropertyBinder::Unregister(const std::string& _owner) {
    auto& t = Tables();
    auto drop = [&](auto& _list) { std::erase_if(_list, [&](const auto& _e) { return _e.first == _owner; }); };
    for (auto& s : t.slots) drop(s.setters);
    drop(t.spriteSetters);
}

bool AnimPropertyBinder::HasSetter(int _id) {
    const auto& t = Tables();
    return _id >= 0 && _id < static_cast<int>(t.slots.size()) && !t.slots[_id].setters.empty();
}

void AnimPropertyBinder::Apply(int _id, Entity& _entity, float _value) {
    auto& t = Tables();
    if (_id < 0 || _id >= static_cast<int>(t.slots.size())) return;
    // The loop walks the live list, so a setter must not register or unregister setters while it
    // runs.
    for (const auto& [owner, setter] : t.slots[_id].setters) setter(_entity, _value);
}

void AnimPropertyBinder::ApplySprite(Entity& _entity, const SpriteFrame& _frame) {
    for (const auto& [owner, setter] : Tables().spriteSetters) setter(_entity, _frame);
}

void RegisterTransformAnimProperties() {
    static const char* const kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const std::string a = kAxes[axis];
        AnimPropertyBinder::Register("position." + a, "Transform", [axis](Entity& _e, float _v) {
            // A setter gets a single number, so the vector is read, changed on one axis and
            // written back; the other two axes keep their values.
            glm::vec3 p = _e.transform().localPosition();
            p[axis] = _v;
            _e.transform().SetLocalPosition(p);
        });
        AnimPropertyBinder::Register("scale." + a, "Transform", [axis](Entity& _e, float _v) {
            glm::vec3 s = _e.transform().localScale();
            s[axis] = _v;
            _e.transform().SetLocalScale(s);
        });
    }
    AnimPropertyBinder::Register("rotation.z", "Transform", [](Entity& _e, float _v) {
        glm::vec3 r = _e.transform().localEulerAngles();
        r.z = _v;
        _e.transform().SetLocalEulerAngles(r);
    });
}

}  // namespace engine
