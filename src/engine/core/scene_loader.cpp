/*
 * Turns a JSON document into trees of inert entities, reporting bad parts and carrying on with the
 * rest. It makes three passes: create entities and components, link parents, then read field
 * values and template overrides. Fields wait until the end because one may refer to an entity
 * listed later. Each Record owns its entity until a parent or the returned list takes it, and
 * queued fields point into the JSON document, which must therefore outlive the build.
 */
#include "engine/core/scene_loader.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/template_library.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Field values held back until every entity exists. The pointers are borrowed: the component
// belongs to its entity, and the fields belong to the JSON document.
struct PendingFields {
    Component* component;
    const ComponentType* type;
    const json* fields;
    std::string entityName;
};

// Working state for one entry of the entities list. owned becomes null once the entity moves under
// a parent or into the result, while entity keeps pointing at it, so later steps must go through
// entity.
struct Record {
    const json* j = nullptr;
    long long id = 0;
    std::unique_ptr<Entity> owned;
    Entity* entity = nullptr;
    std::string templatePath;
    RemapContext templateMap;  // prototype objects → this instance's copies
};

// Looks up each JSON key in the component's type and lets that field's reader write into the
// component. An unknown key, a refused value or a throwing reader costs only that one field; the
// loop goes on with the others.
void ReadFields(const PendingFields& _p, ReadContext& _ctx) {
    _ctx.entity = _p.entityName;
    _ctx.component = _p.type->name();
    for (auto it = _p.fields->begin(); it != _p.fields->end(); ++it) {
        _ctx.field = it.key();
        const FieldInfo* f = _p.type->FindField(it.key());
        if (!f) {
            _ctx.Error("unknown field");
            continue;
        }
        try {
            if (!f->read(it.value(), _p.component, _ctx)) _ctx.Error("wrong value type");
        } catch (const std::exception& _e) {
            _ctx.Error(std::string("bad value: ") + _e.what());
        }
    }
    _ctx.field.clear();
    _ctx.component.clear();
}

// Applies only the keys that are present, so an absent one leaves the entity's current value,
// which matters for an entity cloned from a template. A value of the wrong type is reported and
// the remaining keys are still tried.
void ApplyEntityAttributes(const json& _r, Entity& _e, ReadContext& _ctx) {
    if (auto it = _r.find("name"); it != _r.end()) {
        if (it->is_string()) _e.SetName(it->get<std::string>());
        else _ctx.Error("\"name\" must be text");
    }
    // Set after the name is applied, so that later errors show it instead of the list index.
    _ctx.entity = _e.name();
    if (auto it = _r.find("tag"); it != _r.end()) {
        if (it->is_string()) _e.SetTag(it->get<std::string>());
        else _ctx.Error("\"tag\" must be text");
    }
    if (auto it = _r.find("layer"); it != _r.end()) {
        // A layer is given by number or by name; a negative result from the name lookup counts as
        // unknown.
        if (it->is_number_integer()) _e.SetLayer(it->get<int>());
        else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) _e.SetLayer(Layers::NameToLayer(it->get<std::string>()));
        else _ctx.Error("unknown layer");
    }
    if (auto it = _r.find("active"); it != _r.end()) {
        if (it->is_boolean()) ObjectLifecycle::SetActiveSelfInert(_e, it->get<bool>());
        else _ctx.Error("\"active\" must be true or false");
    }
    Transform& t = _e.transform();
    ReadContext& ctx = _ctx;
    ctx.field = "position";
    if (auto it = _r.find("position"); it != _r.end()) {
        glm::vec3 p = t.localPosition();
        if (FieldCodec<glm::vec3>::Read(*it, p, ctx)) t.SetLocalPosition(p);
        else ctx.Error("wrong value type");
    }
    ctx.field = "rotation";
    if (auto it = _r.find("rotation"); it != _r.end()) {
        glm::vec3 euler{0.f};
        // A single number turns about z alone: 90 gives the Euler angles (0, 0, 90).
        if (it->is_number()) t.SetLocalEulerAngles({0.f, 0.f, it->get<float>()});
        else if (FieldCodec<glm::vec3>::Read(*it, euler, ctx)) t.SetLocalEulerAngles(euler);
        else ctx.Error("wrong value type");
    }
    ctx.field = "scale";
    if (auto it = _r.find("scale"); it != _r.end()) {
        glm::vec3 s = t.localScale();
        // A single number scales all axes alike: 2 gives (2, 2, 2).
        if (it->is_number()) t.SetLocalScale(glm::vec3(it->get<float>()));
        else if (FieldCodec<glm::vec3>::Read(*it, s, ctx)) t.SetLocalScale(s);
        else ctx.Error("wrong value type");
    }
    ctx.field.clear();
}

// Creates and attaches the listed components in order but only queues their fields for pass 3. An
// entry that cannot be created is skipped, and the entity still gets the others.
void CreateComponents(const json& _r, Entity& _e, std::vector<PendingFields>& _pending, ReadContext& _ctx) {
    auto it = _r.find("components");
    if (it == _r.end()) return;
    if (!it->is_array()) {
        _ctx.Error("\"components\" must be a list");
        return;
    }
    for (const auto& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            _ctx.Error("a component needs a \"type\"");
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        _ctx.component = typeName;
        const ComponentType* type = TypeRegistry::Get().Find(typeName);
        std::unique_ptr<Component> comp = type ? type->Create() : nullptr;
        if (!comp) {
            _ctx.Error(type ? "component type cannot be created" : "unknown component type");
            _ctx.component.clear();
            continue;
        }
        // A missing or non-boolean value leaves the state the component was created with.
        if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) ObjectLifecycle::SetEnabledInert(*comp, en->get<bool>());
        Component* raw = AttachNewComponent(_e, std::move(comp), type, type->hooks());
        if (auto f = c.find("fields"); f != c.end()) {
            if (f->is_object()) _pending.push_back({raw, type, &*f, _e.name()});
            else _ctx.Error("\"fields\" must be an object");
        }
        _ctx.component.clear();
    }
}

}  // namespace

// The false argument turns off parse exceptions: broken text yields a discarded value, which the
// next check reports.
bool SceneLoader::IsDocument(const std::string& _text, std::string* _why) { return IsParsedDocument(json::parse(_text, nullptr, false), _why); }

// Checks the outer shape only, so single entries can still fail in BuildDocument. _why may be null
// and is written only on failure.
bool SceneLoader::IsParsedDocument(const json& _doc, std::string* _why) {
    const char* why = nullptr;
    if (_doc.is_discarded()) why = "not valid JSON";
    else if (!_doc.is_object() || !_doc.contains("entities") || !_doc["entities"].is_array()) why = "expected an object with an \"entities\" list";
    if (why && _why) *_why = why;
    return !why;
}

std::vector<std::unique_ptr<Entity>> SceneLoader::Build(const std::string& _text, const std::string& _file, TemplateLibrary* _templates,
                                                        int* _errors, std::unordered_map<long long, Entity*>* _ids) {
    // The parsed temporary lives until BuildDocument returns, as the pointers kept into it
    // require.
    return BuildDocument(json::parse(_text, nullptr, false), _file, _templates, _errors, _ids);
}

// The caller owns the returned roots. A document of the wrong shape gives an empty list and leaves
// _ids untouched. _templates, _errors and _ids may be null.
std::vector<std::unique_ptr<Entity>> SceneLoader::BuildDocument(const json& doc, const std::string& _file, TemplateLibrary* _templates,
                                                                int* _errors, std::unordered_map<long long, Entity*>* _ids) {
    std::vector<std::unique_ptr<Entity>> roots;
    ReadContext ctx;
    ctx.file = _file;
    if (doc.is_discarded()) {
        ctx.Error("not valid JSON");
        if (_errors) *_errors = ctx.errors;
        return roots;
    }
    const json* entities = doc.is_object() && doc.contains("entities") ? &doc["entities"] : nullptr;
    if (!entities || !entities->is_array()) {
        ctx.Error("expected an object with an \"entities\" list");
        if (_errors) *_errors = ctx.errors;
        return roots;
    }

    // Record i belongs to entry i; an entry that is not an object keeps a null entity and is
    // passed over later.
    std::vector<Record> records(entities->size());
    std::unordered_map<long long, Entity*> ids;
    std::vector<PendingFields> pending;
    // Entries without an integer id take -1, then -2, and so on.
    long long synthetic = -1;

    // Pass 1: entities, template copies and components, all inert.
    for (std::size_t i = 0; i < entities->size(); ++i) {
        const json& r = (*entities)[i];
        Record& rec = records[i];
        rec.j = &r;
        ctx.entity = "#" + std::to_string(i);
        ctx.component.clear();
        if (!r.is_object()) {
            ctx.Error("an entity must be an object");
            continue;
        }
        if (auto id = r.find("id"); id != r.end() && id->is_number_integer()) rec.id = id->get<long long>();
        else {
            if (r.contains("id")) ctx.Error("\"id\" must be an integer");
            rec.id = synthetic--;
        }
        // The first entry keeps a shared id, and references resolve to it. If 7 appears twice and
        // no synthetic id is used yet, the second becomes -1.
        if (ids.count(rec.id)) {
            ctx.Error("duplicate id " + std::to_string(rec.id));
            rec.id = synthetic--;
        }
        if (auto tp = r.find("template"); tp != r.end()) {
            const Entity* proto = nullptr;
            if (!tp->is_string()) ctx.Error("\"template\" must be a path");
            else {
                rec.templatePath = tp->get<std::string>();
                proto = _templates ? _templates->Get(rec.templatePath) : nullptr;
                if (!proto) ctx.Error("template '" + rec.templatePath + "' cannot be loaded");
            }
            if (proto) {
                // The map filled while cloning is used at once by RemapTree and again in pass 3 to
                // find override targets.
                rec.owned = ObjectLifecycle::CloneTree(*proto, rec.templateMap);
                ObjectLifecycle::RemapTree(*rec.owned, rec.templateMap);
            }
        }
        // An entry whose template failed still gets an entity, so its children and references to
        // it have a target.
        if (!rec.owned) rec.owned = std::make_unique<Entity>(rec.templatePath.empty() ? "Entity" : rec.templatePath);
        rec.entity = rec.owned.get();
        ApplyEntityAttributes(r, *rec.entity, ctx);
        CreateComponents(r, *rec.entity, pending, ctx);
        ids[rec.id] = rec.entity;
    }
    // Holds ids by reference, so ids may be moved out only after the last lookup.
    ctx.findEntity = [&ids](long long _id) -> Entity* {
        auto it = ids.find(_id);
        return it == ids.end() ? nullptr : it->second;
    };

    // Pass 2: parents. A child is moved under its parent; a missing parent leaves it a root.
    for (auto& rec : records) {
        if (!rec.entity || !rec.j->is_object()) continue;
        ctx.entity = rec.entity->name();
        auto p = rec.j->find("parent");
        if (p == rec.j->end() || p->is_null()) continue;
        if (!p->is_number_integer()) {
            ctx.Error("\"parent\" must be an entity id");
            continue;
        }
        Entity* parent = ctx.findEntity(p->get<long long>());
        if (!parent) {
            ctx.Error("dangling parent " + std::to_string(p->get<long long>()));
            continue;
        }
        // Links are made one by one, so a loop shows at its closing link. With 1 already under 2,
        // putting 2 under 1 is refused and 2 stays where it is.
        if (parent->transform().IsChildOf(rec.entity->transform())) {
            ctx.Error("parent would make a cycle");
            continue;
        }
        if (!rec.owned) continue;
        // Ownership passes to the parent, so the final loop no longer sees this entity as a root.
        ObjectLifecycle::AdoptChild(parent->transform(), std::move(rec.owned));
    }

    // Pass 3: field values (references resolve now that every entity exists), then template overrides.
    for (const auto& p : pending) ReadFields(p, ctx);
    // Runs after the queued fields, so where both set the same field, the override's value stays.
    for (auto& rec : records) {
        if (!rec.entity || rec.templatePath.empty() || !rec.j->is_object()) continue;
        auto ov = rec.j->find("overrides");
        if (ov == rec.j->end()) continue;
        ctx.entity = rec.entity->name();
        if (!ov->is_array()) {
            ctx.Error("\"overrides\" must be a list");
            continue;
        }
        for (const auto& o : *ov) {
            if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields") || !o["fields"].is_object()) {
                ctx.Error("an override needs \"component\" and \"fields\"");
                continue;
            }
            Entity* target = rec.entity;
            if (auto t = o.find("target"); t != o.end() && !t->is_null()) {
                // A target id is local to the template: FindLocal gives the prototype's entity,
                // and templateMap leads to this instance's copy. Without a target, the override
                // applies to the instance's root.
                const Entity* local = t->is_number_integer() && _templates ? _templates->FindLocal(rec.templatePath, t->get<long long>()) : nullptr;
                target = local ? static_cast<Entity*>(rec.templateMap.Find(local)) : nullptr;
                if (!target) {
                    ctx.Error("override target is not an entity of the template");
                    continue;
                }
            }
            const std::string typeName = o["component"].get<std::string>();
            Component* c = target->GetComponentByName(typeName);
            if (!c || !c->Type()) {
                ctx.component = typeName;
                ctx.Error("override of a component the template does not have");
                ctx.component.clear();
                continue;
            }
            // Read at once instead of queued, since every entity can be found by now.
            ReadFields({c, c->Type(), &o["fields"], target->name()}, ctx);
        }
    }

    // Records that still own their entity were never adopted; they become the roots, in document
    // order.
    for (auto& rec : records)
        if (rec.owned) roots.push_back(std::move(rec.owned));
    // The map also holds adopted children and synthetic ids. Its pointers do not own, so they last
    // only as long as the returned trees.
    if (_ids) *_ids = std::move(ids);
    if (_errors) *_errors = ctx.errors;
    return roots;
}

}  // namespace engine
