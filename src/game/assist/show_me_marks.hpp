#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class SpriteRenderer;
}

namespace ozla {

/// On the heroine while a solution is shown: keeps her translucent and marks every tap where the finger lands and
/// every swipe beside her, each mark fading out over half a second; a press of the player's hands her the stage.
class ShowMeMarks : public engine::Behaviour {
public:
    static constexpr float kHeroineAlpha = 0.45f;
    static constexpr float kMarkSeconds = 0.5f;
    static constexpr std::size_t kMarks = 6;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Marks shown since the start (tests).
    int marksShown() const { return m_shown; }

private:
    struct Mark {
        engine::Ref<engine::Entity> entity;
        engine::Ref<engine::SpriteRenderer> renderer;
        float age = 1e9f;
    };
    void Show(int _kind, glm::vec2 _world);

    std::array<Mark, kMarks> m_marks;
    std::size_t m_next = 0;
    int m_shown = 0;
};

}  // namespace ozla
