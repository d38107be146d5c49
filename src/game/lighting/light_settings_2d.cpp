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

void LightSettings2D::Update() {
    engine::SpriteRenderer* sr = rend.get();
    if (!sr) return;
    const int want = RecieveShadows ? 1 : 0;
    if (want == m_applied) return;  // a material copy per frame would cost allocations for nothing
    m_applied = want;
    if (m_dissolve) sr->material().SetFloat(kApplyLight, static_cast<float>(want));
    else sr->SetMaterial(want ? lit : standard);
}

}  // namespace ozla
