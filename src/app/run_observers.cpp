#include "app/run_observers.hpp"

#include "app/ui_dump.hpp"
#include "engine/core/log.hpp"

namespace ozla {

RunObservers::RunObservers(const AppOptions& _options) {
    for (const auto& [frame, file] : _options.uiDumps) m_dumps.push_back({frame, file});
}

void RunObservers::BeforeFirstFrame(engine::Engine& _engine) { AfterFrame(_engine, 0); }

void RunObservers::AfterFrame(engine::Engine& _engine, int _frame) {
    for (Dump& d : m_dumps)
        if (!d.done && d.frame == _frame) {
            d.done = true;
            if (!UiDump::Write(_engine, d.file)) m_failed = true;
        }
}

bool RunObservers::Finish() {
    for (const Dump& d : m_dumps)
        if (!d.done) {
            engine::Log::Error("--dump-ui " + std::to_string(d.frame) + ":" + d.file + ": the run ended before that frame");
            m_failed = true;
        }
    return !m_failed;
}

}  // namespace ozla
