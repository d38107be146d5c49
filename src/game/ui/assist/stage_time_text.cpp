/*
 * Writes the last run's time and the best time, both counted in fixed steps, whenever the panel is
 * enabled.
 */
#include "game/ui/assist/stage_time_text.hpp"

#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/ui/assist/assist_texts.hpp"

namespace ozla {

namespace {

// Steps times the fixed step length: at 0.02 s a step, 150 steps read "3.00 s".
std::string Seconds(std::uint32_t _steps) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(_steps) * engine::Time::fixedDeltaTime());
    return buf;
}

}  // namespace

void StageTimeText::OnEnable() { Refresh(); }

void StageTimeText::Refresh() {
    const LastRunTime& last = RunRecorder::LastRun();
    // Zero steps means there is no time to show, and both labels are emptied.
    const bool timed = last.steps > 0;
    if (engine::Text* t = m_timeText.get()) t->SetText(timed ? AssistTexts::Get("stage_end_time") + "  " + Seconds(last.steps) : std::string());
    if (engine::Text* t = m_bestText.get())
        t->SetText(timed ? AssistTexts::Get("stage_end_best") + "  " + Seconds(last.bestSteps) + (last.newBest ? "  \xe2\x98\x85" : "") : std::string());
}

}  // namespace ozla
