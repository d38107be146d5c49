#pragma once
#include <cstdio>
#include <string>

namespace engine {
class Engine;
}

namespace ozla {

/// Writes the run's trace (`ozla --trace FILE`): one JSON line per frame with the frame number, the time scale, the
/// loaded scenes, the heroine's position, the input gate and the events the engine's trace tap collected that frame.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Opens `_file` and the engine's tap; false with the reason in `_error` when the file cannot be made.
    bool Open(const std::string& _file, std::string& _error);
    bool isOpen() const { return m_file != nullptr; }
    /// Writes the line of frame `_frame` and empties the tap. Events posted before frame 1 land in its line.
    void WriteFrame(engine::Engine& _engine, int _frame);
    /// Flushes and closes; false when anything failed to write.
    bool Close();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_line;
    bool m_failed = false;
};

}  // namespace ozla
