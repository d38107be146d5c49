/*
 * Holds the screen and application settings as plain values in one shared state object, which
 * setters write and getters read back. Setting a value here does not itself touch a window or
 * device. Quit and failure are requests that stay recorded until their Clear method is called.
 */
#include "engine/platform/screen.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autoPortrait = false, autoPortraitDown = false, autoLandLeft = true, autoLandRight = true;
    int sleepTimeout = -1;
    bool fullScreen = false;
    int targetFrameRate = 60;
    bool quit = false;
    std::string failure;
    std::string language = "en";
    bool touchUi = false;
};
// Built on the first call, so other static initialisers can already use it.
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int _w, int _h) {
    // Both sides are kept at 1 or more: SetSize(0, -5) stores 1 x 1, so dividing by a side never
    // divides by zero.
    S().width = std::max(1, _w);
    S().height = std::max(1, _h);
}
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation _o) { S().orientation = _o; }
bool Screen::autorotateToPortrait() { return S().autoPortrait; }
bool Screen::autorotateToLandscapeLeft() { return S().autoLandLeft; }
void Screen::SetAutorotate(bool _p, bool _pd, bool _ll, bool _lr) {
    S().autoPortrait = _p;
    S().autoPortraitDown = _pd;
    S().autoLandLeft = _ll;
    S().autoLandRight = _lr;
}
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int _s) { S().sleepTimeout = _s; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool _on) { S().fullScreen = _on; }
float Screen::dpi() { return 96.f; }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int _fps) { S().targetFrameRate = _fps; }
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuit() { S().quit = false; }
void Application::ReportFailure(const std::string& _why) {
    // An empty failure string means "none", so an empty reason is replaced by a text; otherwise
    // the report would go unnoticed.
    if (S().failure.empty()) S().failure = _why.empty() ? std::string("unknown failure") : _why;
}
const std::string& Application::failure() { return S().failure; }
void Application::ClearFailure() { S().failure.clear(); }
std::string Application::systemLanguage() { return S().language; }
void Application::SetSystemLanguage(std::string _code) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(_code.begin(), _code.end(), _code.begin(), [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    // Only the first two letters count: "PT-br" is lowered to "pt-br" and cut to "pt". An empty
    // code becomes "en".
    if (_code.size() > 2) _code.resize(2);
    S().language = _code.empty() ? "en" : _code;
}
bool Application::isMobilePlatform() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}
bool Application::isTouchUi() { return S().touchUi; }
void Application::SetTouchUi(bool _touch) { S().touchUi = _touch; }

}  // namespace engine
