/*
 * Turns interleaved float samples into a complete OGG Vorbis file held in a string. The arguments
 * are checked first, then an Encoder takes the libvorbis and libogg state through a fixed order:
 * settings, tags, analysis, block, stream. Three header packets go out on pages of their own,
 * after which the audio is fed in small blocks and drained after each one. A final zero-length
 * write ends the stream, and flushing pushes out the last, partly filled page. Each failure
 * answers an empty string, never a partial file.
 */
#include "engine/audio/ogg_encoder.hpp"

#include <algorithm>

#include <vorbis/vorbisenc.h>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// A fixed serial keeps generated assets byte-identical between builds.
constexpr int kStreamSerial = 0x4F5A4C41;
constexpr int kBlockFrames = 1024;

// The page only points into memory of the ogg stream, which later calls on that stream may reuse,
// so both parts are copied at once.
void AppendPage(std::string& _out, const ogg_page& _page) {
    _out.append(reinterpret_cast<const char*>(_page.header), static_cast<std::size_t>(_page.header_len));
    _out.append(reinterpret_cast<const char*>(_page.body), static_cast<std::size_t>(_page.body_len));
}

// Owns the libvorbis state so every exit path releases it.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false;
    bool streamReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Teardown runs in reverse of setup, since the block refers to the dsp state and that to the
    // info. The flags skip what an early return never initialised.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // Copies would share the inner pointers and free them twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves every finished packet into pages of `_out`.
    void Drain(std::string& _out) {
        ogg_packet packet;
        ogg_page page;
        // Blocks come out only once enough samples are buffered, so a call may yield nothing.
        // Packets are taken from the bitrate layer, hence the null packet given to
        // vorbis_analysis.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(_out, page);
            }
        }
    }
};

}  // namespace

std::string EncodeOggVorbis(const float* _interleaved, std::int64_t _frames, int _channels, int _rate, float _quality,
                            const std::vector<std::string>& _comments) {
    // A null sample pointer is accepted only with zero frames.
    if (_channels < 1 || _channels > 8 || _rate < 1000 || _rate > 384000 || _frames < 0 || (_frames > 0 && !_interleaved)) {
        Log::Error("ogg encoder: bad arguments (" + std::to_string(_channels) + " channels, " + std::to_string(_rate) + " Hz, " +
                   std::to_string(_frames) + " frames)");
        return {};
    }
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, _channels, _rate, std::clamp(_quality, -0.1f, 1.f)) != 0) {
        Log::Error("ogg encoder: libvorbis refused " + std::to_string(_channels) + " channels at " + std::to_string(_rate) + " Hz");
        return {};
    }
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "ozla");
    for (const auto& c : _comments) vorbis_comment_add(&enc.comment, c.c_str());
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) {
        Log::Error("ogg encoder: cannot start the encoder");
        return {};
    }
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    ogg_stream_init(&enc.stream, kStreamSerial);
    enc.streamReady = true;

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &headerComment);
    ogg_stream_packetin(&enc.stream, &headerCode);
    // Audio starts on a fresh page, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(out, page);

    for (std::int64_t done = 0; done < _frames;) {
        // With 2500 frames the blocks are 1024, 1024 and 452; in stereo the second starts at
        // sample 2048.
        const int n = static_cast<int>(std::min<std::int64_t>(kBlockFrames, _frames - done));
        // libvorbis wants one array per channel, and the buffer must be requested anew for each
        // block.
        float** buffer = vorbis_analysis_buffer(&enc.dsp, n);
        const float* in = _interleaved + done * _channels;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < _channels; ++c) buffer[c][i] = in[i * _channels + c];
        vorbis_analysis_wrote(&enc.dsp, n);
        enc.Drain(out);
        done += n;
    }
    // Zero samples mean end of input: libvorbis then releases what it still holds and marks the
    // last packet.
    vorbis_analysis_wrote(&enc.dsp, 0);
    enc.Drain(out);
    while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(out, page);
    return out;
}

}  // namespace engine
