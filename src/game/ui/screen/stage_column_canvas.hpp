#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
class RectTransform;
class Text;
}  // namespace engine

namespace ozla {

/// On the stage GUI's canvas: while the stage is shown as an upright column (StageCamera), the canvas covers that
/// column instead of the screen, in units of the 16:9 design turned a quarter (1080 × 1920), and the design's
/// free-standing pieces are placed for it: what sat in the top or bottom third keeps its distance from that edge
/// (giving way to what is already there), anything wider than the column is scaled down to fit (a piece made of
/// texts only is narrowed instead, its texts wrapping), and everything slides inside the column's margins. Pieces
/// pinned to a corner or stretched follow the column by their anchors. On a horizontal stage it changes nothing.
class StageColumnCanvas : public engine::Behaviour {
public:
    /// Width of the column in canvas units; its height follows at 16:9.
    float m_ColumnWidth = 1080.f;
    /// Room kept between a piece and the column's edges, in canvas units.
    float m_Margin = 30.f;
    /// Room kept between a piece that gave way and the one it gave way to, in canvas units.
    float m_Gap = 10.f;

    /// Where a piece centred in the design goes in the column, and the scale that fits it.
    struct Placement {
        glm::vec2 position{0.f};
        float scale = 1.f;
        /// 1: kept at the top edge, -1: at the bottom, 0: neither.
        int edge = 0;
    };
    /// A piece at `_position` (its pivot's offset from the centre) of `_size` with `_pivot`, laid out for a
    /// `_design` canvas, placed in a `_column` canvas keeping `_margin` from its edges.
    static Placement PlaceInColumn(glm::vec2 _position, glm::vec2 _size, glm::vec2 _pivot, glm::vec2 _design, glm::vec2 _column,
                                   float _margin);

    /// Whether the canvas is laid over the column now.
    bool inColumn() const { return m_InColumn; }

    void Start() override;
    void Update() override;

private:
    /// What a placed piece had before, to put back on a horizontal stage.
    struct Moved {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 position{0.f};
        float scale = 1.f;
        glm::vec2 size{0.f};
    };
    /// A text set to fit its box, with what it had before.
    struct Fitted {
        engine::Ref<engine::Text> text;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
    };

    void Follow();
    void Enter();
    void Leave();
    struct Box {
        glm::vec2 lo{0.f}, hi{0.f};
    };
    static void Collect(engine::Entity& _parent, std::vector<engine::RectTransform*>& _out);
    void Arrange(glm::vec2 _design, glm::vec2 _column);
    /// The height at which a piece kept at `_edge` clears every box in `_taken`, moving away from that edge.
    float GiveWay(float _y, glm::vec2 _size, glm::vec2 _pivot, float _x, int _edge, const std::vector<Box>& _taken) const;

    bool m_InColumn = false;
    glm::vec2 m_Reference{1920.f, 1080.f};
    std::vector<Moved> m_Moved;
    std::vector<Fitted> m_Texts;
};

}  // namespace ozla
