/*
 * Keeps pointers to animators in creation order. Removal nulls a slot and counts the hole, and
 * Compact later slides the rest down and rewrites their slots.
 */
#include "engine/anim/animator_roster.hpp"

#include "engine/anim/animator.hpp"

namespace engine {

namespace {
std::uint64_t g_nextSerial = 1;
std::size_t g_holes = 0;
}  // namespace

std::vector<Animator*>& AnimatorRoster::List() {
    static std::vector<Animator*> list;
    return list;
}

int& AnimatorRoster::Depth() {
    static int depth = 0;
    return depth;
}

void AnimatorRoster::Add(Animator& _animator) {
    auto& list = List();
    _animator.m_serial = g_nextSerial++;
    _animator.m_rosterSlot = list.size();
    list.push_back(&_animator);
}

void AnimatorRoster::Remove(Animator& _animator) {
    auto& list = List();
    // The slot must still point back to this animator, so a repeated removal does not count a
    // second hole.
    if (_animator.m_rosterSlot < list.size() && list[_animator.m_rosterSlot] == &_animator) {
        list[_animator.m_rosterSlot] = nullptr;
        ++g_holes;
    }
    // Compacting on every removal would make unloading a big scene quadratic.
    if (g_holes * 2 > list.size()) Compact();
}

std::size_t AnimatorRoster::Count() {
    return List().size() - g_holes;
}

void AnimatorRoster::Compact() {
    // Closing holes would shift entries under a running walk, so compaction waits.
    if (g_holes == 0 || Depth() > 0) return;
    auto& list = List();
    std::size_t out = 0;
    for (Animator* a : list)
        if (a) {
            a->m_rosterSlot = out;
            list[out++] = a;
        }
    list.resize(out);
    g_holes = 0;
}

}  // namespace engine
