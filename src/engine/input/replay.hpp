#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

/// One input event with the frame it belongs to, counted from the start of recording.
struct ReplayEvent {
    std::uint32_t frame = 0;
    InputEvent event;

    bool operator==(const ReplayEvent&) const = default;
};

/// A list of frame-stamped input events, read from and written to the text format of docs/replay-format.md.
class Replay {
public:
    /// Highest frame number a file may name, and most events it may hold.
    static constexpr std::uint32_t kMaxFrame = 0x7fffffffu;
    static constexpr std::size_t kMaxEvents = std::size_t{1} << 22;

    /// Parses replay text. Bad lines are logged (with `_source` and the line number) and skipped; answers nullopt,
    /// after logging why, only when the header is missing or of an unknown version.
    static std::optional<Replay> Parse(std::string_view _text, std::string_view _source = "replay");
    /// Reads and parses a file; nullopt (logged) when it cannot be read or parsed.
    static std::optional<Replay> Load(const std::string& _path);
    /// The whole replay as text that Parse reads back to an equal replay.
    std::string ToText() const;
    /// Writes ToText() to `_path`; false (logged) on failure.
    bool Save(const std::string& _path) const;

    /// The file's first line.
    static std::string HeaderLine();
    /// The line that records `_event` at `_frame`, without the line break.
    static std::string FormatLine(std::uint32_t _frame, const InputEvent& _event);

    /// Appends an event; frames must not go backwards (a backward frame is logged and ignored).
    bool Add(std::uint32_t _frame, InputEvent _event);
    const std::vector<ReplayEvent>& events() const { return m_events; }

    /// Screen size in pixels the replay was recorded at; 0 when unknown (positions are then used as they are).
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    void SetScreenSize(int _width, int _height);

    /// Frames the replay covers: the larger of its end mark and one past its last event.
    std::uint32_t frameCount() const;
    /// The end mark (number of frames recorded), if there is one.
    std::optional<std::uint32_t> endFrame() const { return m_end; }
    void SetEndFrame(std::uint32_t _frames) { m_end = _frames; }

    bool operator==(const Replay&) const = default;

private:
    std::vector<ReplayEvent> m_events;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::optional<std::uint32_t> m_end;
};

}  // namespace engine
