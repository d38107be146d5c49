#pragma once
#include <string>

namespace engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Screen and device settings. In headless runs every value is settable; a window service keeps them true.
class Screen {
public:
    static int width();
    static int height();
    /// Set by the window service on resize, or by tests in headless runs.
    static void SetSize(int _width, int _height);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation _o);
    static bool autorotateToPortrait();
    static bool autorotateToLandscapeLeft();
    static void SetAutorotate(bool _portrait, bool _portraitUpsideDown, bool _landscapeLeft, bool _landscapeRight);
    /// Seconds of no input before the device sleeps; -1 never sleeps.
    static int sleepTimeout();
    static void SetSleepTimeout(int _seconds);
    static bool fullScreen();
    static void SetFullScreen(bool _on);
    static float dpi();
};

/// Application-wide facts and requests.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int _fps);
    /// Asks the main loop to end after this frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuit();
    /// Marks the run as failed (the asked work cannot happen); the process then exits with a failure code.
    /// The first reason given is kept.
    static void ReportFailure(const std::string& _why);
    /// The first failure reported, or "" when none.
    static const std::string& failure();
    static void ClearFailure();
    /// The device language as a lower-case ISO 639-1 code ("en", "de", …); "en" when unknown.
    static std::string systemLanguage();
    static void SetSystemLanguage(std::string _code);
    static bool isMobilePlatform();
    static bool isTouchUi();
    static void SetTouchUi(bool _touch);
};

}  // namespace engine
