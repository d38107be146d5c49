#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio_test_support.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"
#include "support/temp_dir.hpp"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using Mode = AudioClip::LoadMode;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A headless lockstep engine with a null-sink mixer and one entity carrying an audio source.
struct AudioWorld {
    ozla_test::TempDir tmp;
    engine::Engine engine{engine::EngineConfig{.assetPath = tmp.path(), .dataPath = tmp.File("data"), .lockstep = true, .headless = true}};
    AudioSystem* audio = engine.AddSystem(AudioSystem::Create({.sink = engine::AudioSettings::Null}));
    engine::Entity* entity = engine.CreateEntity("Speaker");
    AudioSource* source = nullptr;

    AudioWorld() {
        source = entity->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
    }
};

}  // namespace

// Without a sound card the null sink moves play positions by the frame clock, on real (unscaled) time.
TEST(AudioSource, NullSinkAdvancesWithTheFrameClock) {
    AudioWorld w;
    w.source->SetClip(AudioClip::Load("file://" + [&] {
        engine::FileSystem::WriteFile(w.tmp.File("theme.ogg"), ozla_test::SweepOgg(3.0, 2, 44100));
        return w.tmp.File("theme.ogg");
    }()));
    w.source->Play();
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_EQ(w.source->time(), 0.0);
    w.engine.RunFrames(30);
    EXPECT_NEAR(w.source->time(), 30 * kFrame, 0.001);
    EXPECT_NEAR(w.audio->DspTime(), 30 * kFrame, 1e-9);
    EXPECT_NEAR(AudioSystem::CurrentDspTime(), 30 * kFrame, 1e-9);

    engine::Time::SetTimeScale(0.f);  // a paused game does not stop the music clock
    w.engine.RunFrames(30);
    EXPECT_NEAR(w.source->time(), 60 * kFrame, 0.001);
    EXPECT_NEAR(static_cast<double>(w.source->timeSamples()), 60 * kFrame * 44100, 44.1);
    engine::Time::SetTimeScale(1.f);

    w.source->Pause();
    EXPECT_FALSE(w.source->isPlaying());
    w.engine.RunFrames(20);
    EXPECT_NEAR(w.source->time(), 60 * kFrame, 0.001);
    w.source->Play();  // resumes a paused source
    w.engine.RunFrames(6);
    EXPECT_NEAR(w.source->time(), 66 * kFrame, 0.001);

    // Playing to the end: the source stops by itself.
    w.engine.RunFrames(200);
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_EQ(w.source->time(), 0.0);
}

// The music manager's pattern: set the position, then play; then jump back from a loop mark once a frame.
TEST(AudioSource, TimeSetBeforeAndDuringPlaySeeks) {
    AudioWorld w;
    const std::string bytes = ozla_test::SweepOgg(4.0, 2, 48000);
    w.source->SetClip(AudioClip::LoadFromMemory(bytes, "music", Mode::Streamed));
    w.source->SetTime(1.5);
    EXPECT_DOUBLE_EQ(w.source->time(), 1.5);
    EXPECT_FALSE(w.source->isPlaying());
    w.source->Play();
    EXPECT_DOUBLE_EQ(w.source->time(), 1.5);
    w.engine.RunFrames(3);
    EXPECT_NEAR(w.source->time(), 1.5 + 3 * kFrame, 0.001);

    w.source->SetTime(0.25);
    EXPECT_DOUBLE_EQ(w.source->time(), 0.25) << "the seek shows before the mixer has run";
    EXPECT_EQ(w.source->timeSamples(), 12000);
    w.engine.RunFrames(1);
    EXPECT_NEAR(w.source->time(), 0.25 + kFrame, 0.001);

    w.source->SetTimeSamples(1'000'000'000);  // clamped to the clip
    EXPECT_EQ(w.source->timeSamples(), 192000);
    w.engine.RunFrames(1);
    EXPECT_FALSE(w.source->isPlaying());

    w.source->Play();
    w.source->Stop();
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_EQ(w.source->time(), 0.0);
}

// The sound manager's pattern: one source, many one-shots at once, each with its own scale times the source volume.
TEST(AudioSource, OneShotsOverlapAtSourceVolumeTimesScale) {
    AudioWorld w;
    const std::string bytes = ozla_test::SweepOgg(0.5, 1, 48000);
    auto jump = AudioClip::LoadFromMemory(bytes, "jump", Mode::Streamed);
    const auto ref = ozla_test::Reference(bytes);
    w.source->SetVolume(0.8f);
    w.source->PlayOneShot(jump, 0.5f);
    w.source->PlayOneShot(jump, 0.25f);  // same frame: both sound
    EXPECT_FALSE(w.source->isPlaying()) << "one-shots are not the main voice";
    std::vector<float> out(2 * 960);
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));
    for (int i = 0; i < 960; i += 13) EXPECT_NEAR(out[2 * i], 0.8f * 0.75f * ozla_test::RefSample(*ref, i, 0), 1e-5f);

    // Volume changes reach playing one-shots; mute silences them while they keep going.
    w.source->SetVolume(0.4f);
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));  // ramp block
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));
    for (int i = 0; i < 960; i += 13) EXPECT_NEAR(out[2 * i], 0.4f * 0.75f * ozla_test::RefSample(*ref, 1920 + i, 0), 1e-5f);
    w.source->SetMute(true);
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));
    EXPECT_EQ(ozla_test::Peak(out, 0, 960), 0.f);
    EXPECT_EQ(w.audio->ActiveVoiceCount(), 2);

    // Destroying the source silences everything it started.
    engine::DestroyImmediate(w.source);
    ASSERT_TRUE(w.audio->MixForTest(out.data(), 960));
    EXPECT_EQ(w.audio->ActiveVoiceCount(), 0);
}

TEST(AudioSource, ScheduledPlayStopsAtTheScheduledEnd) {
    AudioWorld w;
    w.source->SetClip(AudioClip::LoadFromMemory(ozla_test::SweepOgg(2.0, 2, 48000), "s", Mode::Decompressed));
    EXPECT_FALSE(w.source->SetScheduledEndTime(1.0)) << "nothing scheduled yet";
    w.engine.RunFrames(6);
    const double now = AudioSystem::CurrentDspTime();
    w.source->PlayScheduled(now + 0.2);
    EXPECT_TRUE(w.source->SetScheduledEndTime(now + 0.5));
    EXPECT_TRUE(w.source->isPlaying());
    w.engine.RunFrames(15);  // 0.25 s: started 0.05 s ago
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_NEAR(w.source->time(), 0.05, 0.001);
    w.engine.RunFrames(18);  // 0.55 s
    EXPECT_FALSE(w.source->isPlaying());

    // A plain Play ignores end times, so passing a clip mark cannot cut the music short.
    w.source->Play();
    EXPECT_FALSE(w.source->SetScheduledEndTime(AudioSystem::CurrentDspTime() + 0.05));
    w.engine.RunFrames(10);
    EXPECT_TRUE(w.source->isPlaying());
}

TEST(AudioSource, FailedClipAndInactiveSourcePlayNothing) {
    AudioWorld w;
    engine::LogCapture log;
    w.source->SetClip(AudioClip::Load(w.tmp.File("missing.ogg")));
    w.source->Play();
    w.source->PlayOneShot(w.source->clip(), 1.f);
    w.source->PlayOneShot(nullptr, 1.f);
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_EQ(w.source->time(), 0.0);
    w.engine.RunFrames(3);
    EXPECT_EQ(w.audio->ActiveVoiceCount(), 0);
    EXPECT_TRUE(log.Contains("missing.ogg"));

    w.source->SetClip(AudioClip::LoadFromMemory(ozla_test::SweepOgg(1.0, 1, 48000), "ok", Mode::Streamed));
    w.entity->SetActive(false);
    w.source->Play();
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_TRUE(log.Contains("disabled audio source"));
    // Playing, then deactivating, stops the sound; playOnAwake starts it again on activation.
    w.source->SetPlayOnAwake(true);
    w.entity->SetActive(true);
    EXPECT_TRUE(w.source->isPlaying());
    w.engine.RunFrames(2);
    w.entity->SetActive(false);
    EXPECT_FALSE(w.source->isPlaying());
    w.engine.RunFrames(1);
    EXPECT_EQ(w.audio->ActiveVoiceCount(), 0);
}

// Scene data reaches the source through the registry: clip paths under the asset folder, plain fields, operations.
TEST(AudioSource, SceneDataFieldsAndOperations) {
    AudioWorld w;
    engine::RegisterAudioTypes();
    ASSERT_TRUE(engine::FileSystem::CreateDirectories(w.tmp.File("Audio/Music")));
    ASSERT_TRUE(engine::FileSystem::WriteFile(w.tmp.File("Audio/Music/x.ogg"), ozla_test::SweepOgg(1.0, 2, 48000)));
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    auto* src = dynamic_cast<AudioSource*>(w.entity->AddComponent("AudioSource"));
    ASSERT_NE(src, nullptr);

    engine::ReadContext ctx;
    ctx.file = "test.scene.json";
    const nlohmann::json fields = {{"clip", {{"clip", "Audio/Music/x.ogg"}}}, {"volume", 0.5}, {"loop", true}, {"playOnAwake", false}};
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->read(value, static_cast<engine::Component*>(src), ctx)) << name;
    }
    EXPECT_EQ(ctx.errors, 0);
    ASSERT_TRUE(src->clip());
    EXPECT_TRUE(src->clip()->loaded());
    EXPECT_EQ(src->volume(), 0.5f);
    EXPECT_TRUE(src->loop());
    engine::WriteContext wctx;
    EXPECT_EQ(type->FindField("clip")->write(static_cast<engine::Component*>(src), wctx), (nlohmann::json{{"clip", "Audio/Music/x.ogg"}}));

    type->FindOp("Play")->call(src, engine::Value{});
    EXPECT_TRUE(src->isPlaying());
    type->FindOp("Stop")->call(src, engine::Value{});
    EXPECT_FALSE(src->isPlaying());

    // A bad clip path is reported with the place it was read from, and leaves a silent clip.
    engine::LogCapture log;
    EXPECT_TRUE(type->FindField("clip")->read(nlohmann::json("Audio/Music/none.ogg"), static_cast<engine::Component*>(src), ctx));
    EXPECT_EQ(ctx.errors, 1);
    EXPECT_TRUE(log.Contains("test.scene.json"));
    ASSERT_TRUE(src->clip());
    EXPECT_FALSE(src->clip()->loaded());
    EXPECT_TRUE(type->FindField("clip")->read(nullptr, static_cast<engine::Component*>(src), ctx));
    EXPECT_EQ(src->clip(), nullptr);
}
