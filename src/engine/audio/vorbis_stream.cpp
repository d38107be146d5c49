/*
 * Decodes OGG Vorbis from bytes in memory by giving libvorbisfile read, seek and tell callbacks
 * over a shared string. Open ties the decoder to those bytes, then checks and stores the stream's
 * details. Read pulls planar float blocks and interleaves them into the caller's buffer until it
 * is full, the data ends or an error stops it. Seek moves the decoder, or merely sets an end flag
 * that Read honours. Decoder, byte source and flags live together in Impl, which keeps the
 * library's types out of the header.
 */
#include "engine/audio/vorbis_stream.hpp"

#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace engine::audio_detail {

namespace {

struct MemorySource {
    std::shared_ptr<const std::string> bytes;
    std::size_t pos = 0;
};

// Hands over whole items only: with 18 bytes left and items of 4, four are copied and 2 bytes
// remain. The subtraction cannot wrap, because the position never passes the size.
size_t ReadCallback(void* _ptr, size_t _size, size_t _count, void* _source) {
    auto* src = static_cast<MemorySource*>(_source);
    if (_size == 0 || _count == 0) return 0;
    const std::size_t left = src->bytes->size() - src->pos;
    const std::size_t items = std::min(_count, left / _size);
    std::memcpy(_ptr, src->bytes->data() + src->pos, items * _size);
    src->pos += items * _size;
    return items;
}

int SeekCallback(void* _source, ogg_int64_t _offset, int _whence) {
    auto* src = static_cast<MemorySource*>(_source);
    const auto size = static_cast<ogg_int64_t>(src->bytes->size());
    ogg_int64_t base = 0;
    if (_whence == SEEK_CUR) base = static_cast<ogg_int64_t>(src->pos);
    else if (_whence == SEEK_END) base = size;
    else if (_whence != SEEK_SET) return -1;
    // A target equal to the size is valid: vorbisfile seeks to the end to learn the length. A
    // refused seek leaves the position unchanged.
    const ogg_int64_t target = base + _offset;
    if (target < 0 || target > size) return -1;
    src->pos = static_cast<std::size_t>(target);
    return 0;
}

long TellCallback(void* _source) { return static_cast<long>(static_cast<MemorySource*>(_source)->pos); }

const char* OpenErrorText(int _code) {
    switch (_code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not an OGG Vorbis stream";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "decoder fault";
        default: return "unreadable OGG Vorbis data";
    }
}

// A damaged page shows up as holes; a long run of them means the rest is garbage.
constexpr int kMaxHoles = 64;

}  // namespace

// The decoder keeps a pointer to `source`, so both sit in one heap object whose address stays the
// same.
struct VorbisStream::Impl {
    MemorySource source;
    OggVorbis_File file{};
    bool open = false;
    bool atEnd = false;
};

VorbisStream::VorbisStream() : m_impl(std::make_unique<Impl>()) {}

VorbisStream::~VorbisStream() {
    if (m_impl->open) ov_clear(&m_impl->file);
}

bool VorbisStream::Open(std::shared_ptr<const std::string> _bytes, std::string& _error) {
    // The old decoder must go before its byte source is replaced below.
    if (m_impl->open) {
        ov_clear(&m_impl->file);
        m_impl->open = false;
    }
    m_info = {};
    if (!_bytes || _bytes->empty()) {
        _error = "empty file";
        return false;
    }
    m_impl->source = MemorySource{std::move(_bytes), 0};
    // No close callback is needed, as the shared pointer owns the bytes.
    const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    const int rc = ov_open_callbacks(&m_impl->source, &m_impl->file, nullptr, 0, callbacks);
    if (rc != 0) {
        _error = OpenErrorText(rc);
        return false;
    }
    m_impl->open = true;
    const vorbis_info* vi = ov_info(&m_impl->file, -1);
    if (!vi) {
        _error = "missing Vorbis stream information";
        return false;
    }
    m_info.channels = vi->channels;
    m_info.rate = static_cast<int>(vi->rate);
    if (m_info.channels < 1 || m_info.channels > kMaxClipChannels) {
        _error = "unsupported channel count " + std::to_string(m_info.channels);
        return false;
    }
    if (vi->rate < kMinClipRate || vi->rate > kMaxClipRate) {
        _error = "unsupported sample rate " + std::to_string(vi->rate);
        return false;
    }
    // A negative total means the length is unknown; it is stored as 0, which also turns off the
    // end check in Seek.
    const ogg_int64_t total = ov_pcm_total(&m_impl->file, -1);
    m_info.frames = total > 0 ? total : 0;
    if (const vorbis_comment* vc = ov_comment(&m_impl->file, -1)) {
        if (vc->vendor) m_info.vendor = vc->vendor;
        for (int i = 0; i < vc->comments; ++i) {
            if (!vc->user_comments[i] || vc->comment_lengths[i] < 0) continue;
            // Lengths are passed explicitly because comment entries may contain zero bytes.
            m_info.comments.emplace_back(vc->user_comments[i], static_cast<std::size_t>(vc->comment_lengths[i]));
        }
    }
    m_impl->atEnd = false;
    return true;
}

int VorbisStream::Read(float* _out, int _frames, int _outChannels) {
    if (!m_impl->open || _frames <= 0) return m_impl->open ? 0 : -1;
    if (m_impl->atEnd) return 0;
    int done = 0;
    int holes = 0;
    while (done < _frames) {
        float** pcm = nullptr;
        int link = 0;
        const long n = ov_read_float(&m_impl->file, &pcm, _frames - done, &link);
        if (n == 0) break;
        if (n == OV_HOLE) {
            // Holes are counted over the whole call and good data does not reset the count: 64 are
            // skipped, the 65th ends the read. As with other errors, frames already written are
            // reported, and -1 is answered only when there are none.
            if (++holes > kMaxHoles) return done > 0 ? done : -1;
            continue;
        }
        if (n < 0) return done > 0 ? done : -1;
        // Chained streams may change channel count between links, so it is looked up for the link
        // this block came from.
        const vorbis_info* vi = ov_info(&m_impl->file, link);
        const int channels = vi ? vi->channels : 0;
        if (channels < 1 || !pcm) return done > 0 ? done : -1;
        const int frames = static_cast<int>(std::min<long>(n, _frames - done));
        // After 300 stereo frames, writing resumes at float 600.
        float* out = _out + static_cast<std::ptrdiff_t>(done) * _outChannels;
        if (_outChannels == 1) {
            std::memcpy(out, pcm[0], sizeof(float) * static_cast<std::size_t>(frames));
        } else {
            const float* l = pcm[0];
            const float* r = channels > 1 ? pcm[1] : pcm[0];
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = l[i];
                out[2 * i + 1] = r[i];
            }
        }
        done += frames;
    }
    return done;
}

bool VorbisStream::Seek(std::int64_t _frame) {
    if (!m_impl->open || _frame < 0) return false;
    // Seeking to or past a known end succeeds without touching the decoder; Read then answers 0
    // until a seek within range clears the flag.
    if (m_info.frames > 0 && _frame >= m_info.frames) {
        m_impl->atEnd = true;
        return true;
    }
    if (ov_pcm_seek(&m_impl->file, _frame) != 0) return false;
    m_impl->atEnd = false;
    return true;
}

}  // namespace engine::audio_detail
