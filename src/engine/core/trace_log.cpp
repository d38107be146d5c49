/*
 * Keeps posted events in one process-wide list whose slots are reused. Only the first count
 * entries are current: Clear resets the count, and Append overwrites old slots, whose strings keep
 * their capacity.
 */
#include "engine/core/trace_log.hpp"

namespace engine {

namespace {
struct Store {
    std::vector<TraceLog::Entry> entries;
    std::size_t count = 0;
};
Store& TheStore() {
    static Store s;
    return s;
}
}  // namespace

const char* TraceEventName(TraceEvent _kind) {
    switch (_kind) {
        case TraceEvent::SceneLoaded: return "sceneLoaded";
        case TraceEvent::SceneUnloaded: return "sceneUnloaded";
        case TraceEvent::Sound: return "sound";
        case TraceEvent::Theme: return "theme";
        case TraceEvent::SaveWritten: return "saveWritten";
        case TraceEvent::EventSystemOn: return "eventSystemOn";
        case TraceEvent::EventSystemOff: return "eventSystemOff";
    }
    return "?";
}

void TraceLog::Open() {
    s_open = true;
    Clear();
}

void TraceLog::Close() {
    s_open = false;
    Store& s = TheStore();
    s.entries.clear();
    // Must fall together with the entries, or Entries() would span past the end.
    s.count = 0;
}

std::span<const TraceLog::Entry> TraceLog::Entries() {
    const Store& s = TheStore();
    // The view holds only until Append grows the vector or Close empties it.
    return {s.entries.data(), s.count};
}

void TraceLog::Clear() { TheStore().count = 0; }

void TraceLog::Append(TraceEvent _kind, std::string_view _name) {
    Store& s = TheStore();
    // After three posts and a Clear, the next three reuse slots and the fourth adds one.
    if (s.count == s.entries.size()) s.entries.emplace_back();
    Entry& e = s.entries[s.count++];
    e.kind = _kind;
    e.name.assign(_name);
}

}  // namespace engine
