#pragma once
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/trace_writer.hpp"

namespace engine {
class Engine;
}

namespace ozla {

/// The switches that watch a run from outside (trace, UI dumps), called by the frame loop around each frame.
class RunObservers {
public:
    explicit RunObservers(const AppOptions& _options);

    /// Opens what must be open before the first scene loads (the trace); false with the reason in `_error`.
    bool Start(std::string& _error);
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
    void WriteDumps(engine::Engine& _engine, int _frame);
    std::string m_traceFile;
    TraceWriter m_trace;
    std::vector<Dump> m_dumps;
    bool m_failed = false;
};

}  // namespace ozla
