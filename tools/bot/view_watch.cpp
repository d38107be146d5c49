#include "view_watch.hpp"

#include "isolated_run.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/camera.hpp"
#include "game/level/stage_camera.hpp"
#include "game/player/player.hpp"

namespace ozla::bot {

void ViewWatch::Sample(int _frame, const engine::Bounds2D& _body, const engine::Bounds2D& _view) {
    const bool inside = _body.min.x >= _view.min.x && _body.max.x <= _view.max.x && _body.min.y >= _view.min.y && _body.max.y <= _view.max.y;
    if (inside) {
        Commit();
        return;
    }
    const bool below = _body.min.y < _view.min.y;
    // A stretch above or beside the view that turns into a fall below it is two stretches: only the fall may go.
    if (m_openFrom >= 0 && below != m_openBelow) Commit();
    if (m_openFrom < 0) {
        m_openFrom = _frame;
        m_openBelow = below;
    }
    m_openTo = _frame;
}

void ViewWatch::Sample(int _frame, const Player& _player) {
    // The stage's own camera: the world background's camera (drawn below it, never moving) is tagged alike.
    const engine::Camera* cam = engine::Camera::mainIn(_player.entity().scene());
    if (!cam) cam = engine::Camera::main();
    engine::Bounds2D body;
    if (!cam || !StageCamera::BodyBox(_player, body)) return;
    Sample(_frame, body, StageCamera::ViewBox(*cam));
}

void ViewWatch::Finish(bool _death) {
    if (_death && m_openBelow) m_openFrom = -1;
    Commit();
}

void ViewWatch::Commit() {
    if (m_openFrom < 0) return;
    m_frames += m_openTo - m_openFrom + 1;
    if (m_first < 0) m_first = m_openFrom;
    m_last = m_openTo;
    m_openFrom = m_openTo = -1;
    m_openBelow = false;
}

std::string OutOfViewNote(const TrialRecord& _record) {
    if (_record.outOfView <= 0) return {};
    return "her body left the view in " + std::to_string(_record.outOfView) + " frames (" + std::to_string(_record.firstOutOfView) + ".." +
           std::to_string(_record.lastOutOfView) + ")";
}

}  // namespace ozla::bot
