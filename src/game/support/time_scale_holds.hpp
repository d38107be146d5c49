#pragma once
#include <cstddef>

namespace ozla {

/// The global time scale, held rather than set: a pause panel holds 0, a tutorial hint its slow scale; the
/// scale is the smallest value held, and 1 once nobody holds it. Each owner releases only its own hold, on
/// Release(), or when the hold is destroyed with its owner.
class TimeScaleHolds {
public:
    class Hold {
    public:
        Hold() = default;
        ~Hold() { Release(); }
        Hold(Hold&& _o) noexcept;
        Hold& operator=(Hold&& _o) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        /// Holds `_scale` (taking the hold, or changing the value of the one this owner has).
        void Set(float _scale);
        /// Lets go; nothing when this owner holds nothing.
        void Release();
        bool held() const { return m_slot >= 0; }

    private:
        int m_slot = -1;
    };

    /// Whether any owner holds the scale.
    static bool Held();
    /// Whether some owner holds a pause (a scale of 0).
    static bool PauseHeld();
    /// The scale the holds ask for: the smallest held value, 1 with none.
    static float Scale();

private:
    static void Apply();
};

}  // namespace ozla
