/*
 * Measures each frame between BeginFrame and EndFrame and appends the result to a CSV file if one
 * is open. Both calls must come from the same thread, because the CPU clock counts only the
 * calling thread's time.
 */
#include "app/frame_stats.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace ozla {

namespace {

double Seconds(clockid_t _clock) {
    timespec ts{};
    clock_gettime(_clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

FrameStats::~FrameStats() {
    if (m_file) std::fclose(m_file);
}

bool FrameStats::Open(const std::string& _path, std::string& _error) {
    m_file = std::fopen(_path.c_str(), "w");
    if (!m_file) {
        _error = "cannot write frame statistics to '" + _path + "' (" + std::strerror(errno) + ")";
        return false;
    }
    std::fputs("frame,cpu_ms,frame_ms\n", m_file);
    return true;
}

void FrameStats::BeginFrame() {
    m_cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    m_wallStart = Seconds(CLOCK_MONOTONIC);
}

void FrameStats::EndFrame() {
    m_lastCpuMs = (Seconds(CLOCK_THREAD_CPUTIME_ID) - m_cpuStart) * 1000.0;
    m_lastFrameMs = (Seconds(CLOCK_MONOTONIC) - m_wallStart) * 1000.0;
    // Counted before the write, so the first row is frame 1. A frame of 0.0042 s of CPU time is
    // written as 4.200.
    ++m_frame;
    if (m_file) std::fprintf(m_file, "%ld,%.3f,%.3f\n", m_frame, m_lastCpuMs, m_lastFrameMs);
}

}  // namespace ozla
