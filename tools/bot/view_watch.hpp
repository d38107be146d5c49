#pragma once
#include <string>

#include "engine/core/bounds_2d.hpp"

namespace ozla {
class Player;
}

namespace ozla::bot {

struct TrialRecord;

/// Counts the frames of a run in which her body leaves the camera's view, all but a fall to her death: the
/// frames she spends below the view at the end of a run that ends in her death.
class ViewWatch {
public:
    /// After a frame in which she is in play: her body box against the box the camera shows.
    void Sample(int _frame, const engine::Bounds2D& _body, const engine::Bounds2D& _view);
    /// After the frame of the main camera and her, if she is in play and both can be measured.
    void Sample(int _frame, const Player& _player);
    /// At the end of the run: a death leaves out the stretch below the view she was still in (her fall).
    void Finish(bool _death);

    /// Frames outside the view so far (a stretch still open counts once Finish closes it or she comes back).
    int frames() const { return m_frames; }
    /// First and last counted frame; -1 when none.
    int first() const { return m_first; }
    int last() const { return m_last; }

private:
    void Commit();

    int m_frames = 0;
    int m_first = -1;
    int m_last = -1;
    // The stretch out of view she is in now.
    int m_openFrom = -1;
    int m_openTo = -1;
    bool m_openBelow = false;
};

/// "her body left the view in N frames (F..L)" for a run that did, else "".
std::string OutOfViewNote(const TrialRecord& _record);

}  // namespace ozla::bot
