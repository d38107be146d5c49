/*
 * Mixes voices into stereo blocks, or moves them ahead by as many frames without reading any
 * sound. MixBlock sends a voice that is due through Render when there is an output and through
 * Skip when there is none, then moves the clock and sets ended voices aside. Both paths share the
 * voice's indices, frame counts and fraction, so a voice can change between them from one block to
 * the next. A change to the stepping in Render therefore needs its match in Skip. Apply alters the
 * voice list and must not run during a mix.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cstring>

namespace engine::audio_detail {

namespace {
constexpr int kChunkFrames = 256;
}

// ---- Voice ---------------------------------------------------------------------------------------------

Voice::Voice(std::uint32_t _id, std::unique_ptr<FrameSource> _source, int _outRate, std::shared_ptr<VoiceStatus> _status,
             std::weak_ptr<const AudioClip> _clip)
    : id(_id), status(std::move(_status)), clip(std::move(_clip)), m_source(std::move(_source)) {
    // Clip frames per output frame: 44100 Hz into 48000 Hz gives 0.91875. At equal rates Render
    // reads straight into the output and needs no chunk.
    m_step = static_cast<double>(m_source->rate()) / static_cast<double>(_outRate);
    m_direct = m_source->rate() == _outRate;
    if (!m_direct) m_chunk.resize(static_cast<std::size_t>(kChunkFrames) * 2);
}

// A short count means the voice can go no further: the clip ended without a loop, or a read or
// rewind failed. MixBlock ends the voice on it, after mixing the frames that did arrive.
int Voice::ReadWrapping(float* _out, int _frames) {
    int done = 0;
    bool wrappedEmpty = false;
    while (done < _frames) {
        const int got = m_source->Read(_out + 2 * done, _frames - done);
        if (got < 0) {
            status->decodeError.store(true, std::memory_order_relaxed);
            break;
        }
        done += got;
        m_readIndex += got;
        if (done == _frames) break;
        // A clip that yields nothing right after a wrap would spin forever.
        if (!loop || (got == 0 && wrappedEmpty) || !m_source->Seek(0)) break;
        wrappedEmpty = got == 0;
        m_readIndex = 0;
    }
    return done;
}

// Hands out one frame and refills the chunk when it is used up. At the end it gives zeros and
// index -1: Render fades the last frame into those zeros and stops once the -1 reaches m_curIndex.
bool Voice::Pull(float* _frame, std::int64_t& _index) {
    if (m_chunkPos >= m_chunkLen) {
        m_chunkLen = ReadWrapping(m_chunk.data(), kChunkFrames);
        m_chunkPos = 0;
        if (m_chunkLen <= 0) {
            m_chunkLen = 0;
            _frame[0] = _frame[1] = 0.f;
            _index = -1;
            return false;
        }
    }
    _frame[0] = m_chunk[2 * m_chunkPos];
    _frame[1] = m_chunk[2 * m_chunkPos + 1];
    ++m_chunkPos;
    // The chunk may span a loop wrap; the frame's index is where it was read.
    _index = m_readIndex - (m_chunkLen - m_chunkPos) - 1;
    // A negative index lies before the wrap. If a 300-frame clip's second chunk holds 256 to 299
    // and then 0 to 211, m_readIndex is 212 and the chunk's first frame gives 212 - 255 - 1 = -44,
    // which becomes 256.
    if (_index < 0) _index = m_source->length() > 0 ? _index + m_source->length() : 0;
    return true;
}

int Voice::Render(float* _out, int _frames) {
    if (m_skipping) EndSkipping();
    if (m_direct) return ReadWrapping(_out, _frames);
    // Primed means m_cur and m_next hold the frames on either side of the play position. Both
    // counters run from this moment, so they restart together with the pair.
    if (!m_primed) {
        Pull(m_cur, m_curIndex);
        Pull(m_next, m_nextIndex);
        m_frac = 0.0;
        m_outCount = m_consumed = 0;
        m_primed = true;
    }
    int i = 0;
    for (; i < _frames; ++i) {
        if (m_curIndex < 0) break;
        const float t = static_cast<float>(m_frac);
        _out[2 * i] = m_cur[0] + (m_next[0] - m_cur[0]) * t;
        _out[2 * i + 1] = m_cur[1] + (m_next[1] - m_cur[1]) * t;
        // The play position from the count of frames made, not a running sum: a silent voice can then jump
        // ahead to exactly where this loop would be.
        const double p = static_cast<double>(++m_outCount) * m_step;
        // At step 0.5 the first made frame gives p = 0.5, which keeps the pair and sets the
        // fraction; the second gives 1.0, which moves the pair on by one.
        const auto target = static_cast<std::int64_t>(p);
        m_frac = p - static_cast<double>(target);
        while (m_consumed < target) {
            ++m_consumed;
            m_cur[0] = m_next[0];
            m_cur[1] = m_next[1];
            m_curIndex = m_nextIndex;
            if (m_curIndex < 0) break;
            Pull(m_next, m_nextIndex);
        }
    }
    return i;
}

void Voice::Seek(std::int64_t _frame) {
    if (_frame < 0) _frame = 0;
    // A skipping voice moves only its index; the source follows when it is next heard.
    if (!m_skipping && !m_source->Seek(_frame)) status->decodeError.store(true, std::memory_order_relaxed);
    m_readIndex = _frame;
    m_primed = false;
    m_chunkPos = m_chunkLen = 0;
}

void Voice::BeginSkipping() {
    // Frames already read ahead into the chunk come next; from here on the index alone tells where.
    if (m_primed && m_chunkPos < m_chunkLen) {
        // m_readIndex stands behind the whole chunk: with 256 frames read from the start and 2
        // used, taking off the other 254 leaves 2.
        m_readIndex -= m_chunkLen - m_chunkPos;
        if (m_readIndex < 0) m_readIndex += m_source->length();
    }
    m_chunkPos = m_chunkLen = 0;
    m_skipLength = m_source->length();
    m_skipping = true;
}

void Voice::EndSkipping() {
    m_skipping = false;
    std::int64_t from = m_readIndex;
    const bool between = !m_direct && m_primed && m_curIndex >= 0;
    // Interpolation needs the samples of the two frames it stands between; the fraction is kept.
    if (between) from = m_curIndex;
    if (!m_source->Seek(from)) status->decodeError.store(true, std::memory_order_relaxed);
    m_readIndex = from;
    if (between) {
        // The chunk is empty after skipping, so Pull reads from the new source position. The
        // counters stay untouched, which lets Render go on with the same fraction.
        Pull(m_cur, m_curIndex);
        Pull(m_next, m_nextIndex);
    }
}

// ReadWrapping on the index alone: a looping 100-frame clip at 90, asked for 30, takes 10, returns
// to 0 and stops at 20. A length of 0 ends after one empty wrap.
int Voice::SkipWrapping(int _frames) {
    const std::int64_t length = m_skipLength;
    int done = 0;
    bool wrappedEmpty = false;
    while (done < _frames) {
        const int got = static_cast<int>(std::clamp<std::int64_t>(length - m_readIndex, 0, _frames - done));
        done += got;
        m_readIndex += got;
        if (done == _frames) break;
        if (!loop || (got == 0 && wrappedEmpty)) break;
        wrappedEmpty = got == 0;
        m_readIndex = 0;
    }
    return done;
}

bool Voice::SkipPull(std::int64_t& _index) {
    // SkipWrapping(1) unrolled: this runs once per clip frame of every silent voice.
    if (m_readIndex < m_skipLength) {
        _index = m_readIndex++;
        return true;
    }
    if (loop && m_skipLength > 0) {
        _index = 0;
        m_readIndex = 1;
        return true;
    }
    _index = -1;
    return false;
}

int Voice::Skip(int _frames) {
    if (!m_skipping) BeginSkipping();
    if (m_direct) return SkipWrapping(_frames);
    if (!m_primed) {
        SkipPull(m_curIndex);
        SkipPull(m_nextIndex);
        m_frac = 0.0;
        m_outCount = m_consumed = 0;
        m_primed = true;
    }
    if (m_curIndex < 0 || _frames <= 0) return 0;
    // Render's loop in closed form: after m made frames the voice has stepped floor(m * step) clip frames
    // from where it was primed; cur moves to next, then along the frames still to pull.
    const std::int64_t length = m_skipLength;
    const std::int64_t r = std::min(m_readIndex, length);
    const bool wraps = loop && length > 0;
    auto steps = [&](std::int64_t _m) { return static_cast<std::int64_t>(static_cast<double>(_m) * m_step); };
    std::int64_t made = _frames;
    if (!wraps) {
        // Steps that keep cur on a frame; one more ends the voice.
        const std::int64_t room = m_nextIndex >= 0 ? 1 + (length - r) : 0;
        // The step count at which cur leaves the clip. A freshly primed 3-frame clip has cur 0,
        // next 1 and r 2, so room is 2 and endAt 3; at step 0.5 the search below gives m = 6, the
        // six frames Render would make.
        const std::int64_t endAt = m_consumed + room + 1;
        std::int64_t m = static_cast<std::int64_t>(static_cast<double>(endAt) / m_step);
        while (m > m_outCount + 1 && steps(m - 1) >= endAt) --m;
        while (steps(m) < endAt) ++m;
        // If the end falls exactly on the last frame asked for, the full count is returned and the
        // next call answers 0, as with Render.
        if (m - m_outCount <= _frames) {
            made = m - m_outCount;
            m_outCount = m;
            m_consumed = steps(m);
            m_curIndex = m_nextIndex = -1;
            m_readIndex = length;
            return static_cast<int>(made);
        }
    }
    m_outCount += made;
    const double p = static_cast<double>(m_outCount) * m_step;
    const auto target = static_cast<std::int64_t>(p);
    m_frac = p - static_cast<double>(target);
    const std::int64_t a = target - m_consumed;
    m_consumed = target;
    if (a <= 0) return static_cast<int>(made);
    // Element s of the frames still to pull: r, r + 1, ... (wrapping to 0 for a loop).
    auto element = [&](std::int64_t _s) { return wraps ? (r + _s) % length : r + _s; };
    // Next is one step ahead of cur and element(0) two. In a 10-frame loop with cur 7, next 8, r 9
    // and a = 3, cur becomes element(1) = 0, next becomes element(2) = 1 and m_readIndex 2.
    m_curIndex = a == 1 ? m_nextIndex : element(a - 2);
    const std::int64_t next = element(a - 1);
    if (wraps) {
        m_nextIndex = next;
        m_readIndex = next + 1;
    } else {
        m_nextIndex = next < length ? next : -1;
        m_readIndex = std::min(r + a, length);
    }
    return static_cast<int>(made);
}

// While interpolating, m_readIndex runs ahead of the sound by the next frame and the unread chunk,
// so the position comes from the current frame and its fraction.
double Voice::Position() const {
    if (m_direct || !m_primed) return static_cast<double>(m_readIndex);
    return m_curIndex < 0 ? static_cast<double>(m_readIndex) : static_cast<double>(m_curIndex) + m_frac;
}

// ---- Mixer ---------------------------------------------------------------------------------------------

Mixer::Mixer(int _rate) : m_rate(_rate), m_scratch(static_cast<std::size_t>(kMaxBlock) * 2) {
    // Room for a busy scene so the mixing thread does not allocate.
    m_voices.reserve(256);
    m_retired.reserve(256);
}

Voice* Mixer::Find(std::uint32_t _id) {
    for (auto& v : m_voices)
        if (v->id == _id) return v.get();
    return nullptr;
}

void Mixer::Apply(MixerCommand&& _c) {
    if (_c.kind == MixerCommand::Kind::Start) {
        if (!_c.newVoice) return;
        _c.newVoice->status->appliedSeq.store(_c.seq, std::memory_order_release);
        m_voices.push_back(std::move(_c.newVoice));
        return;
    }
    Voice* v = Find(_c.voice);
    // The voice may have ended and been retired before its command arrived; the command is then
    // dropped.
    if (!v) return;
    switch (_c.kind) {
        case MixerCommand::Kind::Stop: v->ended = true; break;
        case MixerCommand::Kind::Pause: v->paused = true; break;
        case MixerCommand::Kind::Resume: v->paused = false; break;
        case MixerCommand::Kind::Seek:
            v->Seek(_c.frame);
            // Stored before appliedSeq: its release store lets a thread that acquires the new
            // number see this position too.
            v->status->position.store(v->Position(), std::memory_order_relaxed);
            break;
        case MixerCommand::Kind::Volume: v->volume = _c.value; break;
        case MixerCommand::Kind::Loop: v->loop = _c.flag; break;
        case MixerCommand::Kind::EndAt: v->endAt = _c.frame; break;
        case MixerCommand::Kind::Start: break;
    }
    if (_c.seq) v->status->appliedSeq.store(_c.seq, std::memory_order_release);
}

void Mixer::Mix(float* _out, int _frames) {
    while (_frames > 0) {
        // m_scratch holds kMaxBlock stereo frames, so longer requests go in pieces.
        const int n = std::min(_frames, kMaxBlock);
        MixBlock(_out, n);
        _out += 2 * n;
        _frames -= n;
    }
}

void Mixer::Advance(int _frames) {
    while (_frames > 0) {
        const int n = std::min(_frames, kMaxBlock);
        MixBlock(nullptr, n);
        _frames -= n;
    }
}

void Mixer::MixBlock(float* _out, int _frames) {
    if (_out) std::memset(_out, 0, sizeof(float) * 2 * static_cast<std::size_t>(_frames));
    const std::int64_t blockStart = m_clock;
    for (auto& vp : m_voices) {
        Voice& v = *vp;
        if (v.ended || v.paused) continue;
        int offset = 0;
        // Start and end times count output frames on m_clock, and the end frame itself is not
        // played. For 512 frames from 1000, a start at 1100 gives offset 100 and count 412; an end
        // at 1200 leaves room 100, so the voice plays 100 frames and ends here.
        if (v.startAt > blockStart) {
            if (v.startAt >= blockStart + _frames) continue;
            offset = static_cast<int>(v.startAt - blockStart);
        }
        int count = _frames - offset;
        bool endsHere = false;
        if (v.endAt >= 0) {
            const std::int64_t room = v.endAt - (blockStart + offset);
            if (room <= 0) {
                v.ended = true;
                continue;
            }
            if (room <= count) {
                count = static_cast<int>(room);
                endsHere = true;
            }
        }
        if (!_out) {
            const int got = v.Skip(count);
            // Kept in step while unheard, so the voice does not ramp from an old volume when it is
            // next rendered.
            v.gain = v.volume;
            if (got < count || endsHere) v.ended = true;
            v.status->position.store(v.Position(), std::memory_order_relaxed);
            continue;
        }
        const int got = v.Render(m_scratch.data(), count);
        // Ramp volume changes over the block so they do not click.
        const float g0 = v.gain < 0.f ? v.volume : v.gain;
        const float g1 = v.volume;
        float* out = _out + 2 * offset;
        if (g0 == g1) {
            for (int i = 0; i < 2 * got; ++i) out[i] += m_scratch[i] * g1;
        } else {
            // Going from 0 to 1 over 4 frames uses 0, 0.25, 0.5 and 0.75; the next block starts at
            // 1. With no frames there is nothing to divide by.
            const float dg = got > 0 ? (g1 - g0) / static_cast<float>(got) : 0.f;
            float g = g0;
            for (int i = 0; i < got; ++i, g += dg) {
                out[2 * i] += m_scratch[2 * i] * g;
                out[2 * i + 1] += m_scratch[2 * i + 1] * g;
            }
        }
        v.gain = g1;
        if (got < count || endsHere) v.ended = true;
        v.status->position.store(v.Position(), std::memory_order_relaxed);
    }
    if (!_out) {
        m_master = m_masterTarget;
    } else if (m_master != 1.f || m_masterTarget != 1.f) {
        const float dm = (m_masterTarget - m_master) / static_cast<float>(_frames);
        float m = m_master;
        for (int i = 0; i < _frames; ++i, m += dm) {
            _out[2 * i] *= m;
            _out[2 * i + 1] *= m;
        }
        m_master = m_masterTarget;
    }
    m_clock += _frames;
    for (std::size_t i = 0; i < m_voices.size();) {
        if (m_voices[i]->ended) {
            m_voices[i]->status->ended.store(true, std::memory_order_release);
            // Moved out rather than destroyed, so the voice is not freed during the mix.
            m_retired.push_back(std::move(m_voices[i]));
            // The last voice fills the gap and i stays, so that voice is checked as well. The
            // list's order may change because the voices are simply summed.
            m_voices[i] = std::move(m_voices.back());
            m_voices.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine::audio_detail
