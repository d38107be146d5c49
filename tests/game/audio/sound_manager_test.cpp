/*
 * Tests the sound manager, the options panel that sets volumes, the animation hooks that trigger
 * sounds, and the shipped audio template. Sound tests generate clips, wait for loading and then
 * judge the result by the mixer's voice count or peak. The hook test needs no clips, since it
 * records the moments at which a hook would play. The two template tests build their own engine on
 * the real assets: one compares the stored tables, the other loads the clips and checks their
 * lengths.
 */
#include <vector>

#include "audio_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/template_ref.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/audio_types.hpp"
#include "game/audio/options_music_sound_controller.hpp"
#include "game/audio/sound_animation_hooks.hpp"
#include "game/game_types.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace audio_test {
namespace {

using ozla::SoundManager;

ozla::SoundManager::AudioInfo Sound(const std::string& _name, const std::string& _clip, float _volume = 1.f) {
    SoundManager::AudioInfo info;
    info.name = _name;
    info.m_ClipPath = _clip;
    info.m_Volume = _volume;
    return info;
}

class SoundTest : public AudioFixture {
protected:
    // Waits up to ten frames for loading. A timeout is reported but the manager is still returned,
    // so the test goes on and may fail again later.
    SoundManager* LoadedSounds(std::vector<SoundManager::AudioInfo> _sounds) {
        SoundManager* sm = AddSoundManager(std::move(_sounds));
        EXPECT_TRUE(RunUntil([sm] { return sm->m_Loaded; }, 10));
        return sm;
    }
    // Leaves the mixer without voices, so the next count or peak belongs only to sounds started
    // after it.
    void Drain() { ASSERT_TRUE(RunUntil([this] { return VoicesNow() == 0; })); }
};

TEST_F(SoundTest, RequestsForTheSameSoundInOneFrameOverlap) {
    // An amplitude of 0.4 leaves room for two copies at once: their sum of 0.8 stays below full
    // scale, so the ratio is not spoiled by clipping.
    WriteClip("Audio/Sounds/jump.ogg", 0.5, 0.4f);
    SoundManager* sm = LoadedSounds({Sound("jump", "jump")});
    sm->PlaySound("jump", true);
    // 4096 frames cover many periods of the 440 Hz sine, so the crest is sure to be in the block.
    const float single = PeakOfNext(4096);
    EXPECT_EQ(m_audio->ActiveVoiceCount(), 1);
    Drain();
    sm->PlaySound("jump", true);
    sm->PlaySound("jump", true);
    const float both = PeakOfNext(4096);
    EXPECT_EQ(m_audio->ActiveVoiceCount(), 2);
    EXPECT_GT(single, 0.1f);
    // Both copies start in the same block and are therefore in phase, so their peaks add up to
    // about twice the single one.
    EXPECT_NEAR(both / single, 2.f, 0.2f);
}

TEST_F(SoundTest, MuteFlagsSilenceTheirOwnCategoryOnly) {
    WriteClip("Audio/Sounds/jump.ogg", 0.2);
    SoundManager* sm = LoadedSounds({Sound("jump", "jump")});
    struct Case {
        // The last flag is the one passed to PlaySound: true makes the request obey m_MuteSounds,
        // false makes it obey m_MuteVoice.
        bool muteSounds, muteVoice, soundFlag;
        int voices;
    };
    const Case cases[] = {{true, false, true, 0}, {true, false, false, 1}, {false, true, true, 1}, {false, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.muteSounds << c.muteVoice << c.soundFlag);
        Drain();
        sm->m_MuteSounds = c.muteSounds;
        sm->m_MuteVoice = c.muteVoice;
        sm->PlaySound("jump", c.soundFlag);
        sm->PlaySound("jump", c.soundFlag, 0.5f);
        // Each row makes two requests, with and without the third argument, and a mute must stop
        // both or neither.
        EXPECT_EQ(VoicesNow(), 2 * c.voices);
    }
}

TEST_F(SoundTest, VolumeFeedbackIsThrottledAndSilentOnTheFirstChange) {
    // Three seconds outlast all the cases together, so no feedback voice ends between two counts
    // and hides a new one.
    WriteClip("Audio/Sounds/feedback.ogg", 3.0);
    WriteClip("Audio/Music/a.ogg", 4.0);
    LoadedSounds({Sound("VolumeFeedback", "feedback")});
    ozla::MusicManager* mm = AddMusicManager({MakeTheme("A", "a", {0.f, 1.f, 2.f}, 0, 1, 2)});
    mm->AddEvent(ozla::MusicEventTypes::PLAY, "A", true, 0.f, 0.7f, false, true);
    // Music has to be playing before the loop, so that its voice is part of both counts in a frame
    // and cancels out.
    ASSERT_TRUE(RunUntil([mm] { return mm->isPlaying(); }, 10));

    struct Case {
        const char* name;
        bool music;
        float minTime;
        std::vector<int> calls;  // change calls in each frame
        std::vector<int> plays;  // feedback sounds each frame should start
    };
    // In the first row the single call of frame 0 is the silent first change. Frame 1 makes three
    // calls but one sound, since the later two fall inside the interval. The 1/60 s between frames
    // is longer than 0.01 s, so frames 2 and 3 sound once each.
    const Case cases[] = {
        {"sound slider", false, 0.01f, {1, 3, 1, 2}, {0, 1, 1, 1}},
        {"music slider", true, 0.01f, {1, 3, 1, 2}, {0, 1, 1, 1}},
        // Frames 1/60 s apart under a 0.02 s interval: every call, a silent one too, restarts the interval.
        {"slow interval", false, 0.02f, {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new controller, because whether a first change has been seen is kept
        // per controller.
        auto* options = m_engine->CreateEntity("Options")->AddComponent<ozla::OptionsMusicSoundController>();
        options->m_MinTimeBetweenSounds = c.minTime;
        m_engine->RunFrames(1);
        for (std::size_t f = 0; f < c.calls.size(); ++f) {
            const int before = VoicesNow();
            for (int i = 0; i < c.calls[f]; ++i) options->PlayChangeSound(c.music);
            // The difference is compared, not the count, because feedback from earlier frames and
            // cases is still sounding.
            EXPECT_EQ(VoicesNow() - before, c.plays[f]) << "frame " << f;
            m_engine->RunFrames(1);
        }
    }
}

TEST_F(SoundTest, OptionsPanelShowsAppliesAndStoresTheVolumes) {
    WriteClip("Audio/Music/a.ogg", 1.0);
    SoundManager* sm = LoadedSounds({});
    ozla::MusicManager* mm = AddMusicManager({MakeTheme("A", "a", {0.f, 0.5f}, 0, 0, 1)});
    ASSERT_TRUE(RunUntil([mm] { return mm->m_Loaded; }, 10));
    // Values unlike each other and unlike the slider changes below, so a mixed-up slider or store
    // would show.
    mm->ChangeVolume(0.4f, 0.f);
    sm->ChangeVolume(0.6f);

    engine::Entity* panel = m_engine->CreateEntity("Options");
    // Kept inactive while the sliders are wired up, because activation is what copies the current
    // volumes into them.
    panel->SetActive(false);
    auto* options = panel->AddComponent<ozla::OptionsMusicSoundController>();
    auto* music = m_engine->CreateEntity("MusicSlider")->AddComponent<engine::Slider>();
    auto* sound = m_engine->CreateEntity("SoundSlider")->AddComponent<engine::Slider>();
    options->m_musicSlider = music;
    options->m_soundSlider = sound;
    panel->SetActive(true);
    m_engine->RunFrames(1);
    // The open panel freezes the game by setting the time scale to zero; closing it below must
    // bring it back to 1.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(music->value(), 0.4f);
    EXPECT_FLOAT_EQ(sound->value(), 0.6f);

    music->SetValue(0.9f);
    // The test calls the handler itself after moving the slider, and the new value must reach the
    // manager at once, before the panel closes.
    options->UpdateMusicValue();
    EXPECT_FLOAT_EQ(mm->m_InitVolume, 0.9f);

    ozla::AutoSaveController& store = ozla::AutoSaveController::SharedInstance();
    // Closing the panel is what stores both volumes and writes the file.
    panel->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(store.GetMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(store.GetSoundVolume(), 0.6f);  // stored although it never moved
    EXPECT_TRUE(engine::FileSystem::Exists(store.GetJSONFilePath()));
}

TEST_F(SoundTest, UnloadableSoundCountsAsLoadedAndPlaysNothing) {
    WriteClip("Audio/Sounds/jump.ogg", 0.2);
    WriteBytes("Audio/Sounds/broken.ogg", std::string(200, '\x7f'));
    // The capture has to exist before the manager is added, as the messages come while loading.
    engine::LogCapture log;
    SoundManager* sm = LoadedSounds({Sound("jump", "jump"), Sound("Missing", "missing"), Sound("Broken", "broken")});
    ASSERT_TRUE(sm->m_Loaded);
    EXPECT_TRUE(log.Contains("'Missing' cannot be loaded"));
    EXPECT_TRUE(log.Contains("'Broken' cannot be loaded"));
    for (const char* name : {"Missing", "Broken"}) {
        EXPECT_EQ(sm->GetClip(name), nullptr);
        // A duration of -1 marks a sound without a clip, which keeps it apart from a very short
        // one.
        EXPECT_EQ(sm->GetClipDuration(name), -1.f);
        sm->PlaySound(name, true);
    }
    EXPECT_EQ(VoicesNow(), 0);
    EXPECT_NEAR(sm->GetClipDuration("jump"), 0.2f, 0.01f);
}

TEST_F(SoundTest, RepeatedNameKeepsTheFirstEntry) {
    WriteClip("Audio/Sounds/short.ogg", 0.1);
    WriteClip("Audio/Sounds/long.ogg", 1.0);
    engine::LogCapture log;
    // The entries differ in clip and volume, so the checks below show that the first is kept whole
    // and not merged with the second.
    SoundManager* sm = LoadedSounds({Sound("jump", "short", 0.5f), Sound("jump", "long", 1.f)});
    EXPECT_TRUE(log.Contains("'jump' is listed twice"));
    EXPECT_EQ(sm->m_Audios.size(), 1u);
    EXPECT_NEAR(sm->GetClipDuration("jump"), 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(sm->m_Audios.at("jump").m_Volume, 0.5f);
}

// Records the state times at which the hook played, without needing clips.
template <class Base>
struct RecordingHook : Base {
    // Points to the list of the running case; it must be set before the hook is called, as
    // OnPlayed does not test it.
    std::vector<float>* played = nullptr;
    // Set by the test before each call into the hook, so a recorded value tells which step made it
    // play.
    float now = 0.f;
    void OnPlayed() override {
        played->push_back(now);
        Base::OnPlayed();
    }
};

TEST_F(SoundTest, SoundHooksPlayWhenTheirPhaseWraps) {
    auto* animator = m_engine->CreateEntity("Anim")->AddComponent<engine::Animator>();
    struct Case {
        bool once;
        float times, desp;
        std::vector<float> expected;
    };
    // A hook plays when state time multiplied by times, plus the offset, passes a whole number.
    // With 2 and 0.25 that is at 0.375 (0.75 + 0.25 = 1), then every 0.5. Without an offset the
    // first play falls on entry, at 0.
    const Case cases[] = {
        {false, 2.f, 0.f, {0.f, 0.5f, 1.f, 1.5f}},
        {false, 2.f, 0.25f, {0.375f, 0.875f, 1.375f, 1.875f}},
        {true, 1.f, 0.f, {0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.once ? "PlaySoundAnimation" : "LoopSoundAnimation") << " x" << c.times << " +" << c.desp);
        std::vector<float> played;
        RecordingHook<ozla::LoopSoundAnimation> loop;
        RecordingHook<ozla::PlaySoundAnimation> once;
        // Both hooks are built, and the reference picks one. The cast gives the two branches a
        // common base type.
        ozla::SoundAnimationHook& hook = c.once ? static_cast<ozla::SoundAnimationHook&>(once) : loop;
        loop.played = once.played = &played;
        hook.m_Times = c.times;
        hook.m_Desp = c.desp;
        engine::AnimatorStateInfo state;
        state.loop = true;
        // Two visits of the state, the second after the first has covered 1.875 cycles.
        for (int visit = 0; visit < 2 && !hook.removeRequested(); ++visit) {
            state.normalizedTime = 0.f;
            // The second visit is stamped 10, far beyond the 1.875 the first can reach, so the two
            // can be told apart afterwards.
            loop.now = once.now = visit * 10.f;
            hook.OnStateEnter(*animator, state);
            // The first visit takes 15 steps of 0.125, the second none, so the second shows only
            // what entering does. Eighths are exact in a float, which lets the times be compared
            // for equality. A hook that asks to be removed gets no further calls.
            for (int step = 1; step <= (visit == 0 ? 15 : 0) && !hook.removeRequested(); ++step) {
                state.normalizedTime = step * 0.125f;
                loop.now = once.now = state.normalizedTime;
                hook.OnStateUpdate(*animator, state);
            }
        }
        std::vector<float> firstVisit, secondVisit;
        for (float t : played) (t >= 10.f ? secondVisit : firstVisit).push_back(t);
        EXPECT_EQ(firstVisit, c.expected);
        // With no offset a looping hook also plays on re-entry; an offset or a one-shot hook does not.
        EXPECT_EQ(secondVisit.size(), (!c.once && c.desp == 0.f) ? 1u : 0u);
    }
}

TEST(AudioTemplate, CarriesTheFixedThemeTableAndEverySound) {
    ozla::RegisterAllTypes();
    ozla::RegisterGameAudioTypes();
    engine::Engine e(engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .lockstep = true, .headless = true});
    engine::LogCapture log;
    // The stored template is examined without making an instance of it, so the theme list can be
    // read as it was written.
    const engine::Entity* root = e.templates().Get("templates/audio_managers.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    auto* mm = root->GetComponent<ozla::MusicManager>();
    ASSERT_NE(mm, nullptr);
    EXPECT_NE(root->GetComponent<engine::AudioSource>(), nullptr);

    struct Row {
        const char* key;
        const char* file;
        // The marks of a theme follow from these two numbers, so the whole table is checked
        // without listing each time.
        int bpm, loopBars;
    };
    const Row rows[] = {{"Other", "other", 96, 8},   {"Menu", "menu", 88, 8},     {"Map", "map", 100, 8},
                        {"Hills", "hills", 112, 8},  {"Mountains", "mountains", 104, 8}, {"Forest", "forest", 92, 8},
                        {"Caves", "caves", 84, 8},   {"Credits", "credits", 90, 16}, {"Congrats", "congrats", 120, 8}};
    ASSERT_EQ(mm->m_ThemesList.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const ozla::ThemeDictEntry& entry = mm->m_ThemesList[i];
        SCOPED_TRACE(r.key);
        EXPECT_EQ(entry.key, r.key);
        EXPECT_EQ(entry.theme.m_ClipPath, r.file);
        EXPECT_EQ(entry.theme.m_pointToStart, 0);
        EXPECT_EQ(entry.theme.m_pointToGo, 1);
        // Mark 0 is the start and mark 1 the loop-back point one bar later, so the loop end lies
        // loopBars marks after that.
        EXPECT_EQ(entry.theme.m_pointToLoop, 1 + r.loopBars);
        ASSERT_EQ(entry.theme.m_Points.size(), static_cast<std::size_t>(r.loopBars + 2));
        // Marks are one bar of four beats apart, 240 / bpm seconds. At 120 bpm that is 2 s, so 8
        // loop bars give ten marks from 0 to 18 s and a loop from 2 s to 18 s.
        for (int k = 0; k < r.loopBars + 2; ++k) EXPECT_NEAR(entry.theme.m_Points[k], k * 240.0 / r.bpm, 1e-5) << "mark " << k;
    }

    auto* sm = root->GetComponentInChildren<ozla::SoundManager>(true);
    ASSERT_NE(sm, nullptr);
    // The manager's reference must lead to the audio source on its own entity.
    EXPECT_EQ(sm->m_AudioSource.get(), sm->entity().GetComponent<engine::AudioSource>());
    std::vector<std::string> names;
    for (const auto& info : sm->m_AudioInfos) {
        names.push_back(info.name);
        // In the shipped table a sound's clip path is the same as its name.
        EXPECT_EQ(info.m_ClipPath, info.name);
    }
    const std::vector<std::string> expected = {"jump",      "doublejump", "walljump", "jumpdown",     "duck",
                                               "LosingPower", "OzlaDeath", "MagicBall", "TakeFeather",  "EndPanel",
                                               "Accept",    "Cancel",     "PCMoveCursor", "ViewPhoto", "VolumeFeedback"};
    // Compares the order as well as the names, so moving an entry in the template fails here too.
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace audio_test

namespace audio_test {
namespace {

// The generated clips of the build must fit the marks: every theme runs past its loop end, every sound loads.
TEST(AudioTemplate, ShippedClipsLoadAndFitTheirMarks) {
    ozla::RegisterAllTypes();
    ozla::RegisterGameAudioTypes();
    // Declared before the engine, so the folder is removed only after the engine has been
    // destroyed.
    ozla_test::TempDir data;
    engine::Engine e(engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = data.path(), .lockstep = true, .headless = true});
    // One music file stands for the whole generated set: without it the test is skipped, not
    // failed.
    if (!engine::FileSystem::Exists(ozla_test::AssetDir() + "/Audio/Music/other.ogg")) GTEST_SKIP() << "no generated audio in the build";
    e.AddSystem(engine::AudioSystem::Create(engine::AudioSettings{.sink = engine::AudioSettings::Null}));
    engine::LogCapture log;
    e.Instantiate(engine::TemplateRef{"templates/audio_managers.json"});
    // Both shared pointers must be set by the instantiation itself, as no frame has run yet.
    ozla::MusicManager* mm = ozla::MusicManager::sharedInstance;
    ozla::SoundManager* sm = ozla::SoundManager::SharedInstance;
    ASSERT_TRUE(mm && sm);
    // Stops as soon as both managers are ready, or after ten frames, when the assertion below
    // reports the failure.
    for (int f = 0; f < 10 && !(mm->m_Loaded && sm->m_Loaded); ++f) e.RunFrames(1);
    ASSERT_TRUE(mm->m_Loaded && sm->m_Loaded);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Nine themes and fifteen sounds are the full tables of the template, so a clip that failed to
    // load would lower a count.
    EXPECT_EQ(mm->m_Themes.size(), 9u);
    EXPECT_EQ(sm->m_Audios.size(), 15u);
    for (const auto& [key, theme] : mm->m_Themes) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(theme->clip);
        // The clip has to be longer than the loop end, or playback would run out before it could
        // jump back. A loop that ends at 18 s needs more than 18 s of audio.
        EXPECT_GT(theme->clip->length(), theme->PointAt(theme->m_pointToLoop));
    }
}

}  // namespace
}  // namespace audio_test
