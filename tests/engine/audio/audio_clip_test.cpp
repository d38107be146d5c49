/*
 * Encodes generated sweeps to OGG, loads them back as clips and checks shape, comments, sound and
 * error reports. Most checks run for both load modes, streamed and decompressed, since both must
 * give the same answers. A load that fails still returns a clip object, which carries the reason
 * and has no sound, so the tests look at its state and not at the pointer. The asynchronous
 * requests need a running engine, because they complete as its frames pass.
 */
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "support/temp_dir.hpp"

using engine::AudioClip;
using Mode = AudioClip::LoadMode;

namespace {

// One clip to encode and load; the expected sample count follows from it as seconds times rate,
// such as 0.75 * 44100 = 33075.
struct ShapeCase {
    int channels;
    int rate;
    double seconds;
    Mode mode;
};

class ClipShapes : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

// Vorbis keeps the exact sample count, so length, rate and channels survive an encode and load unchanged.
TEST_P(ClipShapes, EncodedClipLoadsWithItsShapeAndComments) {
    const auto c = GetParam();
    ozla_test::TempDir tmp;
    // The two comment names differ in case from the names looked up below, which proves that the
    // lookup ignores case.
    const std::string bytes = ozla_test::SweepOgg(c.seconds, c.channels, c.rate, {"LOOPSTART=12000", "LoopLength=24000"});
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(engine::FileSystem::WriteFile(tmp.File("a.ogg"), bytes));

    auto clip = AudioClip::Load("file://" + tmp.File("a.ogg"), c.mode);
    ASSERT_TRUE(clip->loaded()) << clip->error();
    EXPECT_EQ(clip->loadMode(), c.mode);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(c.seconds * c.rate));
    EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
    EXPECT_EQ(clip->Comment("loopstart"), "12000");
    EXPECT_EQ(clip->Comment("LOOPLENGTH"), "24000");
    // A comment that is not there gives nullopt, so callers can tell it from one with an empty
    // value.
    EXPECT_EQ(clip->Comment("LOOPEND"), std::nullopt);
    // This one was not passed in: the encoder adds it by itself.
    EXPECT_EQ(clip->Comment("ENCODER"), "ozla");
    EXPECT_TRUE(clip->error().empty());

    // The decoded sound is the sweep that went in, give or take the codec's loss.
    auto pcm = clip->DecodedPcm();
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->frames, clip->samples());
    const auto original = ozla_test::Sweep(pcm->frames, c.channels, c.rate);
    // The error is judged relative to the signal's own energy, so the limit does not depend on how
    // loud the sweep is. A ratio of 0.01 is 10 * log10(100) = 20 dB.
    double err = 0.0, energy = 0.0;
    for (std::int64_t i = 0; i < pcm->frames; ++i) {
        // Only the first channel is compared; each side steps by its own channel count to reach
        // the same frame.
        const float want = original[static_cast<std::size_t>(i * c.channels)];
        const float got = pcm->samples[static_cast<std::size_t>(i * pcm->channels)];
        err += (got - want) * (got - want);
        energy += want * want;
    }
    EXPECT_LT(err / energy, 0.01) << "signal-to-noise below 20 dB";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClipShapes,
                         ::testing::Values(ShapeCase{1, 48000, 0.5, Mode::Streamed}, ShapeCase{2, 44100, 0.75, Mode::Streamed},
                                           ShapeCase{2, 48000, 0.5, Mode::Decompressed},
                                           ShapeCase{1, 22050, 0.3, Mode::Decompressed}));

TEST(OggEncoder, IsDeterministicAndRefusesBadArguments) {
    const auto pcm = ozla_test::Sweep(4800, 2, 48000);
    // Equal input must give equal bytes, so nothing in the stream, such as the Ogg serial number,
    // may change from call to call.
    EXPECT_EQ(engine::EncodeOggVorbis(pcm.data(), 4800, 2, 48000, 0.3f), engine::EncodeOggVorbis(pcm.data(), 4800, 2, 48000, 0.3f));
    // Capturing starts after the good calls, so the count below covers the three refusals: no
    // channels, a 10 Hz rate, and null data with 4800 frames.
    engine::LogCapture log;
    EXPECT_TRUE(engine::EncodeOggVorbis(pcm.data(), 4800, 0, 48000, 0.3f).empty());
    EXPECT_TRUE(engine::EncodeOggVorbis(pcm.data(), 4800, 2, 10, 0.3f).empty());
    EXPECT_TRUE(engine::EncodeOggVorbis(nullptr, 4800, 2, 48000, 0.3f).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // An empty sound is still a valid file.
    auto empty = AudioClip::LoadFromMemory(engine::EncodeOggVorbis(nullptr, 0, 1, 48000, 0.3f), "empty", Mode::Decompressed);
    // Null data was accepted here because the frame count is 0.
    EXPECT_TRUE(empty->loaded()) << empty->error();
    EXPECT_EQ(empty->samples(), 0);
}

namespace {

// A way to spoil a file. The function gets the bytes of a good file and returns the bad ones; the
// error text is compared only if it is not empty.
struct BadCase {
    const char* name;
    std::string (*bytes)(const std::string& _valid);
    const char* error;
};

// The cases fail at different depths: no bytes, no Ogg page mark, a good start too short to hold
// the three Vorbis headers, and a page mark with nothing usable behind it.
const BadCase kBadCases[] = {
    {"empty", [](const std::string&) { return std::string(); }, "empty file"},
    {"garbage", [](const std::string&) { return std::string(3000, '\x5a'); }, "not an OGG Vorbis stream"},
    {"headers cut", [](const std::string& _v) { return _v.substr(0, 60); }, ""},
    {"not vorbis", [](const std::string&) { return std::string("OggS") + std::string(200, '\0'); }, ""},
};

}  // namespace

// Bad files give a clip that says what is wrong, logs it with the file's name and has no sound.
TEST(AudioClipErrors, MissingOrCorruptFilesFailWithAReason) {
    ozla_test::TempDir tmp;
    const std::string valid = ozla_test::SweepOgg(0.5, 2, 48000);
    for (Mode mode : {Mode::Streamed, Mode::Decompressed}) {
        for (const auto& c : kBadCases) {
            SCOPED_TRACE(c.name);
            const std::string path = tmp.File(std::string(c.name) + ".ogg");
            ASSERT_TRUE(engine::FileSystem::WriteFile(path, c.bytes(valid)));
            // A fresh capture per case, so a message from an earlier load cannot satisfy the check
            // for this path.
            engine::LogCapture log;
            auto clip = AudioClip::Load(path, mode);
            EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Failed);
            EXPECT_FALSE(clip->error().empty());
            // Without an exact text the case still had to give some reason, as checked just above.
            if (*c.error) {
                EXPECT_EQ(clip->error(), c.error);
            }
            EXPECT_TRUE(log.Contains(path));
            EXPECT_EQ(clip->length(), 0.0);
            // Both ways to the sound give null on a failed clip, so code that plays clips has to
            // check for it.
            EXPECT_EQ(clip->OpenSource(), nullptr);
            EXPECT_EQ(clip->DecodedPcm(), nullptr);
        }
        engine::LogCapture log;
        auto missing = AudioClip::Load(tmp.File("nope.ogg"), mode);
        EXPECT_FALSE(missing->loaded());
        EXPECT_EQ(missing->error(), "cannot read file");
        EXPECT_TRUE(log.Contains("nope.ogg"));
    }
}

// A file cut short after its headers still plays what it has.
TEST(AudioClipErrors, TruncatedAudioKeepsWhatDecodes) {
    // Long enough that the cut leaves whole audio pages after the headers.
    const std::string valid = ozla_test::SweepOgg(8.0, 1, 48000);
    for (Mode mode : {Mode::Streamed, Mode::Decompressed}) {
        // The cut is made by byte count, so it may fall inside a page. The bounds below ask for
        // more than 1 s and less than the full 8 s.
        auto clip = AudioClip::LoadFromMemory(valid.substr(0, valid.size() * 3 / 5), "cut", mode);
        ASSERT_TRUE(clip->loaded()) << clip->error();
        EXPECT_GT(clip->samples(), 48000);
        EXPECT_LT(clip->samples(), 8 * 48000);
        auto pcm = clip->DecodedPcm();
        ASSERT_TRUE(pcm);
        // The reported length and the decoded length may differ a little on a cut stream: 4096
        // samples are about 0.085 s at 48 kHz.
        EXPECT_NEAR(static_cast<double>(pcm->frames), static_cast<double>(clip->samples()), 4096.0);
    }
}

TEST(AudioClipRequest, CompletesOnALaterFrame) {
    ozla_test::TempDir tmp;
    ASSERT_TRUE(engine::FileSystem::WriteFile(tmp.File("a.ogg"), ozla_test::SweepOgg(0.2, 1, 48000)));
    // The engine must exist before the requests, as its asset path is what the relative names are
    // resolved against.
    engine::Engine e(engine::EngineConfig{.assetPath = tmp.path(), .dataPath = tmp.File("data"), .lockstep = true, .headless = true});
    auto good = AudioClip::LoadAsync("a.ogg");  // relative: under the asset folder
    auto bad = AudioClip::LoadAsync("missing.ogg");
    // Even a small file must not complete inside the call, so callers can rely on the request
    // being pending until a frame runs.
    EXPECT_FALSE(good->isDone());
    EXPECT_EQ(good->progress(), 0.f);
    EXPECT_EQ(good->clip(), nullptr);
    e.RunFrames(1);
    ASSERT_TRUE(good->isDone());
    EXPECT_EQ(good->progress(), 1.f);
    EXPECT_TRUE(good->error().empty());
    ASSERT_TRUE(good->clip());
    EXPECT_TRUE(good->clip()->loaded());
    // 0.2 s * 48000 = 9600 samples.
    EXPECT_EQ(good->clip()->samples(), 9600);
    engine::LogCapture log;
    EXPECT_TRUE(bad->isDone());
    EXPECT_EQ(bad->error(), "cannot read file");
    // A failed request also ends with a clip, so a non-null clip does not mean success; the error
    // text or loaded() tells.
    ASSERT_TRUE(bad->clip());
    EXPECT_FALSE(bad->clip()->loaded());
}
