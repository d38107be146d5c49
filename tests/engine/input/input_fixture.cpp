/*
 * Builds the engine that the input tests run on and turns one frame of input into text. Reset
 * replaces engine and input system together, so no held key or queued event carries over.
 * DescribeFrame reads through the Input facade, as a game would, and gives a line that replay
 * tests can compare.
 */
#include "input_fixture.hpp"

#include <sstream>

#include "engine/platform/screen.hpp"

namespace ozla_test {

// Lockstep moves game time by a fixed step per frame, so results do not depend on the speed of the
// machine.
engine::EngineConfig HeadlessConfig() {
    engine::EngineConfig c;
    c.lockstep = true;
    c.headless = true;
    return c;
}

// The engine owns the input system, so the plain pointer is cleared before the engine goes. The
// old engine is destroyed by hand because a bare assignment would build the new one while the old
// still lived.
void InputFixture::Reset(engine::InputSettings _settings) {
    m_input = nullptr;
    m_engine.reset();
    engine::Screen::SetSize(1920, 1080);
    m_engine = std::make_unique<engine::Engine>(ozla_test::HeadlessConfig());
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(_settings));
}

std::string DescribeFrame() {
    using namespace engine;
    // Indexed by the numeric value of the touch phase, so the order here must match the enum.
    static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    // Numbers are written with the stream's default of six significant digits; smaller differences
    // do not show.
    std::ostringstream s;
    for (const Touch& t : Input::touches())
        s << "f" << t.fingerId << ':' << kPhase[static_cast<int>(t.phase)] << '@' << t.position.x << ',' << t.position.y << " d"
          << t.deltaPosition.x << ',' << t.deltaPosition.y << " dt" << t.deltaTime << " n" << t.tapCount << "; ";
    s << "mouse@" << Input::mousePosition().x << ',' << Input::mousePosition().y;
    for (int b = 0; b < 3; ++b)
        s << (Input::GetMouseButton(b) ? " M" : " m") << b << (Input::GetMouseButtonDown(b) ? "v" : "") << (Input::GetMouseButtonUp(b) ? "^" : "");
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        // Asks for all three flags, since a key released in this frame is no longer held. Idle
        // keys and buttons add nothing, so a quiet frame reads "mouse@0,0 m0 m1 m2".
        if (Input::GetKey(key) || Input::GetKeyDown(key) || Input::GetKeyUp(key))
            s << " " << KeyName(key) << (Input::GetKey(key) ? "=held" : "") << (Input::GetKeyDown(key) ? "v" : "") << (Input::GetKeyUp(key) ? "^" : "");
    }
    for (int p = 0; p < kMaxGamepads; ++p)
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
            const auto button = static_cast<GamepadButton>(b);
            if (Input::GetButton(button, p) || Input::GetButtonDown(button, p) || Input::GetButtonUp(button, p))
                s << " pad" << p << GamepadButtonName(button) << (Input::GetButton(button, p) ? "=held" : "")
                  << (Input::GetButtonDown(button, p) ? "v" : "") << (Input::GetButtonUp(button, p) ? "^" : "");
        }
    for (const auto& n : Input::GetJoystickNames()) s << " [" << n << "]";
    return s.str();
}

}  // namespace ozla_test
