#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The notable moments a run's trace records besides its per-frame state.
enum class TraceEvent : unsigned char { SceneLoaded, SceneUnloaded, Sound, Theme, SaveWritten, EventSystemOn, EventSystemOff };

/// The kind as a trace writes it ("sceneLoaded", "sound", …).
const char* TraceEventName(TraceEvent _kind);

/// Process-wide tap of notable events for the run's trace (`ozla --trace`). Services post; the trace writer takes
/// the entries once per frame. With no trace open a post is one test of a flag; with one open, entries and their
/// names reuse the storage of earlier frames. Main thread only.
class TraceLog {
public:
    struct Entry {
        TraceEvent kind = TraceEvent::SceneLoaded;
        std::string name;
    };

    static bool IsOpen() { return s_open; }
    /// Records an event with the name of what it concerns (a scene, a sound, a theme, a file); nothing when closed.
    static void Post(TraceEvent _kind, std::string_view _name = {}) {
        if (s_open) Append(_kind, _name);
    }
    /// Starts collecting.
    static void Open();
    /// Stops collecting and drops what was collected.
    static void Close();
    /// The entries posted since the last Clear(), in order.
    static std::span<const Entry> Entries();
    /// Forgets the entries, keeping their storage.
    static void Clear();

private:
    static void Append(TraceEvent _kind, std::string_view _name);
    static inline bool s_open = false;
};

}  // namespace engine
