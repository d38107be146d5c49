#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"

namespace engine {
class InputSystem;
}

namespace assist_test {

/// The game as `ozla --headless --stage W S` runs it (lockstep, null renderer and sound), on a data folder of its
/// own that outlives the engine when given, so a second StageRun on it is a restart.
class StageRun {
public:
    explicit StageRun(const std::string& _dataDir);
    ~StageRun();

    /// Loads the stage through the scene flow, outside a frame, with `_replay` (a stored solution path) playing
    /// from the next frame when given.
    bool Enter(int _world, int _stage, const std::string& _replay = {});
    void Frames(int _n);
    /// Runs frames until `_done` holds after one (answers the frames run) or `_limit` frames (answers -1).
    template <class F>
    int FramesUntil(F _done, int _limit = 3000) {
        for (int i = 1; i <= _limit; ++i) {
            Frames(1);
            if (_done()) return i;
        }
        return -1;
    }
    /// Frames run so far, counted from 1 like the trace's "frame".
    int frame() const { return m_frame; }
    engine::Engine& engine() { return *m_engine; }
    engine::InputSystem& input() { return *m_input; }

private:
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
    int m_frame = 0;
};

/// A stored solution of the build's assets ("exit" or "feather").
std::string SolutionFile(int _world, int _stage, const char* _goal);

}  // namespace assist_test
