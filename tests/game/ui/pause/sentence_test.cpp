// The memory sentences of a stage's first try, on the shipped Stage_1_0 (the owl speaks first, then the old man).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/pause/memory_sentence_controller.hpp"
#include "game/ui/pause/pause_menu.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "game/ui/pause/sentence_dissolve.hpp"
#include "stage_gui_fixture.hpp"

namespace pause_test {
namespace {

using ozla::SentenceOwner;

const glm::vec2 kJumpHalf{1500.f, 540.f};

std::string Key(const engine::Text& _t) { return _t.GetComponent<ozla::LocalizationText>()->Key(); }
// Falls back to NAN when the material lacks the property. NAN fails each comparison made here, so
// a missing property cannot pass for a real mask value.
float Mask(engine::Text& _t) { return _t.material().GetFloat("_DissolveMaskOffset", NAN); }
// The owner's enum value is the index into m_ColorsList, and at() throws if the list is too short.
// Alpha is left out because the fades drive it.
void ExpectColour(const engine::Text& _t, SentenceOwner _owner) {
    const engine::Color want = ozla::Scenes::sharedInstance->m_ColorsList.at(static_cast<std::size_t>(_owner));
    EXPECT_FLOAT_EQ(_t.color().r, want.r);
    EXPECT_FLOAT_EQ(_t.color().g, want.g);
    EXPECT_FLOAT_EQ(_t.color().b, want.b);
}

TEST(Sentences, OnTheFirstTryTheyDissolveInOneAfterAnotherInTheirSpeakersColours) {
    StageGui g(1, 0, true);
    g.Seconds(3.f);
    engine::Text& text = g.SentenceText();
    ASSERT_TRUE(text.entity().activeInHierarchy());
    EXPECT_EQ(Key(text), "stage_1_0_sentence_1");
    ExpectColour(text, SentenceOwner::Buho);
    EXPECT_FLOAT_EQ(text.alpha(), 1.f);
    // Shown whole until 9.5 s (8 s on screen after its 0.5 s wait and 1 s fade).
    g.Seconds(6.f);
    // At 9 s the mask still rests at -980, the value at which the sentence is whole.
    EXPECT_FLOAT_EQ(Mask(text), -980.f);
    EXPECT_EQ(g.Gui().m_SentenceIndex, 0);
    g.Seconds(1.f);
    // At 10 s the dissolve that began at 9.5 s is under way. The index moves on when a dissolve
    // begins, not when the next sentence appears.
    EXPECT_EQ(g.Gui().m_SentenceIndex, 1);
    EXPECT_GT(Mask(text), -980.f);
    // The dissolve (1.25 s) ends, the next sentence waits 0.5 s and fades in over 1 s, in its own colour.
    g.Seconds(3.f);
    // It is now 13 s. The dissolve ended at 10.75 s and the wait and fade-in took until 12.25 s,
    // so the second sentence is fully in and its mask is back at rest.
    EXPECT_EQ(Key(text), "stage_1_0_sentence_2");
    ExpectColour(text, SentenceOwner::Viejo);
    EXPECT_FLOAT_EQ(text.alpha(), 1.f);
    EXPECT_FLOAT_EQ(Mask(text), -980.f);
}

TEST(Sentences, ATapAdvancesOneSentenceHoweverOftenItComesDuringOneDissolve) {
    StageGui g(1, 0, true);
    // A tap while the first sentence still fades in: its dissolve waits for the fade to end.
    g.Seconds(0.5f);
    g.Tap(kJumpHalf);
    // The tap counts at once, but the mask must not move before the fade-in ends at 1.5 s.
    EXPECT_EQ(g.Gui().m_SentenceIndex, 1);
    EXPECT_FLOAT_EQ(Mask(g.SentenceText()), -980.f);
    g.Tap(kJumpHalf);
    g.Tap(kJumpHalf);
    // Two more taps while that dissolve is pending leave the index at 1, so no sentence is
    // skipped.
    EXPECT_EQ(g.Gui().m_SentenceIndex, 1);
    // With the frames of the three taps this reaches about 1.8 s, past the end of the fade-in and
    // inside the 1.25 s dissolve.
    g.Seconds(1.2f);
    EXPECT_GT(Mask(g.SentenceText()), -980.f) << "the dissolve starts once the fade-in is over";
    g.Seconds(3.f);
    EXPECT_EQ(Key(g.SentenceText()), "stage_1_0_sentence_2");
}

TEST(Sentences, AfterADeathNoneShows) {
    StageGui g(1, 0, true);
    // A death counts and reloads the stage scene.
    ozla::AnalyticsManager::sharedInstance->SetDeads(1);
    ozla::Scenes::sharedInstance->ResetScene();
    g.Seconds(3.f);
    EXPECT_FALSE(g.SentenceText().entity().activeInHierarchy());
    // That makes 13 s, well past the 9.5 s at which a first sentence would dissolve; index 0 shows
    // that the sequence does not run on unseen.
    g.Seconds(10.f);
    EXPECT_EQ(g.Gui().m_SentenceIndex, 0);
    EXPECT_FALSE(g.SentenceText().entity().activeInHierarchy());
}

TEST(Sentences, EndEventsRunTheListOfTheStageThatIsLiveWhenTheyRun) {
    StageGui g(1, 0, true);
    int first = 0, second = 0;
    // Each PauseMenu gets its own counter, so the two totals tell whose list was run at the end.
    ozla::PauseMenu::sharedInstance->m_EndPhraseEvent.AddListener([&] { ++first; });
    // Another stage's PauseMenu takes over before the sentences end (the first one goes).
    engine::Entity* other = g.engine().CreateEntity("OtherStage");
    auto* replacement = other->AddComponent<ozla::PauseMenu>();
    replacement->m_EndPhraseEvent.AddListener([&] { ++second; });
    engine::Destroy(g.Find("Stage")->GetComponent<ozla::PauseMenu>());
    g.Frame();
    ASSERT_EQ(ozla::PauseMenu::sharedInstance, replacement);
    // Both sentences run their course (9.5 s, then 4.5 s more), and the panel fades out.
    g.Seconds(18.f);
    EXPECT_TRUE(g.Gui().m_Done);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(SentenceDissolve, AZeroLengthDissolveCutsToItsEndWithoutNaN) {
    StageGui g(1, 0, true);
    g.Seconds(3.f);
    ozla::SentenceDissolve& d = g.Dissolve();
    // At 3 s the fade-in has been over since 1.5 s, so no fade stands between the trigger and the
    // dissolve.
    ASSERT_TRUE(d.m_PanelVisible && d.m_SentenceVisible);
    int ends = 0;
    ASSERT_TRUE(d.TriggerEffect("", engine::Color::White(), 0.f, [&] { ++ends; }));
    g.Frame();
    const float mask = Mask(g.SentenceText());
    // Progress taken as elapsed time over a length of 0 would not be a finite number. One frame
    // must bring the final mask value, a single end call and a stopped effect.
    EXPECT_TRUE(std::isfinite(mask));
    EXPECT_FLOAT_EQ(mask, d.m_finalValue);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(d.m_start);
}

TEST(SentenceDissolve, ATriggerDuringADissolveIsRefusedButTakesOverItsEndAction) {
    StageGui g(1, 0, true);
    g.Seconds(3.f);
    ozla::SentenceDissolve& d = g.Dissolve();
    int a = 0, b = 0;
    ASSERT_TRUE(d.TriggerEffect("stage_1_0_sentence_2", engine::Color::White(), 1.f, [&] { ++a; }));
    // The refused call leaves the text and the running dissolve alone but replaces the end action,
    // so b is counted when the 1 s is over and a is not.
    EXPECT_FALSE(d.TriggerEffect("stage_1_1_sentence_1", engine::Color::White(), 1.f, [&] { ++b; }));
    EXPECT_EQ(d.m_NextFrase, "stage_1_0_sentence_2");
    g.Seconds(1.5f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(MemorySentence, FadesInFromOneToFourSecondsThenDissolvesToItsEnd) {
    StageGui g(1, 0, true);
    engine::Entity* e = g.engine().CreateEntity("FreeSentence");
    auto* text = e->AddComponent<engine::Text>();
    text->material().SetFloat("_DissolveMaskOffset", 0.f);
    auto* m = e->AddComponent<ozla::MemorySentenceController>();
    g.Frame();
    EXPECT_EQ(text->alpha(), 0.f);
    EXPECT_FLOAT_EQ(Mask(*text), m->m_initialValue);
    g.Seconds(2.5f);
    // 2.5 s is halfway between 1 s and 4 s: (2.5 - 1) / 3 = 0.5. The tolerance of 0.05 allows
    // about nine frames either way.
    EXPECT_NEAR(text->alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(m->m_isFinished);
    g.Seconds(2.f);  // 4.5 s: fully in, dissolving
    EXPECT_TRUE(m->m_isFinished);
    EXPECT_FLOAT_EQ(text->alpha(), 1.f);
    EXPECT_GT(Mask(*text), m->m_initialValue);
    EXPECT_LT(Mask(*text), m->m_finalValue);
    g.Seconds(3.f);
    EXPECT_FLOAT_EQ(Mask(*text), m->m_finalValue);
}

TEST(SpeakerColours, AnOwnerOutsideTheColourListIsWhite) {
    StageGui g(1, 0, true);
    auto& colours = ozla::Scenes::sharedInstance->m_ColorsList;
    ASSERT_EQ(colours.size(), 3u);
    const engine::Color buho = colours[1];
    // Cut to two colours, the list ends just before owner 2, which makes it the nearest index
    // outside. Owner 1 is the last one inside, and -1 and 7 lie beyond either end.
    colours.resize(2);
    const engine::Color white = engine::Color::White();
    struct Case {
        int owner;
        engine::Color want;
    };
    for (const Case& c : {Case{1, buho}, Case{2, white}, Case{-1, white}, Case{7, white}}) {
        SCOPED_TRACE("owner " + std::to_string(c.owner));
        const engine::Color got = ozla::PauseMenuGUIController::OwnerColor(static_cast<SentenceOwner>(c.owner));
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
    }
}

}  // namespace
}  // namespace pause_test
