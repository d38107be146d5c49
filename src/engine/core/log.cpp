/*
 * Filters each message once, then sends it to stderr and to the registered sinks. The level
 * helpers all go through Write, which replaces unprintable bytes, copies the echo flag and sink
 * list under the lock, and delivers after releasing it. The list, the next token and the flag live
 * in one mutex-guarded state, built on first use. LogCapture is itself a sink, registered for as
 * long as it lives.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int next = 1;
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel _l) {
    switch (_l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(const std::string& _m) { Write(LogLevel::Info, _m); }
void Log::Warning(const std::string& _m) { Write(LogLevel::Warning, _m); }
void Log::Error(const std::string& _m) { Write(LogLevel::Error, _m); }

namespace {
// Length of the valid UTF-8 sequence at `_i`, or 0.
std::size_t Utf8Length(const std::string& _t, std::size_t _i) {
    // Plain char may be signed, so bytes from 0x80 up would compare as negative without this cast.
    const auto b = [&](std::size_t _k) { return static_cast<unsigned char>(_t[_k]); };
    const unsigned char c = b(_i);
    std::size_t n = 0;
    unsigned min = 0;
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII; `min`
    // catches overlong forms of the longer lengths.
    if (c >= 0xc2 && c <= 0xdf) n = 2, min = 0x80;
    else if (c >= 0xe0 && c <= 0xef) n = 3, min = 0x800;
    else if (c >= 0xf0 && c <= 0xf4) n = 4, min = 0x10000;
    else return 0;
    if (_i + n > _t.size()) return 0;
    // Keeps the payload bits of the lead byte: n = 2 gives mask 0x1f, n = 3 gives 0x0f, n = 4
    // gives 0x07.
    unsigned cp = c & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(_i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(_i + k) & 0x3f);
    }
    // The bytes ed a0 80 decode to 0xd800, a surrogate half, and are refused here although their
    // bit pattern is well formed.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}
}  // namespace

std::string Log::Printable(const std::string& _text) {
    std::string out;
    out.reserve(_text.size());
    for (std::size_t i = 0; i < _text.size();) {
        const unsigned char c = static_cast<unsigned char>(_text[i]);
        if ((c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t') {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? Utf8Length(_text, i) : 0; n > 0) {
            out.append(_text, i, n);
            i += n;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            // Two hex digits per byte, high half first: an escape byte 0x1b comes out as \x1b.
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
            ++i;
        }
    }
    return out;
}

void Log::Write(LogLevel _level, const std::string& _message) {
    const std::string text = Printable(_message);
    LogState& s = State();
    // The sinks are called from this copy with the mutex released, so a sink may itself log or add
    // and remove sinks; std::mutex is not recursive and would block.
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        echo = s.echo;
        for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
    }
    if (echo) std::fprintf(stderr, "[ozla %s] %s\n", LevelName(_level), text.c_str());
    for (auto& sink : sinks) sink(_level, text);
}

int Log::AddSink(Sink _sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.next, std::move(_sink));
    // Read under the same lock as the insertion, so two threads cannot be given one token. Tokens
    // count up from 1.
    return s.next++;
}

void Log::RemoveSink(int _token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [&](const auto& _p) { return _p.first == _token; });
}

void Log::SetEcho(bool _echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = _echo;
}

LogCapture::LogCapture() {
    // The lambda holds `this`, which stays valid because a capture can be neither copied nor
    // moved.
    m_token = Log::AddSink([this](LogLevel _l, const std::string& _m) { m_lines.emplace_back(_l, _m); });
}
LogCapture::~LogCapture() { Log::RemoveSink(m_token); }

bool LogCapture::Contains(const std::string& _text) const {
    for (const auto& [l, m] : m_lines)
        if (m.find(_text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel _level) const {
    int n = 0;
    for (const auto& [l, m] : m_lines) n += l == _level;
    return n;
}

}  // namespace engine
