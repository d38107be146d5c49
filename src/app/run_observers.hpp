#pragma once
#include <string>
#include <vector>

#include "app/app_options.hpp"

namespace engine {
class Engine;
}

namespace ozla {

/// The switches that watch a run from outside (UI dumps, and later ones), called by the frame loop around each frame.
class RunObservers {
public:
    explicit RunObservers(const AppOptions& _options);

    /// Called once the first scene is loaded, before frame 1.
    void BeforeFirstFrame(engine::Engine& _engine);
    /// Called after frame `_frame` (counted from 1) has run.
    void AfterFrame(engine::Engine& _engine, int _frame);
    /// Called when the loop has ended; reports what was asked for and never written. False when anything failed.
    bool Finish();

private:
    struct Dump {
        int frame;
        std::string file;
        bool done = false;
    };
    std::vector<Dump> m_dumps;
    bool m_failed = false;
};

}  // namespace ozla
