#pragma once
#include <cstdio>
#include <string>

namespace ozla {

/// `--stats FILE`: one CSV line per frame with the main thread's CPU time and the whole frame's wall time up
/// to the finished picture (the renderer is asked to finish each frame while this is on).
class FrameStats {
public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    /// Creates (or truncates) the file and writes the header; false with `_error` set when it cannot.
    bool Open(const std::string& _path, std::string& _error);
    bool isOpen() const { return m_file != nullptr; }
    /// Call right before the frame starts.
    void BeginFrame();
    /// Call once the frame (and its picture) is done; writes the line.
    void EndFrame();
    /// The last measured frame, in milliseconds.
    double lastCpuMs() const { return m_lastCpuMs; }
    double lastFrameMs() const { return m_lastFrameMs; }

private:
    std::FILE* m_file = nullptr;
    long m_frame = 0;
    double m_cpuStart = 0.0, m_wallStart = 0.0;
    double m_lastCpuMs = 0.0, m_lastFrameMs = 0.0;
};

}  // namespace ozla
