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

void Log::Write(LogLevel _level, const std::string& _message) {
    LogState& s = State();
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        echo = s.echo;
        for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
    }
    if (echo) std::fprintf(stderr, "[ozla %s] %s\n", LevelName(_level), _message.c_str());
    for (auto& sink : sinks) sink(_level, _message);
}

int Log::AddSink(Sink _sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.next, std::move(_sink));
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
