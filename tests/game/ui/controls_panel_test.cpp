// The timed controls panel: its real-time fade, its end, and the mirror of its picture.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_types.hpp"
#include "game/ui/main_menu/controls_panel.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::ControlsPanel;

class ControlsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ozla::RegisterAllTypes();
        m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = m_data.path(), .lockstep = true, .headless = true});
    }
    void TearDown() override {
        m_engine.reset();
        engine::Time::SetTimeScale(1.f);
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    // A panel with a picture child; created inactive so that its fields are set before it wakes.
    ControlsPanel* MakePanel(float _timeToDissapear) {
        engine::Entity* root = m_engine->CreateEntity("Controls");
        root->SetActive(false);
        engine::Entity* picture = m_engine->CreateEntity("Picture");
        picture->transform().SetParent(&root->transform());
        picture->AddComponent<engine::RectTransform>();
        m_image = picture->AddComponent<engine::Image>();
        auto* panel = root->AddComponent<ControlsPanel>();
        panel->m_timeToDissapear = _timeToDissapear;
        panel->m_controlImage = picture->GetComponent<engine::RectTransform>();
        panel->m_OnEndEvent.AddListener([this] { ++m_ends; });
        m_root = root;
        return panel;
    }
    void Seconds(float _s) { m_engine->RunFrames(static_cast<int>(_s * 60.f + 0.5f)); }

    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Entity> m_root;
    int m_ends = 0;
};

// The game is paused while the panel is up in most places it appears; its fade runs on real time regardless.
TEST_F(ControlsPanelTest, StaysThenFadesOverASecondOfRealTimeAndGoes) {
    MakePanel(3.f);
    engine::Time::SetTimeScale(0.f);
    m_root->SetActive(true);
    Seconds(2.9f);
    ASSERT_TRUE(m_image);
    EXPECT_FLOAT_EQ(m_image->alpha(), 1.f);
    Seconds(0.6f);
    ASSERT_TRUE(m_image);
    EXPECT_NEAR(m_image->alpha(), 0.5f, 0.05f);
    EXPECT_EQ(m_ends, 0);
    Seconds(0.6f);
    EXPECT_FALSE(m_root) << "the panel destroys itself once faded";
    EXPECT_EQ(m_ends, 1);
}

TEST_F(ControlsPanelTest, WithoutATimeItStaysUntilItsSequenceEnds) {
    ControlsPanel* panel = MakePanel(0.f);
    m_root->SetActive(true);
    Seconds(10.f);
    ASSERT_TRUE(m_image);
    EXPECT_FLOAT_EQ(m_image->alpha(), 1.f);
    panel->EndSequence();
    m_engine->RunFrames(1);
    EXPECT_FALSE(m_root);
    EXPECT_EQ(m_ends, 1);
}

// Shown again and again, the picture keeps the mirror of the orientation of each showing.
TEST_F(ControlsPanelTest, PictureMirrorFollowsTheOrientationAtEveryShowing) {
    MakePanel(0.f);
    struct Step {
        engine::ScreenOrientation orientation;
        bool mirrored;
    };
    const Step steps[] = {{engine::ScreenOrientation::LandscapeLeft, true},
                          {engine::ScreenOrientation::LandscapeLeft, true},
                          {engine::ScreenOrientation::LandscapeRight, false},
                          {engine::ScreenOrientation::LandscapeRight, false},
                          {engine::ScreenOrientation::LandscapeLeft, true}};
    for (const Step& s : steps) {
        engine::Screen::SetOrientation(s.orientation);
        m_root->SetActive(true);
        EXPECT_EQ(m_image->entity().transform().localScale().x < 0.f, s.mirrored);
        m_root->SetActive(false);
    }
}

}  // namespace
