#pragma once
#include <vector>

namespace ozla {

/// Recognises a sequence of elements fed one at a time (gesture combinations of the debug tools). After a
/// mismatch the match restarts from the failing element alone, so overlapping prefixes are not tracked.
template <class T>
class SeqStateMachine {
public:
    int m_Index = 0;
    std::vector<T> m_Sequence;

    /// Empties the sequence and forgets any partial match.
    void ClearSequence() {
        m_Sequence.clear();
        m_Index = 0;
    }
    void AddItem(const T& _Item) { m_Sequence.push_back(_Item); }
    void AddItems(const std::vector<T>& _Items) { m_Sequence.insert(m_Sequence.end(), _Items.begin(), _Items.end()); }

    /// True when `_Element` completes the whole sequence; an empty sequence never matches.
    bool EnterState(const T& _Element) {
        if (m_Sequence.empty()) return false;
        if (m_Index < 0 || m_Index >= static_cast<int>(m_Sequence.size())) m_Index = 0;
        if (_Element == m_Sequence[static_cast<std::size_t>(m_Index)]) {
            if (++m_Index < static_cast<int>(m_Sequence.size())) return false;
            m_Index = 0;
            return true;
        }
        if (m_Index == 0) return false;
        m_Index = 0;
        return EnterState(_Element);
    }
};

}  // namespace ozla
