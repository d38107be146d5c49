/*
 * Keeps the list of enabled lights and derives each light's matrices from its transform and size.
 * ShadowController gathers the list in LateUpdate, then calls RecalculateMatrices while recording,
 * before it reads the matrices.
 */
#include "game/lighting/light_source.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.hpp"

namespace ozla {

namespace {
std::vector<LightSource*>& Registry() {
    static std::vector<LightSource*> lights;
    return lights;
}
}  // namespace

const std::vector<LightSource*>& LightSource::Active() { return Registry(); }

void LightSource::OnEnable() { Registry().push_back(this); }

void LightSource::OnDisable() { std::erase(Registry(), this); }

void LightSource::RecalculateMatrices() {
    const glm::vec3 p = transform().position();
    const glm::mat4 r = glm::mat4_cast(transform().rotation());
    const glm::mat4 placed = glm::translate(glm::mat4(1.f), p) * r;
    mvp = glm::inverse(placed);
    mvp[3][2] = -10.f;
    const float half = static_cast<float>(size) * 0.5f;
    // A size of 4 spans -2 to 2. Zero would divide by zero here; ShadowController::Record skips
    // sizes below 1.
    orthoProj = glm::ortho(-half, half, -half, half, 0.3f, 1000.f);
    lightMvp = glm::scale(placed, glm::vec3(static_cast<float>(size), static_cast<float>(size), 1.f));
}

}  // namespace ozla
