/*
 * Walks the entity trees of the scenes and describes each active entity that has a rect transform
 * as a JSON object. Walk finds the entities and builds their paths on the way down, Element reads
 * one entity's components, and Capture adds the frame-wide values around the list. Write saves
 * that same document as text.
 */
#include "app/ui_dump.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace ozla {

namespace {

using Json = nlohmann::ordered_json;

// Float fields read back as written ("0.8", not "0.800000011920929"); a hundredth of a pixel is plenty.
double Tidy(float _v, double _perUnit = 1e4) { return std::round(static_cast<double>(_v) * _perUnit) / _perUnit; }

// Climbs from the entity to its root, putting each parent's name in front. The result has the same
// form as the paths Walk builds, so "selected" can be compared with an element's "path"; siblings
// of the same name share one path.
std::string PathOf(const engine::Entity& _e) {
    std::string path = _e.name();
    for (engine::Transform* t = _e.transform().parent(); t; t = t->parent()) path = t->entity().name() + "/" + path;
    return path;
}

Json Element(const engine::Entity& _e, const engine::RectTransform& _rt, const std::string& _path) {
    Json kinds = Json::array();
    const engine::Graphic* graphic = nullptr;
    const engine::Selectable* selectable = nullptr;
    const engine::Text* text = nullptr;
    for (const auto& c : _e.components()) {
        // The entity's own transform is left out of the list of kinds, since its rectangle is
        // reported separately.
        if (!c->IsAlive() || c.get() == &_e.transform()) continue;
        kinds.push_back(c->Type() ? c->Type()->name() : std::string("?"));
        // A disabled component is still listed among the kinds but supplies no text, alpha or
        // interactable value. Of several enabled candidates the first one counts.
        if (!c->enabled()) continue;
        if (!graphic) graphic = dynamic_cast<const engine::Graphic*>(c.get());
        if (!selectable) selectable = dynamic_cast<const engine::Selectable*>(c.get());
        if (!text) text = dynamic_cast<const engine::Text*>(c.get());
    }
    const engine::UiRect r = _rt.screenRect();
    Json el = Json::object();
    el["path"] = _path;
    el["scene"] = _e.scene() ? _e.scene()->name() : std::string();
    el["components"] = std::move(kinds);
    // Null means there is no enabled text component, while an empty string means there is one with
    // nothing in it.
    el["text"] = text ? Json(text->text()) : Json(nullptr);
    // A factor of 100 keeps two decimals: 12.3456 becomes 1234.56, rounds to 1235 and is written
    // as 12.35.
    el["rect"] = {{"x", Tidy(r.x, 100)}, {"y", Tidy(r.y, 100)}, {"width", Tidy(r.width, 100)}, {"height", Tidy(r.height, 100)}};
    el["center"] = {Tidy(r.center().x, 100), Tidy(r.center().y, 100)};
    el["alpha"] = graphic ? Json(Tidy(graphic->alpha())) : Json(nullptr);
    el["interactable"] = selectable ? Json(selectable->IsInteractable()) : Json(nullptr);
    el["raycastTarget"] = graphic ? Json(graphic->raycastTarget()) : Json(nullptr);
    return el;
}

void Walk(const engine::Entity& _e, const std::string& _path, Json& _out) {
    // Returning here also drops the whole subtree below an inactive entity.
    if (!_e.activeInHierarchy()) return;
    // An entity without a rect transform adds no element, but its children are still visited and
    // its name stays in their paths.
    if (const engine::RectTransform* rt = engine::RectTransform::Of(_e)) _out.push_back(Element(_e, *rt, _path));
    const engine::Transform& t = _e.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const engine::Entity& child = t.GetChild(i).entity();
        Walk(child, _path + "/" + child.name(), _out);
    }
}

}  // namespace

Json UiDump::Capture(engine::Engine& _engine) {
    Json elements = Json::array();
    for (engine::Scene* s : _engine.scenes().AllScenes())
        for (engine::Entity* root : s->GetRootGameObjects()) Walk(*root, root->name(), elements);
    Json doc = Json::object();
    doc["frame"] = engine::Time::frameCount();
    doc["timeScale"] = Tidy(engine::Time::timeScale());
    doc["screen"] = {engine::Screen::width(), engine::Screen::height()};
    const engine::EventSystem* events = engine::EventSystem::current();
    // Without a current event system the selection is written as null, the same as when nothing is
    // selected.
    const engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
    doc["selected"] = selected ? Json(PathOf(*selected)) : Json(nullptr);
    doc["elements"] = std::move(elements);
    return doc;
}

bool UiDump::Write(engine::Engine& _engine, const std::string& _file) {
    // The replace handler swaps invalid UTF-8 in names or texts for a substitute character; the
    // default handler would throw.
    if (!engine::FileSystem::WriteFile(_file, Capture(_engine).dump(1, ' ', false, Json::error_handler_t::replace) + "\n")) {
        engine::Log::Error("ui dump: cannot write " + _file);
        return false;
    }
    return true;
}

}  // namespace ozla
