#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/routine.hpp"
#include "game/effects/sequences/cinematic_event.hpp"

namespace ozla {

/// Runs callback lists at fixed times after its start, on game or real time. When conditional, it plays only while
/// the player has not died in the current stage attempt; otherwise its alternative list runs at once.
class Cinematic : public engine::Behaviour {
public:
    std::vector<CinematicEvent> m_CinematicEvents;
    bool m_Condition = false;
    engine::CallbackList m_Else;
    bool m_useUnscaledTime = false;

    /// Starts a routine of its own; one started while another runs plays alongside it.
    void StartCinematic();
    /// Orders the events by time; events with equal times keep their list order.
    void SortEvents();

private:
    engine::Routine Play();
    // Sorting once keeps the order a running routine walks the list in: a restart never reshuffles it.
    bool m_sorted = false;
};

}  // namespace ozla
