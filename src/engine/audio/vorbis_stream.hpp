#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio_detail {

/// What the headers of an OGG Vorbis stream say.
struct VorbisInfo {
    int channels = 0;
    int rate = 0;
    /// Total frames (samples per channel); 0 when the stream does not say.
    std::int64_t frames = 0;
    std::string vendor;
    /// "KEY=value" lines from the comment header, in file order.
    std::vector<std::string> comments;
};

/// A seekable Vorbis decoder over bytes held in memory. One thread at a time.
class VorbisStream {
public:
    VorbisStream();
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    /// Parses the headers; false with `_error` set when the bytes are not a usable Vorbis stream.
    bool Open(std::shared_ptr<const std::string> _bytes, std::string& _error);
    /// Valid after a successful Open.
    const VorbisInfo& info() const { return m_info; }
    /// Decodes up to `_frames` frames, interleaved in `_outChannels` (1 or 2): mono is doubled for stereo,
    /// channels past the second are dropped. Answers the frames written: 0 at the end, -1 on a decode error.
    /// Open must have succeeded.
    int Read(float* _out, int _frames, int _outChannels);
    /// Sample-exact seek; false when the stream cannot seek there.
    bool Seek(std::int64_t _frame);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    VorbisInfo m_info;
};

/// Rates and channel counts the mixer accepts; anything else is refused at load.
constexpr int kMinClipRate = 1000;
constexpr int kMaxClipRate = 384000;
constexpr int kMaxClipChannels = 8;

}  // namespace engine::audio_detail
