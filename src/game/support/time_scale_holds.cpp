/*
 * Keeps one table of requested time scales and passes the smallest to the engine clock. A Hold
 * owns at most one slot, by index: Set claims or updates it, Release frees it, and both reapply
 * the scale at once. Moves hand the index over, so a slot never has two owners.
 */
#include "game/support/time_scale_holds.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/time.hpp"

namespace ozla {

namespace {

struct Slot {
    bool used = false;
    float scale = 1.f;
};

// Slots are reused, so taking and releasing holds in play does not allocate after the first few.
std::vector<Slot>& Slots() {
    static std::vector<Slot> s;
    return s;
}

}  // namespace

TimeScaleHolds::Hold::Hold(Hold&& _o) noexcept : m_slot(_o.m_slot) { _o.m_slot = -1; }

TimeScaleHolds::Hold& TimeScaleHolds::Hold::operator=(Hold&& _o) noexcept {
    if (this != &_o) {
        // The slot this hold already had must be freed before its index is overwritten, or its
        // scale would stay held with no owner left to release it.
        Release();
        m_slot = _o.m_slot;
        _o.m_slot = -1;
    }
    return *this;
}

void TimeScaleHolds::Hold::Set(float _scale) {
    auto& slots = Slots();
    if (m_slot < 0) {
        auto it = std::find_if(slots.begin(), slots.end(), [](const Slot& _s) { return !_s.used; });
        if (it == slots.end()) it = slots.insert(slots.end(), Slot{});
        // An index stays valid when the vector grows, where a pointer or iterator would not.
        m_slot = static_cast<int>(it - slots.begin());
        it->used = true;
    }
    slots[static_cast<std::size_t>(m_slot)].scale = _scale;
    Apply();
}

void TimeScaleHolds::Hold::Release() {
    if (m_slot < 0) return;
    Slots()[static_cast<std::size_t>(m_slot)] = Slot{};
    m_slot = -1;
    Apply();
}

bool TimeScaleHolds::Held() {
    for (const Slot& s : Slots())
        if (s.used) return true;
    return false;
}

bool TimeScaleHolds::PauseHeld() {
    for (const Slot& s : Slots())
        if (s.used && s.scale <= 0.f) return true;
    return false;
}

float TimeScaleHolds::Scale() {
    float scale = 1.f;
    bool any = false;
    for (const Slot& s : Slots())
        if (s.used) {
            // The first held value replaces the default 1 instead of competing with it: a lone
            // hold of 2 gives 2, while holds of 0.3 and 0 give 0.
            scale = any ? std::min(scale, s.scale) : s.scale;
            any = true;
        }
    return scale;
}

void TimeScaleHolds::Apply() { engine::Time::SetTimeScale(Scale()); }

}  // namespace ozla
