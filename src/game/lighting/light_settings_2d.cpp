#include "game/lighting/light_settings_2d.hpp"

#include <algorithm>
#include <string>

#include "engine/render/sprite_renderer.hpp"

namespace ozla {

namespace {
std::vector<LightSettings2D*>& Registry() {
    static std::vector<LightSettings2D*> settings;
    return settings;
}
const std::string kDissolveShader = "shaders/dissolve";
const std::string kApplyLight = "_ApplyLight";
const std::string kAmbient = "_Ambient";
const std::string kColor = "_Color";
}  // namespace

const std::vector<LightSettings2D*>& LightSettings2D::Active() { return Registry(); }

void LightSettings2D::OnEnable() { Registry().push_back(this); }

void LightSettings2D::OnDisable() { std::erase(Registry(), this); }

void LightSettings2D::Start() {
    rend = GetComponent<engine::SpriteRenderer>();
    if (!rend) return;
    standard = rend->material();
    // A dissolving sprite keeps its dissolve: swapping its shader would stop the sweep.
    m_dissolve = standard.shader() == kDissolveShader;
    lit = standard;
    if (!m_dissolve) lit.SetShader(kBlendShader);
    const float ambient = std::clamp(Ambient, 0.f, 1.f);
    lit.SetFloat(kAmbient, ambient);
    if (m_dissolve) rend->material().SetFloat(kAmbient, ambient);
    Update();
}

void LightSettings2D::SetPictureLit(bool _on, const engine::Color& _floor) {
    if (m_dissolve) _on = false;  // a dissolve sweeps every frame: its camera keeps no picture anyway
    m_pictureLit = _on;
    m_floor = _floor;
    Update();
}

void LightSettings2D::Update() {
    engine::SpriteRenderer* sr = rend.get();
    if (!sr) return;
    const int want = RecieveShadows ? (m_pictureLit ? 2 : 1) : 0;
    // A material copy per frame would cost allocations for nothing.
    if (want == m_applied && (want != 2 || m_floor == m_appliedFloor)) return;
    m_applied = want;
    if (m_dissolve) {
        sr->material().SetFloat(kApplyLight, static_cast<float>(want));
        return;
    }
    if (want != 2) {
        sr->SetMaterial(want ? lit : standard);
        return;
    }
    // The blend shader's multiply where the map holds its floor, done by the plain shader's tint: the sprite
    // draws as lit in the dark and its camera's picture can be kept.
    m_appliedFloor = m_floor;
    engine::Material tinted = standard;
    const engine::Color own = standard.HasColor(kColor) ? standard.GetColor(kColor) : engine::Color::White();
    tinted.SetColor(kColor, engine::Color(own.r * m_floor.r, own.g * m_floor.g, own.b * m_floor.b, own.a));
    sr->SetMaterial(tinted);
}

}  // namespace ozla
