/*
 * Supplies voices with stereo frames, from decoded samples or from a live decoder, and converts
 * whole clips to another rate. LazySource stands in front of either kind: it keeps the clip and a
 * wanted position until the first read, then opens the source, seeks it and forwards to it.
 * DecodeAll makes PcmData of the kind PcmSource plays, and Resample makes a copy at another rate
 * whose length ResampledFrames tells beforehand.
 */
#include "engine/audio/frame_source.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"

namespace engine::audio_detail {

int PcmSource::Read(float* _stereo, int _frames) {
    const std::int64_t left = m_data->frames - m_pos;
    const int n = static_cast<int>(std::clamp<std::int64_t>(left, 0, _frames));
    const float* in = m_data->samples.data() + m_pos * m_data->channels;
    if (m_data->channels == 2) {
        std::copy(in, in + 2 * n, _stereo);
    } else {
        // Mono goes to both sides at full level, since readers expect stereo.
        for (int i = 0; i < n; ++i) _stereo[2 * i] = _stereo[2 * i + 1] = in[i];
    }
    m_pos += n;
    return n;
}

bool PcmSource::Seek(std::int64_t _frame) {
    if (_frame < 0) return false;
    m_pos = std::min(_frame, m_data->frames);
    return true;
}

std::unique_ptr<StreamSource> StreamSource::Open(std::shared_ptr<const std::string> _bytes) {
    auto s = std::make_unique<StreamSource>();
    std::string error;
    if (!s->m_stream.Open(std::move(_bytes), error)) return nullptr;
    return s;
}

std::shared_ptr<PcmData> DecodeAll(VorbisStream& _stream, std::int64_t _maxFrames, std::string& _error) {
    auto pcm = std::make_shared<PcmData>();
    pcm->rate = _stream.info().rate;
    pcm->channels = _stream.info().channels == 1 ? 1 : 2;
    // The header's length is only a hint: damaged files may claim anything.
    const std::int64_t hint = std::min(_stream.info().frames, _maxFrames);
    pcm->samples.reserve(static_cast<std::size_t>(std::max<std::int64_t>(hint, 0) * pcm->channels));
    constexpr int kChunk = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(kChunk) * pcm->channels);
    while (pcm->frames < _maxFrames) {
        // The last read is shortened so the total cannot pass the limit: with _maxFrames at 10000,
        // full reads take 4096, 4096 and 1808.
        const int want = static_cast<int>(std::min<std::int64_t>(kChunk, _maxFrames - pcm->frames));
        const int got = _stream.Read(chunk.data(), want, pcm->channels);
        if (got < 0) {
            // Keep what decoded before the damage; a clip with nothing usable fails.
            _error = "decode error after " + std::to_string(pcm->frames) + " samples";
            if (pcm->frames == 0) return nullptr;
            break;
        }
        if (got == 0) break;
        pcm->samples.insert(pcm->samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * pcm->channels);
        pcm->frames += got;
    }
    if (pcm->frames >= _maxFrames) _error = "longer than " + std::to_string(_maxFrames) + " samples, cut there";
    return pcm;
}

}  // namespace engine::audio_detail

namespace engine::audio_detail {

std::int64_t ResampledFrames(std::int64_t _frames, int _from, int _to) {
    if (_frames <= 0 || _from <= 0 || _to <= 0) return 0;
    // A voice makes frame m while floor(m * step) is still inside the clip.
    const double step = static_cast<double>(_from) / static_cast<double>(_to);
    auto steps = [&](std::int64_t _m) { return static_cast<std::int64_t>(static_cast<double>(_m) * step); };
    // The division is only a first guess; the loops settle on the smallest m with steps(m) >=
    // _frames. For 5 frames from 48000 to 24000 Hz, step is 2 and the guess is 2; steps(2) is 4,
    // still inside the clip, so m becomes 3.
    std::int64_t m = static_cast<std::int64_t>(static_cast<double>(_frames) / step);
    while (m > 1 && steps(m - 1) >= _frames) --m;
    while (steps(m) < _frames) ++m;
    return m;
}

bool LazySource::Ensure() {
    if (m_source) return true;
    if (m_failed) return false;
    if (m_clip) {
        if (m_decoded) {
            // Samples already at the output rate spare the voice its interpolation. Without
            // decoded samples the clip's own source is opened below.
            auto pcm = m_clip->frequency() != m_outRate ? m_clip->DecodedPcmAt(m_outRate) : m_clip->DecodedPcm();
            if (pcm) m_source = std::make_unique<PcmSource>(std::move(pcm));
        }
        if (!m_source) m_source = m_clip->OpenSource();
    }
    // The clip is needed for one attempt only; afterwards m_source or m_failed gives the answer,
    // so a failed open is not tried again.
    m_clip = nullptr;
    // A new source stands at frame 0, so only a later position needs a seek.
    if (!m_source || (m_pending > 0 && !m_source->Seek(m_pending))) {
        m_failed = true;
        return false;
    }
    return true;
}

int LazySource::Read(float* _stereo, int _frames) { return Ensure() ? m_source->Read(_stereo, _frames) : -1; }

bool LazySource::Seek(std::int64_t _frame) {
    if (m_source) return m_source->Seek(_frame);
    if (_frame < 0) return false;
    m_pending = std::min(_frame, m_length);
    return !m_failed;
}

std::shared_ptr<PcmData> Resample(const PcmData& _pcm, int _rate) {
    auto out = std::make_shared<PcmData>();
    out->rate = _rate;
    out->channels = _pcm.channels;
    if (_pcm.frames <= 0 || _rate <= 0 || _pcm.rate <= 0) return out;
    const int ch = _pcm.channels;
    const double step = static_cast<double>(_pcm.rate) / static_cast<double>(_rate);
    const std::int64_t count = ResampledFrames(_pcm.frames, _pcm.rate, _rate);
    out->frames = count;
    out->samples.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(ch));
    const float* in = _pcm.samples.data();
    float* o = out->samples.data();
    // The voice's interpolation: frame m stands floor(m * step) clip frames in, the fraction in double.
    for (std::int64_t i = 0; i < count; ++i) {
        const double p = static_cast<double>(i) * step;
        const auto cur = static_cast<std::int64_t>(p);
        const float t = static_cast<float>(p - static_cast<double>(cur));
        const float* a = in + cur * ch;
        // The last frame runs towards silence, as in a voice, where Pull gives zeros at the end.
        // Samples 1.0 and 0.5 taken from 24000 to 48000 Hz become 1.0, 0.75, 0.5 and 0.25.
        const bool last = cur + 1 >= _pcm.frames;
        for (int c = 0; c < ch; ++c) {
            const float x = a[c], y = last ? 0.f : a[ch + c];
            *o++ = x + (y - x) * t;
        }
    }
    return out;
}

}  // namespace engine::audio_detail
