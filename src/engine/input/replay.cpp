/*
 * Converts input replays between a line-based text format and a list of frame-stamped events.
 * Parse cuts the text into lines, handles the header, screen size and end mark itself and hands
 * the rest of an event line to LineParser::Event; FormatLine writes the same grammar, so a change
 * to one needs the matching change in the other. A wrong header ends the parse, while a bad later
 * line is reported and skipped. Parse and Add both keep events in non-decreasing frame order,
 * which lets the last event stand for the highest frame in their checks and in frameCount.
 */
#include "engine/input/replay.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/input/key_code.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

namespace {
constexpr std::string_view kMagic = "ozla-replay";
constexpr int kVersion = 1;
constexpr int kMaxScreenSide = 65536;
constexpr int kMaxReportedLines = 20;
// Indexed by mouse button id. Event searches it and FormatLine reads it, so its order fixes which
// id a name in a file stands for.
constexpr std::string_view kMouseButtonNames[kMouseButtons] = {"left", "right", "middle"};

std::string FormatFloat(float _v) { return FloatToText(_v); }

std::string FormatPosition(glm::vec2 _p) { return FormatFloat(_p.x) + " " + FormatFloat(_p.y); }

// Line ends are not blanks: Parse removes the newline and a carriage return itself.
bool IsBlank(char _c) { return _c == ' ' || _c == '\t'; }

std::string_view Trim(std::string_view _s) {
    while (!_s.empty() && IsBlank(_s.front())) _s.remove_prefix(1);
    while (!_s.empty() && IsBlank(_s.back())) _s.remove_suffix(1);
    return _s;
}

// Splits off the next blank-separated word of `_rest`.
std::string_view NextWord(std::string_view& _rest) {
    // From "touch 0 down" the word is "touch" and " 0 down" stays; the blank left in front goes at
    // the next call. With nothing left the word comes back empty.
    _rest = Trim(_rest);
    std::size_t n = 0;
    while (n < _rest.size() && !IsBlank(_rest[n])) ++n;
    const std::string_view word = _rest.substr(0, n);
    _rest.remove_prefix(n);
    return word;
}

template <class T>
bool ParseInt(std::string_view _s, T& _out) {
    if (_s.empty()) return false;
    const auto r = std::from_chars(_s.data(), _s.data() + _s.size(), _out);
    // The number must fill the whole word, so "12x" fails although its digits parse. A value too
    // large for T fails through ec.
    return r.ec == std::errc() && r.ptr == _s.data() + _s.size();
}

bool ParseFloat(std::string_view _s, float& _out) {
    // Infinity and NaN are refused even if the text converts, so no position read from a file
    // holds them.
    return TextToFloat(_s, _out) && std::isfinite(_out);
}

// Counts and reports the bad lines of one Parse call. Position and Event are static and only hand
// back a reason, leaving Parse to call Fail with the line number. The source name is held as a
// view, so its text must outlive the parser.
class LineParser {
public:
    LineParser(std::string_view _source) : m_source(_source) {}

    void Fail(std::size_t _line, const std::string& _why) {
        ++m_bad;
        // Counting goes on past the limit, so a badly damaged file logs 20 lines and Summary gives
        // the rest: 23 bad lines end with "3 more".
        if (m_bad <= kMaxReportedLines) Log::Warning(std::string(m_source) + ":" + std::to_string(_line) + ": " + _why + "; line skipped");
    }
    void Summary() const {
        if (m_bad > kMaxReportedLines)
            Log::Warning(std::string(m_source) + ": " + std::to_string(m_bad - kMaxReportedLines) + " more bad lines skipped");
    }

    // Reads "x y" into a position; false with a reason in `_why`.
    static bool Position(std::string_view& _rest, glm::vec2& _out, std::string& _why) {
        const std::string_view x = NextWord(_rest), y = NextWord(_rest);
        if (!ParseFloat(x, _out.x) || !ParseFloat(y, _out.y)) {
            _why = "expected two finite numbers for the position";
            return false;
        }
        return true;
    }

    // One event line after its frame number; false with a reason in `_why`.
    static bool Event(std::string_view _rest, InputEvent& _e, std::string& _why) {
        // Words are consumed from a local copy of the view. _e may already be set when false is
        // returned, so callers may use it only on true.
        const std::string_view kind = NextWord(_rest);
        if (kind == "touch") {
            int finger = -1;
            if (!ParseInt(NextWord(_rest), finger) || finger < 0 || finger >= kMaxFingers) {
                _why = "finger id must be 0 to " + std::to_string(kMaxFingers - 1);
                return false;
            }
            const std::string_view action = NextWord(_rest);
            InputEventType type;
            if (action == "down") type = InputEventType::TouchDown;
            else if (action == "move") type = InputEventType::TouchMove;
            else if (action == "up") type = InputEventType::TouchUp;
            else if (action == "cancel") type = InputEventType::TouchCancel;
            else {
                _why = "touch action must be down, move, up or cancel";
                return false;
            }
            glm::vec2 p;
            if (!Position(_rest, p, _why)) return false;
            _e = InputEvent::Touch(type, finger, p);
        } else if (kind == "mouse") {
            const std::string_view action = NextWord(_rest);
            if (action == "move") {
                glm::vec2 p;
                if (!Position(_rest, p, _why)) return false;
                _e = InputEvent::Mouse(InputEventType::MouseMove, 0, p);
            } else if (action == "down" || action == "up") {
                const std::string_view name = NextWord(_rest);
                int button = -1;
                for (int b = 0; b < kMouseButtons; ++b)
                    if (kMouseButtonNames[b] == name) button = b;
                if (button < 0) {
                    _why = "mouse button must be left, right or middle";
                    return false;
                }
                glm::vec2 p;
                if (!Position(_rest, p, _why)) return false;
                _e = InputEvent::Mouse(action == "down" ? InputEventType::MouseDown : InputEventType::MouseUp, button, p);
            } else {
                _why = "mouse action must be move, down or up";
                return false;
            }
        } else if (kind == "key") {
            const auto key = KeyFromName(NextWord(_rest));
            if (!key) {
                _why = "unknown key name";
                return false;
            }
            const std::string_view action = NextWord(_rest);
            if (action != "down" && action != "up") {
                _why = "key action must be down or up";
                return false;
            }
            _e = InputEvent::Key(action == "down", static_cast<int>(*key));
        } else if (kind == "pad") {
            int pad = -1;
            if (!ParseInt(NextWord(_rest), pad) || pad < 0 || pad >= kMaxGamepads) {
                _why = "pad slot must be 0 to " + std::to_string(kMaxGamepads - 1);
                return false;
            }
            const std::string_view what = NextWord(_rest);
            if (what == "connected") {
                // Taken whole rather than by NextWord, so a name may contain blanks. Trim does not
                // consume _rest, so without the early return below the check for trailing text
                // would reject the name itself.
                const std::string_view name = Trim(_rest);
                if (!IsValidGamepadName(name)) {
                    _why = "pad name must be 1 to " + std::to_string(kMaxGamepadNameLength) + " printable characters";
                    return false;
                }
                _e = InputEvent{InputEventType::PadConnected, pad, 0, {}, std::string(name)};
                return true;  // the name takes the rest of the line
            }
            if (what == "disconnected") {
                _e = InputEvent{InputEventType::PadDisconnected, pad, 0, {}, {}};
            } else {
                const auto button = GamepadButtonFromName(what);
                if (!button) {
                    _why = "unknown pad button name";
                    return false;
                }
                const std::string_view action = NextWord(_rest);
                if (action != "down" && action != "up") {
                    _why = "pad button action must be down or up";
                    return false;
                }
                _e = InputEvent::Pad(action == "down", pad, static_cast<int>(*button));
            }
        } else if (kind == "focus") {
            if (NextWord(_rest) != "lost") {
                _why = "expected 'focus lost'";
                return false;
            }
            _e = InputEvent{InputEventType::FocusLost, 0, 0, {}, {}};
        } else {
            _why = "unknown event kind";
            return false;
        }
        // Catches surplus words: "key A down 5" is refused instead of being read as "key A down".
        if (!Trim(_rest).empty()) {
            _why = "unexpected text at the end of the line";
            return false;
        }
        return true;
    }

private:
    std::string_view m_source;
    int m_bad = 0;
};
}  // namespace

std::string Replay::HeaderLine() { return std::string(kMagic) + " " + std::to_string(kVersion); }

std::string Replay::FormatLine(std::uint32_t _frame, const InputEvent& _e) {
    std::string line = std::to_string(_frame) + " ";
    switch (_e.type) {
    case InputEventType::TouchDown: return line + "touch " + std::to_string(_e.id) + " down " + FormatPosition(_e.position);
    case InputEventType::TouchMove: return line + "touch " + std::to_string(_e.id) + " move " + FormatPosition(_e.position);
    case InputEventType::TouchUp: return line + "touch " + std::to_string(_e.id) + " up " + FormatPosition(_e.position);
    case InputEventType::TouchCancel: return line + "touch " + std::to_string(_e.id) + " cancel " + FormatPosition(_e.position);
    case InputEventType::MouseMove: return line + "mouse move " + FormatPosition(_e.position);
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
        // An id outside the table would index past its end, so it is written as left.
        const std::string_view button = _e.id >= 0 && _e.id < kMouseButtons ? kMouseButtonNames[_e.id] : "left";
        return line + "mouse " + (_e.type == InputEventType::MouseDown ? "down " : "up ") + std::string(button) + " " +
               FormatPosition(_e.position);
    }
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        // A key id without a name is written as "None", which Parse refuses as an unknown key.
        return line + "key " + std::string(KeyName(static_cast<KeyCode>(_e.id))) + (_e.type == InputEventType::KeyDown ? " down" : " up");
    case InputEventType::PadDown:
    case InputEventType::PadUp:
        return line + "pad " + std::to_string(_e.id) + " " + std::string(GamepadButtonName(static_cast<GamepadButton>(_e.button))) +
               (_e.type == InputEventType::PadDown ? " down" : " up");
    case InputEventType::PadConnected: return line + "pad " + std::to_string(_e.id) + " connected " + _e.name;
    case InputEventType::PadDisconnected: return line + "pad " + std::to_string(_e.id) + " disconnected";
    case InputEventType::FocusLost: return line + "focus lost";
    }
    // Reached when the type matches none of the cases, since the switch has no default.
    return line + "focus lost";
}

std::optional<Replay> Replay::Parse(std::string_view _text, std::string_view _source) {
    Replay replay;
    LineParser parser(_source);
    bool haveHeader = false;
    std::size_t lineNo = 0;
    while (!_text.empty()) {
        // On a last line without a newline nl is npos: substr takes all the remaining text and the
        // next step empties the view, which ends the loop. Otherwise the newline is dropped
        // together with its line.
        const std::size_t nl = _text.find('\n');
        std::string_view line = _text.substr(0, nl);
        _text.remove_prefix(nl == std::string_view::npos ? _text.size() : nl + 1);
        // Counted before blank lines and comments are passed over, so logged numbers match the
        // file as an editor shows it.
        ++lineNo;
        // Must happen before Trim, which does not treat a carriage return as a blank; otherwise
        // Windows line ends would stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;

        std::string_view rest = line;
        const std::string_view first = NextWord(rest);
        if (!haveHeader) {
            int version = 0;
            if (first != kMagic) {
                Log::Error(std::string(_source) + ":" + std::to_string(lineNo) + ": not a replay file (expected '" + HeaderLine() + "')");
                return std::nullopt;
            }
            if (!ParseInt(NextWord(rest), version) || version != kVersion || !Trim(rest).empty()) {
                Log::Error(std::string(_source) + ":" + std::to_string(lineNo) + ": unsupported replay version (this build reads version " +
                           std::to_string(kVersion) + ")");
                return std::nullopt;
            }
            haveHeader = true;
            continue;
        }
        if (first == "screen") {
            int w = 0, h = 0;
            // Once an event or the end mark is stored the size is fixed; before that, a second
            // valid screen line replaces the first.
            if (!replay.m_events.empty() || replay.m_end) {
                parser.Fail(lineNo, "the screen line must come before the events");
            } else if (!ParseInt(NextWord(rest), w) || !ParseInt(NextWord(rest), h) || w < 1 || h < 1 || w > kMaxScreenSide ||
                       h > kMaxScreenSide || !Trim(rest).empty()) {
                parser.Fail(lineNo, "screen size must be two whole numbers from 1 to " + std::to_string(kMaxScreenSide));
            } else {
                replay.SetScreenSize(w, h);
            }
            continue;
        }
        std::uint32_t frame = 0;
        // The cap of 0x7fffffff also leaves room for frameCount to add one without wrapping.
        if (!ParseInt(first, frame) || frame > kMaxFrame) {
            parser.Fail(lineNo, "expected a frame number from 0 to " + std::to_string(kMaxFrame));
            continue;
        }
        if (replay.m_end) {
            parser.Fail(lineNo, "nothing may follow the end mark");
            continue;
        }
        const std::uint32_t last = replay.m_events.empty() ? 0 : replay.m_events.back().frame;
        // An equal frame passes, so one frame can hold several events: 5, 5, 7 is accepted, and a
        // 6 after that is skipped.
        if (frame < last) {
            parser.Fail(lineNo, "frame " + std::to_string(frame) + " goes back before frame " + std::to_string(last));
            continue;
        }
        // Tested before Event, which knows no such kind. The mark has passed the order check, so
        // it is not below the last event's frame.
        if (Trim(rest) == "end") {
            replay.m_end = frame;
            continue;
        }
        InputEvent e;
        std::string why;
        if (!LineParser::Event(rest, e, why)) {
            parser.Fail(lineNo, why);
            continue;
        }
        if (!IsValidInputEvent(e)) {
            parser.Fail(lineNo, "position out of range");
            continue;
        }
        // Stops the whole parse instead of skipping line by line. The events read so far are still
        // returned, but without an end mark, because a later one is not reached.
        if (replay.m_events.size() >= kMaxEvents) {
            Log::Error(std::string(_source) + ":" + std::to_string(lineNo) + ": more than " + std::to_string(kMaxEvents) +
                       " events; the rest of the file is ignored");
            break;
        }
        replay.m_events.push_back({frame, std::move(e)});
    }
    parser.Summary();
    // Text holding nothing but blank lines and comments gets here; a wrong first line has already
    // returned.
    if (!haveHeader) {
        Log::Error(std::string(_source) + ": empty replay file (no '" + HeaderLine() + "' header)");
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> Replay::Load(const std::string& _path) {
    const auto text = FileSystem::ReadFile(_path);
    if (!text) {
        Log::Error(FileSystem::IsDirectory(_path) ? "Replay " + _path + " is a folder, not a replay file" : "Cannot read replay file " + _path);
        return std::nullopt;
    }
    return Parse(*text, _path);
}

// Writes header, screen size, events and end mark in the order Parse demands: a screen line after
// an event, or an event after the end mark, would be skipped on reading. An unknown size of 0 is
// left out because Parse would refuse it.
std::string Replay::ToText() const {
    std::string out = HeaderLine() + "\n";
    if (m_screenWidth > 0 && m_screenHeight > 0) out += "screen " + std::to_string(m_screenWidth) + " " + std::to_string(m_screenHeight) + "\n";
    for (const ReplayEvent& e : m_events) out += FormatLine(e.frame, e.event) + "\n";
    if (m_end) out += std::to_string(*m_end) + " end\n";
    return out;
}

bool Replay::Save(const std::string& _path) const {
    if (!FileSystem::WriteFile(_path, ToText())) {
        Log::Error("Cannot write replay file " + _path);
        return false;
    }
    return true;
}

bool Replay::Add(std::uint32_t _frame, InputEvent _event) {
    // Unlike in Parse, an end mark does not close the list: with an end of 10 and a last event at
    // 8, frames 8 to 10 are still accepted.
    if (_frame > kMaxFrame || (!m_events.empty() && _frame < m_events.back().frame) || (m_end && _frame > *m_end)) {
        Log::Warning("Replay: event at frame " + std::to_string(_frame) + " is out of order; ignored");
        return false;
    }
    if (!IsValidInputEvent(_event)) {
        Log::Warning("Replay: invalid input event at frame " + std::to_string(_frame) + "; ignored");
        return false;
    }
    if (m_events.size() >= kMaxEvents) {
        Log::Warning("Replay: more than " + std::to_string(kMaxEvents) + " events; ignored");
        return false;
    }
    m_events.push_back({_frame, std::move(_event)});
    return true;
}

void Replay::SetScreenSize(int _width, int _height) {
    // The two sides stand or fall together: 1920 by 0 stores 0 by 0, so a size is either fully
    // known or unknown. An invalid call also clears a size set earlier.
    const bool ok = _width >= 1 && _height >= 1 && _width <= kMaxScreenSide && _height <= kMaxScreenSide;
    m_screenWidth = ok ? _width : 0;
    m_screenHeight = ok ? _height : 0;
}

// Frames count from 0, so a last event at frame 119 needs 120 frames. An end mark of 300 raises
// that to 300, while one of 100 does not cut events off; with neither, the answer is 0.
std::uint32_t Replay::frameCount() const {
    const std::uint32_t afterLast = m_events.empty() ? 0 : m_events.back().frame + 1;
    return m_end ? std::max(*m_end, afterLast) : afterLast;
}

}  // namespace engine
