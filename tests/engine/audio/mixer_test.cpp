#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <thread>

#include "audio_test_support.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

using engine::AudioClip;
using engine::AudioSettings;
using engine::AudioSystem;
using engine::VoiceParams;
using Mode = AudioClip::LoadMode;
using ozla_test::RefSample;

namespace {

std::unique_ptr<AudioSystem> NullMixer(int _rate = 48000) {
    return AudioSystem::Create(AudioSettings{.sink = AudioSettings::Null, .sampleRate = _rate, .channels = 2});
}

std::vector<float> Mix(AudioSystem& _sys, int _frames) {
    std::vector<float> out(static_cast<std::size_t>(_frames) * 2);
    EXPECT_TRUE(_sys.MixForTest(out.data(), _frames));
    return out;
}

}  // namespace

// Two plays of one clip mix on top of each other: the output is the sum of both, each at its own volume.
TEST(Mixer, OverlappingOneShotsAdd) {
    const std::string bytes = ozla_test::SweepOgg(0.5, 2, 48000);
    auto clip = AudioClip::LoadFromMemory(bytes, "shot", Mode::Streamed);
    const auto ref = ozla_test::Reference(bytes);
    auto sys = NullMixer();
    VoiceParams loud{.volume = 0.5f, .decoded = true};
    VoiceParams soft{.volume = 0.25f, .decoded = true};
    auto first = sys->Start(*clip, loud);
    const auto head = Mix(*sys, 480);
    auto second = sys->Start(*clip, soft);
    const auto rest = Mix(*sys, 4800);
    EXPECT_EQ(sys->ActiveVoiceCount(), 2);

    float worst = 0.f;
    for (int i = 0; i < 480; ++i)
        for (int ch = 0; ch < 2; ++ch) worst = std::max(worst, std::fabs(head[2 * i + ch] - 0.5f * RefSample(*ref, i, ch)));
    for (int i = 0; i < 4800; ++i)
        for (int ch = 0; ch < 2; ++ch) {
            const float want = 0.5f * RefSample(*ref, 480 + i, ch) + 0.25f * RefSample(*ref, i, ch);
            worst = std::max(worst, std::fabs(rest[2 * i + ch] - want));
        }
    EXPECT_LT(worst, 1e-5f);
    EXPECT_GT(ozla_test::Peak(rest, 0, 4800), 0.2f) << "the test clip must not be silent";
    EXPECT_DOUBLE_EQ(sys->PositionSamples(first), 5280.0);
    EXPECT_DOUBLE_EQ(sys->PositionSamples(second), 4800.0);

    // Master volume scales the sum.
    sys->SetMasterVolume(0.5f);
    Mix(*sys, 480);  // the change ramps in over one block
    const auto halved = Mix(*sys, 480);
    for (int i = 0; i < 480; i += 37) {
        const float want = 0.5f * (0.5f * RefSample(*ref, 5760 + i, 0) + 0.25f * RefSample(*ref, 5280 + i, 0));
        EXPECT_NEAR(halved[2 * i], want, 1e-5f);
    }
}

namespace {
struct SeekCase {
    const char* name;
    int clipRate;
    Mode mode;
};
class MixerSeek : public ::testing::TestWithParam<SeekCase> {};
}  // namespace

// After a seek the mixer plays exactly the clip's samples from there, and the reported position agrees.
TEST_P(MixerSeek, PositionAndSoundAgreeAfterSeek) {
    const auto c = GetParam();
    const std::string bytes = ozla_test::SweepOgg(3.0, 2, c.clipRate);
    auto clip = AudioClip::LoadFromMemory(bytes, c.name, c.mode);
    const auto ref = ozla_test::Reference(bytes);
    auto sys = NullMixer();
    auto v = sys->Start(*clip, VoiceParams{});
    Mix(*sys, 1000);

    const auto target = static_cast<std::int64_t>(std::llround(1.234 * c.clipRate));
    sys->Seek(v, target);
    EXPECT_DOUBLE_EQ(sys->PositionSamples(v), static_cast<double>(target)) << "a queued seek shows at once";
    const int frames = 4800;
    const auto out = Mix(*sys, frames);

    const double step = static_cast<double>(c.clipRate) / 48000.0;
    const double expected = static_cast<double>(target) + frames * step;
    EXPECT_NEAR(sys->PositionSamples(v) / c.clipRate, expected / c.clipRate, 0.001);
    // The sound itself: linear interpolation of the clip's samples from the seek point on.
    float worst = 0.f;
    for (int i = 0; i < frames; ++i) {
        const double pos = static_cast<double>(target) + i * step;
        const auto k = static_cast<std::int64_t>(std::floor(pos));
        const auto t = static_cast<float>(pos - static_cast<double>(k));
        for (int ch = 0; ch < 2; ++ch) {
            const float want = RefSample(*ref, k, ch) + (RefSample(*ref, k + 1, ch) - RefSample(*ref, k, ch)) * t;
            worst = std::max(worst, std::fabs(out[2 * i + ch] - want));
        }
    }
    EXPECT_LT(worst, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Seek, MixerSeek,
                         ::testing::Values(SeekCase{"streamed", 48000, Mode::Streamed}, SeekCase{"decoded", 48000, Mode::Decompressed},
                                           SeekCase{"streamed_44k", 44100, Mode::Streamed},
                                           SeekCase{"decoded_32k", 32000, Mode::Decompressed}),
                         [](const auto& _info) { return std::string(_info.param.name); });

// A voice scheduled on the audio clock starts and ends on the exact sample asked for.
TEST(Mixer, ScheduledStartAndEndAreSampleExact) {
    const std::string bytes = ozla_test::SweepOgg(1.0, 1, 48000);
    auto clip = AudioClip::LoadFromMemory(bytes, "tone", Mode::Streamed);
    const auto ref = ozla_test::Reference(bytes);
    auto sys = NullMixer();
    Mix(*sys, 960);  // the clock is not at 0 any more
    const double now = sys->DspTime();
    auto v = sys->Start(*clip, VoiceParams{.startDspTime = now + 0.1});
    EXPECT_TRUE(sys->SetScheduledEnd(v, now + 0.3));
    EXPECT_TRUE(sys->IsActive(v));
    const auto out = Mix(*sys, 24000);
    EXPECT_EQ(ozla_test::Peak(out, 0, 4800), 0.f);
    for (int i = 4800; i < 14400; i += 101) EXPECT_NEAR(out[2 * i], RefSample(*ref, i - 4800, 0), 1e-6f);
    EXPECT_GT(ozla_test::Peak(out, 4800, 9600), 0.2f);
    EXPECT_EQ(ozla_test::Peak(out, 14400, 24000 - 14400), 0.f);
    EXPECT_FALSE(sys->IsActive(v));
    EXPECT_EQ(sys->ActiveVoiceCount(), 0);

    // An end time is only for scheduled voices; a plain play ignores it and keeps going.
    auto plain = sys->Start(*clip, VoiceParams{});
    EXPECT_FALSE(sys->SetScheduledEnd(plain, sys->DspTime() + 0.01));
    Mix(*sys, 4800);
    EXPECT_TRUE(sys->IsActive(plain));
}

TEST(Mixer, LoopingVoicesWrapAndOthersEnd) {
    for (Mode mode : {Mode::Streamed, Mode::Decompressed}) {
        SCOPED_TRACE(mode == Mode::Streamed ? "streamed" : "decoded");
        const std::string bytes = ozla_test::SweepOgg(0.25, 2, 48000);
        auto clip = AudioClip::LoadFromMemory(bytes, "loop", mode);
        const auto ref = ozla_test::Reference(bytes);
        auto sys = NullMixer();
        auto looping = sys->Start(*clip, VoiceParams{.loop = true});
        auto once = sys->Start(*clip, VoiceParams{.volume = 0.f});
        const auto out = Mix(*sys, 30000);
        float worst = 0.f;
        for (int i = 0; i < 30000; ++i) worst = std::max(worst, std::fabs(out[2 * i + 1] - RefSample(*ref, i % 12000, 1)));
        EXPECT_LT(worst, 2e-3f);
        EXPECT_DOUBLE_EQ(sys->PositionSamples(looping), 6000.0);
        EXPECT_TRUE(sys->IsActive(looping));
        EXPECT_FALSE(sys->IsActive(once));
        sys->Stop(looping);
        EXPECT_FALSE(sys->IsActive(looping));
        const auto after = Mix(*sys, 480);
        EXPECT_EQ(ozla_test::Peak(after, 0, 480), 0.f);
    }
}

TEST(Mixer, PausedVoicesHoldTheirPlace) {
    auto clip = AudioClip::LoadFromMemory(ozla_test::SweepOgg(1.0, 1, 48000), "p", Mode::Streamed);
    auto sys = NullMixer();
    auto v = sys->Start(*clip, VoiceParams{});
    Mix(*sys, 1200);
    sys->SetPaused(v, true);
    const auto paused = Mix(*sys, 4800);
    EXPECT_EQ(ozla_test::Peak(paused, 0, 4800), 0.f);
    EXPECT_DOUBLE_EQ(sys->PositionSamples(v), 1200.0);
    sys->SetPaused(v, false);
    Mix(*sys, 800);
    EXPECT_DOUBLE_EQ(sys->PositionSamples(v), 2000.0);
}

// A failed clip gives no voice and no sound, and nothing breaks.
TEST(Mixer, FailedClipPlaysSilence) {
    engine::LogCapture log;
    auto clip = AudioClip::LoadFromMemory("definitely not ogg", "broken.ogg", Mode::Streamed);
    ASSERT_FALSE(clip->loaded());
    auto sys = NullMixer();
    auto v = sys->Start(*clip, VoiceParams{});
    EXPECT_FALSE(v.valid());
    EXPECT_FALSE(sys->IsActive(v));
    sys->Seek(v, 100);
    sys->Stop(v);
    const auto out = Mix(*sys, 960);
    EXPECT_EQ(ozla_test::Peak(out, 0, 960), 0.f);
    EXPECT_TRUE(log.Contains("broken.ogg"));
}

// Damage inside the audio pages is skipped over while streaming; the voice plays on and ends.
TEST(Mixer, DamagedStreamPlaysThroughWithoutCrashing) {
    std::string bytes = ozla_test::SweepOgg(4.0, 2, 48000);  // long enough that the damage misses the headers
    for (std::size_t i = bytes.size() / 2; i < bytes.size() * 2 / 3; i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    auto clip = AudioClip::LoadFromMemory(bytes, "damaged.ogg", Mode::Streamed);
    ASSERT_TRUE(clip->loaded()) << clip->error();
    auto sys = NullMixer();
    auto v = sys->Start(*clip, VoiceParams{});
    Mix(*sys, 5 * 48000);
    EXPECT_FALSE(sys->IsActive(v));
    for (float s : Mix(*sys, 100)) EXPECT_EQ(s, 0.f);
}

// With SDL's dummy driver the device sink mixes on SDL's audio thread and the clock runs by itself.
TEST(AudioDevice, DeviceSinkMixesOnItsOwnThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card from a test
    auto sys = AudioSystem::Create(AudioSettings{.sink = AudioSettings::Device});
    if (sys->sink() != AudioSettings::Device) GTEST_SKIP() << "no SDL audio driver available";
    auto clip = AudioClip::LoadFromMemory(ozla_test::SweepOgg(2.0, 2, 48000), "dev", Mode::Streamed);
    auto v = sys->Start(*clip, VoiceParams{.loop = true});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sys->PositionSamples(v) < 4800 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(sys->PositionSamples(v), 4800);
    EXPECT_GT(sys->DspTime(), 0.05);
    sys->Stop(v);
    std::vector<float> out(64);
    engine::LogCapture log;
    EXPECT_FALSE(sys->MixForTest(out.data(), 32));
}

// The null sink only advances its voices unless told to mix: positions, loops, scheduled starts and ends,
// pauses and seeks must land exactly where real mixing puts them, and a voice heard afterwards carries on
// from the same place with the same sound.
TEST(Mixer, SilentNullSinkAdvancesVoicesExactlyAsMixing) {
    struct ClipCase {
        const char* name;
        double seconds;
        int channels, rate;
        Mode mode;
    };
    const ClipCase clips[] = {{"streamed_44k", 1.0, 2, 44100, Mode::Streamed},
                              {"decoded_48k", 0.5, 1, 48000, Mode::Decompressed},
                              {"loop_streamed_48k", 0.25, 2, 48000, Mode::Streamed},
                              {"loop_decoded_32k", 0.3, 2, 32000, Mode::Decompressed}};
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (const auto& c : clips) loaded.push_back(AudioClip::LoadFromMemory(ozla_test::SweepOgg(c.seconds, c.channels, c.rate), c.name, c.mode));

    struct Side {
        std::unique_ptr<AudioSystem> sys;
        std::vector<engine::VoiceHandle> voices;
    };
    Side sides[2];
    for (int s = 0; s < 2; ++s)
        sides[s].sys = AudioSystem::Create(AudioSettings{.sink = AudioSettings::Null, .sampleRate = 48000, .channels = 2, .nullMixes = s == 0});
    constexpr int kFrame = 800;  // one 60 Hz frame of output
    auto act = [&](auto&& _do) {
        for (Side& side : sides) _do(*side.sys, side.voices);
    };
    act([&](AudioSystem& _s, auto& _v) {
        _v.push_back(_s.Start(*loaded[0], VoiceParams{}));
        _v.push_back(_s.Start(*loaded[1], VoiceParams{.startDspTime = 0.1}));
        _s.SetScheduledEnd(_v.back(), 0.35);
        _v.push_back(_s.Start(*loaded[2], VoiceParams{.loop = true}));
        _v.push_back(_s.Start(*loaded[3], VoiceParams{.loop = true, .startSample = 1000}));
    });
    for (int frame = 1; frame <= 90; ++frame) {
        switch (frame) {
            case 10: act([](AudioSystem& _s, auto& _v) { _s.Seek(_v[0], 20000); }); break;
            case 15: act([](AudioSystem& _s, auto& _v) { _s.SetPaused(_v[2], true); }); break;
            case 25: act([](AudioSystem& _s, auto& _v) { _s.SetPaused(_v[2], false); }); break;
            case 30: act([](AudioSystem& _s, auto& _v) { _s.SetLoop(_v[3], false); }); break;
            case 40: act([](AudioSystem& _s, auto& _v) { _s.Stop(_v[2]); }); break;
            default: break;
        }
        for (Side& side : sides) ASSERT_TRUE(side.sys->AdvanceForTest(kFrame));
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(sides[0].sys->DspSamples(), sides[1].sys->DspSamples());
        ASSERT_EQ(sides[0].sys->ActiveVoiceCount(), sides[1].sys->ActiveVoiceCount());
        for (std::size_t i = 0; i < sides[0].voices.size(); ++i) {
            ASSERT_EQ(sides[0].sys->PositionSamples(sides[0].voices[i]), sides[1].sys->PositionSamples(sides[1].voices[i])) << clips[i].name;
            ASSERT_EQ(sides[0].sys->IsActive(sides[0].voices[i]), sides[1].sys->IsActive(sides[1].voices[i])) << clips[i].name;
        }
    }
    // The scheduled voice started and ended on time, the unlooped one ran out, the first is still going.
    EXPECT_FALSE(sides[1].sys->IsActive(sides[1].voices[1]));
    EXPECT_FALSE(sides[1].sys->IsActive(sides[1].voices[3]));

    // Heard again after advancing silently: the same samples as a voice mixed all along.
    act([&](AudioSystem& _s, auto& _v) { _v.push_back(_s.Start(*loaded[0], VoiceParams{.loop = true})); });
    for (Side& side : sides) side.sys->AdvanceForTest(3 * kFrame + 17);
    const auto mixed = Mix(*sides[0].sys, 4800);
    const auto resumed = Mix(*sides[1].sys, 4800);
    EXPECT_LT(ozla_test::MaxDiff(mixed, 0, resumed, 4800), 1e-6f);
    EXPECT_GT(ozla_test::Peak(resumed, 0, 4800), 0.1f);
}

// A clip converted to the output rate once plays the same sound, reports the same position and ends on the
// same frame as one resampled block by block while it plays.
TEST(Mixer, ClipConvertedOnceSoundsLikeOneResampledWhilePlaying) {
    for (int rate : {44100, 32000}) {
        SCOPED_TRACE(rate);
        auto clip = AudioClip::LoadFromMemory(ozla_test::SweepOgg(0.5, 2, rate), "shot", Mode::Streamed);
        auto once = NullMixer();
        auto live = NullMixer();
        auto a = once->Start(*clip, VoiceParams{.decoded = true});
        auto b = live->Start(*clip, VoiceParams{.decoded = false});
        for (int block = 0; block < 30; ++block) {
            const auto x = Mix(*once, 1000);
            const auto y = Mix(*live, 1000);
            ASSERT_LT(ozla_test::MaxDiff(x, 0, y, 1000), 1e-6f) << "block " << block;
            ASSERT_NEAR(once->PositionSamples(a), live->PositionSamples(b), 1e-6) << "block " << block;
            ASSERT_EQ(once->IsActive(a), live->IsActive(b)) << "block " << block;
        }
        EXPECT_FALSE(once->IsActive(a));
    }
}
