/*
 * Carries out the trace and the UI dumps asked for in the options while the frame loop runs. Start
 * comes first, then the calls around the frames, then Finish. A failed dump does not stop the run:
 * it is kept in m_failed until Finish returns it.
 */
#include "app/run_observers.hpp"

#include "app/ui_dump.hpp"
#include "engine/core/log.hpp"

namespace ozla {

RunObservers::RunObservers(const AppOptions& _options) : m_traceFile(_options.traceFile) {
    for (const auto& [frame, file] : _options.uiDumps) m_dumps.push_back({frame, file});
}

// With no trace file asked for, nothing is opened and the start counts as a success.
bool RunObservers::Start(std::string& _error) { return m_traceFile.empty() || m_trace.Open(m_traceFile, _error); }

// What happened while the first scene loaded goes into frame 1's trace line, so only the dumps run here.
void RunObservers::BeforeFirstFrame(engine::Engine& _engine) { WriteDumps(_engine, 0); }

void RunObservers::AfterFrame(engine::Engine& _engine, int _frame) {
    m_trace.WriteFrame(_engine, _frame);
    WriteDumps(_engine, _frame);
}

void RunObservers::WriteDumps(engine::Engine& _engine, int _frame) {
    for (Dump& d : m_dumps)
        if (!d.done && d.frame == _frame) {
            // Marked before writing, so a dump that fails is not also reported by Finish as never
            // reached.
            d.done = true;
            if (!UiDump::Write(_engine, d.file)) m_failed = true;
        }
}

bool RunObservers::Finish() {
    if (!m_trace.Close()) m_failed = true;
    for (const Dump& d : m_dumps)
        if (!d.done) {
            engine::Log::Error("--dump-ui " + std::to_string(d.frame) + ":" + d.file + ": the run ended before that frame");
            m_failed = true;
        }
    return !m_failed;
}

}  // namespace ozla
