/*
 * Checks how the music manager works through its event queue: when events run, when a wait holds
 * them back, and how themes start, fade, change and loop. Most tests load two short themes, queue
 * events and step whole frames, then compare the queue and the current player with what should be
 * left. Lockstep frames last 1/60 s, so frame limits and tolerances are really times. One test
 * calls the mark calculation directly on a source built by hand.
 */
#include <cmath>
#include <optional>
#include <vector>

#include "audio_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/audio/music_manager_controller.hpp"

namespace audio_test {
namespace {

using ozla::MusicEventTypes;
using ozla::MusicManager;

// Two 3 s themes marked every half second; the loop runs from 0.5 s to 2 s.
class MusicTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        WriteClip("Audio/Music/a.ogg", 3.0);
        WriteClip("Audio/Music/b.ogg", 3.0);
    }
    // Returns a manager whose themes are ready, so events queued by the caller can run in the very
    // next frame. Marks are 0.5 s apart, index 1 is the loop-back mark and index 4 the loop end.
    MusicManager* LoadedManager() {
        MusicManager* mm = AddMusicManager({MakeTheme("A", "a", {0.f, 0.5f, 1.f, 1.5f, 2.f}, 0, 1, 4),
                                            MakeTheme("B", "b", {0.f, 0.5f, 1.f, 1.5f, 2.f}, 0, 1, 4)});
        EXPECT_TRUE(RunUntil([mm] { return mm->m_Loaded; }, 10));
        return mm;
    }
    void Play(MusicManager& _mm, const std::string& _theme, bool _loop) {
        // After the theme come the loop flag, time, volume, a start-or-stop flag and whether the
        // event follows the time scale.
        _mm.AddEvent(MusicEventTypes::PLAY, _theme, _loop, 0.f, 0.7f, false, true);
        m_engine->RunFrames(1);
        ASSERT_TRUE(_mm.isPlaying());
    }
    engine::AudioSource& Player(MusicManager& _mm) { return *_mm.m_CurrentMusicSource->m_AudioSource; }
    // Lists only events still waiting. A wait that has begun is no longer in the queue and shows
    // up as m_Wait instead.
    std::vector<MusicEventTypes> QueuedTypes(const MusicManager& _mm) {
        std::vector<MusicEventTypes> out;
        for (const auto& ev : _mm.m_MusicEventsQueue) out.push_back(ev->m_Type);
        return out;
    }
};

struct StartThemeCase {
    const char* name;
    const char* playing;  // "" when nothing plays
    const char* request;
    // The events expected right after the request, before a frame has had the chance to run any of
    // them.
    std::vector<MusicEventTypes> queued;
};

class StartThemeTest : public MusicTest, public ::testing::WithParamInterface<StartThemeCase> {};

TEST_P(StartThemeTest, QueuesTheStandardCrossOver) {
    const StartThemeCase& c = GetParam();
    MusicManager* mm = LoadedManager();
    auto* controller = m_engine->CreateEntity("Stage")->AddComponent<ozla::MusicManagerController>();
    // Tests the first character, so the empty string skips starting a theme.
    if (*c.playing) {
        controller->StartTheme(c.playing);
        m_engine->RunFrames(1);
        ASSERT_TRUE(mm->isPlaying());
    }
    controller->StartTheme(c.request);
    // No frame runs between the request and this check, since the pump would take events off the
    // queue.
    ASSERT_EQ(QueuedTypes(*mm), c.queued);
    for (const auto& ev : mm->m_MusicEventsQueue) {
        SCOPED_TRACE(static_cast<int>(ev->m_Type));
        if (ev->m_Type == MusicEventTypes::FADE_OUT) {
            // The start-or-stop flag belongs to the fade event type, so the base pointer has to be
            // cast down to reach it.
            auto* fade = dynamic_cast<ozla::MusicEventFadeInOut*>(ev.get());
            ASSERT_NE(fade, nullptr);
            EXPECT_TRUE(fade->m_StartStop);
            EXPECT_FALSE(fade->m_UseTimeScale);
            EXPECT_FLOAT_EQ(fade->m_Time, 2.f);
        } else if (ev->m_Type == MusicEventTypes::WAIT) {
            // The wait is half a second longer than the 2 s fade, so at normal time scale the old
            // theme is gone before the new one starts. The fade runs on real time and the wait on
            // game time.
            EXPECT_FLOAT_EQ(ev->m_Time, 2.5f);
            EXPECT_TRUE(ev->m_UseTimeScale);
        } else {
            EXPECT_EQ(ev->m_Theme, c.request);
            EXPECT_TRUE(ev->m_Loop);
            EXPECT_FLOAT_EQ(ev->m_Volume, mm->m_InitVolume);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartThemeTest,
    ::testing::Values(StartThemeCase{"nothing_playing", "", "A", {MusicEventTypes::PLAY}},
                      StartThemeCase{"same_theme", "A", "A", {}},
                      StartThemeCase{"other_theme", "A", "B", {MusicEventTypes::FADE_OUT, MusicEventTypes::WAIT, MusicEventTypes::PLAY}}),
    [](const auto& _info) { return std::string(_info.param.name); });

TEST_F(MusicTest, EventsQueuedBeforeLoadingRunInOrderUpToTheFirstWait) {
    MusicManager* mm = AddMusicManager({MakeTheme("A", "a", {0.f, 0.5f, 1.f, 1.5f, 2.f}, 0, 1, 4),
                                        MakeTheme("B", "b", {0.f, 0.5f, 1.f, 1.5f, 2.f}, 0, 1, 4)});
    // Five events go in before the first frame. Play, volume and layer run in one go once the
    // themes are loaded, the wait then blocks, and the second play stays behind it.
    mm->AddEvent(MusicEventTypes::PLAY, "A", true, 0.f, 0.7f, false, true);
    mm->AddEvent(MusicEventTypes::VOLUME_MODIFICATION, "", false, 0.f, 0.3f, false, true);
    mm->AddEvent(MusicEventTypes::ADD_LAYER, "", false, 0.f, 0.f, false, true);
    mm->AddEvent(MusicEventTypes::WAIT, "", false, 1.f, 0.f, false, true);
    mm->AddEvent(MusicEventTypes::PLAY, "B", true, 0.f, 0.7f, false, true);

    // While loading, the queue must stay at five events with nothing playing. The frame count
    // bound makes a load that never ends fail instead of hanging the test.
    while (!mm->m_Loaded) {
        ASSERT_EQ(mm->m_MusicEventsQueue.size(), 5u);
        ASSERT_FALSE(mm->isPlaying());
        ASSERT_LT(engine::Time::frameCount(), 10u);
        m_engine->RunFrames(1);
    }
    m_engine->RunFrames(1);
    // The volume ramp acted on A, so it ran after A had started; the wait stopped the pump behind it.
    ASSERT_TRUE(mm->isPlaying());
    EXPECT_EQ(mm->actualTheme(), mm->GetTheme("A"));
    EXPECT_FLOAT_EQ(Player(*mm).volume(), 0.3f);
    EXPECT_TRUE(mm->m_Wait);
    // The wait itself has left the queue; only the play of B is held back.
    EXPECT_EQ(QueuedTypes(*mm), std::vector<MusicEventTypes>{MusicEventTypes::PLAY});

    // The 1 s wait takes about 60 frames, so 70 leaves a small margin.
    ASSERT_TRUE(RunUntil([mm] { return mm->m_MusicEventsQueue.empty(); }, 70));
    EXPECT_EQ(mm->actualTheme(), mm->GetTheme("B"));
    EXPECT_GE(engine::Time::time(), 1.0);
}

TEST_F(MusicTest, PlayOfThePlayingThemeChangesNothingUntilItIsDiscarded) {
    MusicManager* mm = LoadedManager();
    Play(*mm, "A", true);
    const auto first = mm->m_CurrentMusicSource;
    // Asks for the same theme with another loop flag and volume; neither may reach the running
    // source, so its volume stays at 0.7.
    mm->AddEvent(MusicEventTypes::PLAY, "A", false, 0.f, 0.2f, false, true);
    m_engine->RunFrames(1);
    EXPECT_EQ(mm->m_CurrentMusicSource, first);
    EXPECT_FLOAT_EQ(Player(*mm).volume(), 0.7f);
    // A single audio source on the entity shows that the repeated request made no second player.
    EXPECT_EQ(mm->entity().GetComponents<engine::AudioSource>().size(), 1u);

    // A zero-length discarding fade ends the theme at once; playing it again then starts it afresh.
    mm->AddEvent(MusicEventTypes::FADE_OUT, "", false, 0.f, 0.f, true, false);
    // Both events run in the same frame. The fade must finish before the play is looked at, or the
    // play would count as a repeat and be dropped.
    mm->AddEvent(MusicEventTypes::PLAY, "A", true, 0.f, 0.7f, false, true);
    m_engine->RunFrames(1);
    EXPECT_TRUE(first->m_Stop);
    ASSERT_TRUE(mm->isPlaying());
    EXPECT_NE(mm->m_CurrentMusicSource, first);
    EXPECT_TRUE(Player(*mm).isPlaying());
}

TEST_F(MusicTest, ChangeSwitchesThemesAtTheNextMark) {
    MusicManager* mm = LoadedManager();
    Play(*mm, "A", true);
    const auto old = mm->m_CurrentMusicSource;
    // The list {2} picks the mark where B begins, 1.0 s. The 0.5 s is the length of the cross-fade
    // and 0.7 the volume B rises to.
    mm->AddEvent(MusicEventTypes::CHANGE, "B", true, 0.5f, 0.7f, true, std::vector<int>{2}, std::nullopt, false);
    // A's mark at 0.5 s is about 30 frames away, so 60 frames reach it with room to spare.
    ASSERT_TRUE(RunUntil([&] { return mm->m_CurrentMusicSource != old; }, 60));
    EXPECT_NEAR(old->Time(), 0.5, 1.5 / 60.0);  // A's next mark after its first frame
    EXPECT_EQ(mm->actualTheme(), mm->GetTheme("B"));
    EXPECT_NEAR(Player(*mm).time(), 1.0, 1.0 / 60.0);  // B starts at its mark 2
    EXPECT_LT(Player(*mm).volume(), 0.05f);           // and fades in from silence
    // Forty frames are about 0.67 s, longer than the 0.5 s fade, so both sides of the cross-fade
    // have ended.
    m_engine->RunFrames(40);
    EXPECT_TRUE(old->m_Stop);  // the old theme was faded out and discarded
    EXPECT_GT(Player(*mm).volume(), 0.6f);
}

struct FreezeCase {
    const char* name;
    // Passed to the fade as its time scale flag: true makes it stand still while the game is
    // frozen.
    bool fadeOnGameTime;
    bool stillPlaying;
};

class FrozenTimeTest : public MusicTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenTimeTest, WaitHoldsAtTimeScaleZeroWhileARealTimeFadeCompletes) {
    const FreezeCase& c = GetParam();
    MusicManager* mm = LoadedManager();
    Play(*mm, "A", true);
    engine::Time::SetTimeScale(0.f);
    mm->AddEvent(MusicEventTypes::FADE_OUT, "", false, 0.5f, 0.f, true, c.fadeOnGameTime);
    mm->AddEvent(MusicEventTypes::WAIT, "", false, 0.25f, 0.f, false, true);
    mm->AddEvent(MusicEventTypes::PLAY, "B", true, 0.f, 0.7f, false, true);
    // Ninety frames are 1.5 s of real time, well past the 0.5 s fade and the 0.25 s wait, so
    // anything still pending is held by the time scale and not by its length.
    m_engine->RunFrames(90);

    EXPECT_TRUE(mm->m_Wait);
    EXPECT_EQ(QueuedTypes(*mm), std::vector<MusicEventTypes>{MusicEventTypes::PLAY});
    // With the fade on real time A has been discarded by now; with the fade on game time it has
    // not moved and A still plays.
    EXPECT_EQ(mm->isPlaying(), c.stillPlaying);

    // Game time has to run again before the wait can end and let B start; its 0.25 s fits easily
    // into the 60 frames below.
    engine::Time::SetTimeScale(1.f);
    ASSERT_TRUE(RunUntil([mm] { return mm->m_MusicEventsQueue.empty(); }, 60));
    EXPECT_EQ(mm->actualTheme(), mm->GetTheme("B"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FrozenTimeTest,
                         ::testing::Values(FreezeCase{"real_time_fade_ends", false, false}, FreezeCase{"game_time_fade_waits", true, true}),
                         [](const auto& _info) { return std::string(_info.param.name); });

struct LoopCase {
    const char* name;
    bool loop;
};

class LoopTest : public MusicTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopingThemeJumpsBackAtItsLoopEnd) {
    const LoopCase& c = GetParam();
    MusicManager* mm = LoadedManager();
    Play(*mm, "A", c.loop);
    double prev = Player(*mm).time(), peak = prev;
    int jumps = 0;
    std::vector<double> landed;
    // 240 frames are 4 s. A pass from 0.5 s to 2 s takes 1.5 s, so the looping theme jumps back at
    // about 2 s and 3.5 s, which gives the two jumps expected below.
    for (int f = 0; f < 240; ++f) {
        m_engine->RunFrames(1);
        const double t = Player(*mm).time();
        peak = std::max(peak, t);
        // Only a step backwards that lands above 0.25 s counts as a loop jump. Dropping to the
        // start of the clip does not, so a player that rewinds when it ends is not mistaken for a
        // loop.
        if (t < prev && t > 0.25) {
            ++jumps;
            landed.push_back(t);
        }
        prev = t;
    }
    // Holds for both cases: the manager still reports playing after a theme that does not loop has
    // reached its end, although its player has stopped.
    EXPECT_TRUE(mm->isPlaying());
    if (c.loop) {
        EXPECT_GE(peak, 2.0);                // passes the loop end...
        EXPECT_LT(peak, 2.0 + 2.0 / 60.0);  // ...by at most a frame
        EXPECT_GE(jumps, 2);
        // Landing may be anywhere from the loop-back mark itself to two frames after it, 0.5 s to
        // about 0.533 s.
        for (double t : landed) EXPECT_NEAR(t, 0.5 + 1.0 / 60.0, 1.0 / 60.0);
    } else {
        EXPECT_GT(peak, 2.9);  // plays past the loop end to the end of the clip
        EXPECT_EQ(jumps, 0);
        EXPECT_FALSE(Player(*mm).isPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopTest, ::testing::Values(LoopCase{"looping", true}, LoopCase{"not_looping", false}),
                         [](const auto& _info) { return std::string(_info.param.name); });

TEST_F(MusicTest, NextChangeTime) {
    // The clip is silent because only its length and marks matter here. Its 20 s reach past the
    // last mark at 16 s, so the end of the clip differs from the end of the loop.
    WriteClip("Audio/Music/long.ogg", 20.0, 0.f);
    auto theme = std::make_shared<ozla::Theme>(MakeTheme("L", "long", {0.f, 4.f, 8.f, 12.f, 16.f}, 0, 1, 4).theme);
    theme->clip = engine::AudioClip::Load(m_assets.File("Audio/Music/long.ogg"));
    ASSERT_TRUE(theme->clip->loaded());
    auto* player = m_engine->CreateEntity("Player")->AddComponent<engine::AudioSource>();
    player->SetClip(theme->clip);

    struct Case {
        double now;
        bool loop;
        // Indices of the marks that may be chosen; without a value every mark may be.
        std::optional<std::vector<int>> candidates;
        float expected;
    };
    // On a loop the mark at the loop end is not a target: from 13 s the next mark is 16 s, but
    // playback wraps there, so the answer is 4 s. With candidates 0, 1 and 2 (0, 4 and 8 s) all
    // lie behind 9 s, which also gives 4 s.
    const Case cases[] = {
        {9, true, std::nullopt, 12.f},       // the next mark
        {13, true, std::nullopt, 4.f},       // past the last mark before the loop end: wrap first
        {13, false, std::nullopt, 16.f},     // not looping: marks up to the clip's end count
        {9, true, std::vector<int>{0, 1, 2}, 4.f},  // no candidate ahead on a loop: the loop-back mark
        {9, false, std::vector<int>{3}, 12.f},
        {17, false, std::nullopt, 20.f},     // nothing ahead: the clip's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.now << (c.loop ? " looping" : " once"));
        // A new source for each row, while the player is shared and merely moved to the row's
        // time.
        ozla::MusicSource source;
        source.m_Theme = theme;
        source.m_AudioSource = player;
        source.m_Loop = c.loop;
        player->SetTime(c.now);
        EXPECT_NEAR(MusicManager::GetNextTime(source, c.candidates), c.expected, 1e-3);
    }
}

TEST_F(MusicTest, UnloadableThemeCountsAsLoadedAndPlaysNothing) {
    // The file exists but cannot be decoded, which is a different failure from the missing file
    // listed next to it.
    WriteBytes("Audio/Music/broken.ogg", "OggS this is not a vorbis stream");
    engine::LogCapture log;
    MusicManager* mm = AddMusicManager({MakeTheme("A", "a", {0.f, 1.f, 2.f}, 0, 1, 2), MakeTheme("Missing", "missing", {0.f, 1.f}, 0, 0, 1),
                                        MakeTheme("Broken", "broken", {0.f, 1.f}, 0, 0, 1), MakeTheme("A", "b", {0.f, 1.f}, 0, 0, 1)});
    // Loading has to finish despite the failures, because queued events run only once m_Loaded is
    // set.
    ASSERT_TRUE(RunUntil([mm] { return mm->m_Loaded; }, 10));
    EXPECT_TRUE(log.Contains("'Missing' cannot be loaded"));
    EXPECT_TRUE(log.Contains("'Broken' cannot be loaded"));
    EXPECT_TRUE(log.Contains("'A' is listed twice"));
    // Of four entries two fail and one repeats a key, so one theme is left.
    EXPECT_EQ(mm->m_Themes.size(), 1u);
    EXPECT_TRUE(mm->m_ThemesList.empty());
    ASSERT_NE(mm->GetTheme("A"), nullptr);
    EXPECT_EQ(mm->GetTheme("A")->m_ClipPath, "a");  // the first entry of a repeated key wins

    m_engine->CreateEntity("Stage")->AddComponent<ozla::MusicManagerController>()->StartTheme("Missing");
    m_engine->RunFrames(2);
    // The play of an unknown theme is taken off the queue and logged, so it cannot block events
    // behind it.
    EXPECT_TRUE(mm->m_MusicEventsQueue.empty());
    EXPECT_FALSE(mm->isPlaying());
    EXPECT_TRUE(log.Contains("no theme named 'Missing'"));
}

}  // namespace
}  // namespace audio_test
