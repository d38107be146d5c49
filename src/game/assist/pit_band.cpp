#include "game/assist/pit_band.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ozla {

namespace {

constexpr engine::Color kHazard{1.f, 0.1f, 0.25f, 0.95f};
constexpr float kWhiteSize = 0.08f;  // the 8-pixel white sprite at 100 pixels a unit

}  // namespace

engine::Entity* PitBand::Create(engine::Scene& _stage, engine::Camera& _camera) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::Entity* owner = e->CreateEntity("PitBandOwner", &_stage);
    engine::Entity* band = e->CreateEntity("PitBand", &_stage);
    auto* sr = band->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::SpriteRef::Parse("sprites/common.json#white"));
    sr->SetSortingOrder(900);
    sr->SetColor(kHazard);
    // A child of the camera follows every move of it in the same frame, whoever moves it and when.
    band->transform().SetParent(&_camera.transform(), false);
    auto* self = owner->AddComponent<PitBand>();
    self->m_band = band;
    self->m_camera = &_camera;
    self->Fit();
    return band;
}

void PitBand::Fit() {
    engine::Entity* band = m_band.get();
    const engine::Camera* camera = m_camera.get();
    if (!band || !camera) return;
    const float half = camera->orthographicSize();
    const glm::vec3 scale = camera->transform().lossyScale();
    const float sx = scale.x != 0.f ? scale.x : 1.f, sy = scale.y != 0.f ? scale.y : 1.f, sz = scale.z != 0.f ? scale.z : 1.f;
    // On the stage's plane (z 0), along the bottom edge, a little wider than the view.
    const float z = -camera->transform().position().z / sz;
    band->transform().SetLocalPosition(glm::vec3(0.f, (-half + kHeight * 0.5f) / sy, z));
    band->transform().SetLocalScale(glm::vec3((2.f * half * camera->aspect() + 2.f) / kWhiteSize / sx, kHeight / kWhiteSize / sy, 1.f));
}

void PitBand::LateUpdate() { Fit(); }

void PitBand::OnDestroy() {
    if (engine::Entity* band = m_band.get()) engine::Destroy(band);
}

}  // namespace ozla
