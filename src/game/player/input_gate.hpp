#pragma once

namespace ozla {

/// The global input gate, held rather than flagged: each owner (a panel fade, a sweep, a pause panel, a hint)
/// takes its own hold and releases only that one. While any hold is taken OwnInputManager's `m_block` is set
/// and the scene's event system (tag "EventSystem") is off; the last release opens both again.
class InputGate {
public:
    /// One owner's hold: released on Release(), on destruction (its owner went) and when moved over.
    class Hold {
    public:
        Hold() = default;
        ~Hold() { Release(); }
        Hold(Hold&& _o) noexcept : m_held(_o.m_held) { _o.m_held = false; }
        Hold& operator=(Hold&& _o) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        /// Takes the hold unless this owner already has it.
        void Take();
        /// Lets go of this owner's hold; nothing when it has none.
        void Release();
        bool held() const { return m_held; }

    private:
        bool m_held = false;
    };

    /// Whether any owner holds the gate.
    static bool Held() { return s_holds > 0; }
    /// How many owners hold it.
    static int holds() { return s_holds; }
    /// Makes the input manager and the current event system follow the holds again; called each frame while
    /// held, so an event system that a scene load brought in is switched off too.
    static void Apply();

private:
    static void Changed();
    static int s_holds;
};

}  // namespace ozla
