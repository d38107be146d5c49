#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The process log: stderr on desktop, plus any sinks added (debug overlay, tests).
class Log {
public:
    static void Info(const std::string& _message);
    static void Warning(const std::string& _message);
    static void Error(const std::string& _message);
    static void Write(LogLevel _level, const std::string& _message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    /// Adds a sink; answers a token for RemoveSink.
    static int AddSink(Sink _sink);
    static void RemoveSink(int _token);
    /// Turns the stderr echo off (benchmarks, fuzzers).
    /// The text with control characters and bytes that are not UTF-8 shown as \xNN (line breaks and tabs kept), so
    /// bytes quoted from a damaged file cannot garble a terminal or a log file. Every message goes through it.
    static std::string Printable(const std::string& _text);
    static void SetEcho(bool _echo);
};

/// Collects log lines while alive; for tests that check a failure was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// True when some captured line contains `_text`.
    bool Contains(const std::string& _text) const;
    int Count(LogLevel _level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_lines; }

private:
    int m_token;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

}  // namespace engine
