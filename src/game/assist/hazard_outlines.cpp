/*
 * Draws coloured rims around traps and feathers when the high-contrast option is on. Apply walks
 * the entities of one stage, gathers the sprite renderers under each trap or feather, and only
 * then has Outline add a silhouette copy behind each; a pit band follows if there is a main
 * camera. The shared counter restarts at each Apply and counts rims and band together.
 */
#include "game/assist/hazard_outlines.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/pit_band.hpp"
#include "game/level/trap.hpp"
#include "game/progress/recolectable_pluma.hpp"

namespace ozla {

namespace {

constexpr engine::Color kHazard{1.f, 0.1f, 0.25f, 0.95f};
constexpr engine::Color kFeather{1.f, 0.92f, 0.f, 0.95f};
constexpr float kRim = 1.18f;
int s_count = 0;

// The rim is a child of the sprite's entity, so it moves along with it. At a scale of 1.18 a
// sprite 100 units wide gets a copy 118 wide, one sorting order lower so that only its edge shows.
// Sprite and flips are copied once, here.
void Outline(engine::Engine& _engine, engine::SpriteRenderer& _sr, engine::Color _colour) {
    engine::Entity* rim = _engine.CreateEntity("HazardOutline", _sr.entity().scene());
    rim->transform().SetParent(&_sr.entity().transform(), false);
    rim->transform().SetLocalScale(glm::vec3(kRim, kRim, 1.f));
    auto* copy = rim->AddComponent<engine::SpriteRenderer>();
    copy->SetSprite(_sr.sprite());
    copy->SetFlipX(_sr.flipX());
    copy->SetFlipY(_sr.flipY());
    copy->SetSortingLayer(_sr.sortingLayer());
    copy->SetSortingOrder(_sr.sortingOrder() - 1);
    copy->SetColor(_colour);
    copy->material().SetShader("shaders/silhouette");
    ++s_count;
}

// Takes the entity's own renderers first, then those of its descendants, depth first.
void Collect(engine::Entity& _e, std::vector<engine::SpriteRenderer*>& _out) {
    for (const auto& c : _e.components())
        if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c.get())) _out.push_back(sr);
    for (std::size_t i = 0; i < _e.transform().childCount(); ++i) Collect(_e.transform().GetChild(i).entity(), _out);
}

}  // namespace

int HazardOutlines::lastCount() { return s_count; }

void HazardOutlines::Apply(engine::Scene& _stage) {
    s_count = 0;
    engine::Engine* e = engine::Engine::Current();
    if (!e || !GameSettings::Current().assist().m_HighContrast) return;
    std::vector<std::pair<engine::SpriteRenderer*, engine::Color>> marks;
    e->ForEachEntity([&](engine::Entity& _entity) {
        if (_entity.scene() != &_stage) return;
        const bool trap = _entity.GetComponent<Trap>() != nullptr;
        // An entity that is both counts as a trap and gets the red rim.
        const bool feather = !trap && _entity.GetComponent<RecolectablePluma>() != nullptr;
        if (!trap && !feather) return;
        std::vector<engine::SpriteRenderer*> renderers;
        Collect(_entity, renderers);
        for (engine::SpriteRenderer* sr : renderers) marks.emplace_back(sr, trap ? kHazard : kFeather);
    });
    // Made after the walk: new entities must not join the walk over the scene.
    for (auto& [sr, colour] : marks) Outline(*e, *sr, colour);

    if (engine::Camera* camera = engine::Camera::main())
        if (PitBand::Create(_stage, *camera)) ++s_count;
}

}  // namespace ozla
