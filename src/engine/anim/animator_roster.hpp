#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Animator;

/// Every live animator in creation order. Animators enrol on construction, so the animation phase needs no
/// engine notification and works whatever order systems and entities were made in. Internal to anim.
class AnimatorRoster {
public:
    /// Enrols an animator; sets its serial and slot.
    static void Add(Animator& _animator);
    /// Leaves a hole that the next Compact closes; safe during ForEach.
    static void Remove(Animator& _animator);
    /// Calls `_visit` for each animator enrolled before the walk began (ones made during it wait a frame).
    template <class F>
    static void ForEach(F&& _visit) {
        auto& list = List();
        ++Depth();
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Animator* a = list[i]) _visit(*a);
        --Depth();
        Compact();
    }
    static std::size_t Count();

private:
    static std::vector<Animator*>& List();
    static int& Depth();
    static void Compact();
};

}  // namespace engine
