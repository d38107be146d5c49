/*
 * Checks three ways of changing an element's opacity over time. FadeToBlack moves an image evenly
 * between 0 and 1 on real time and ignores requests while it is busy. ColorController eases a
 * sprite towards a target on game time, and a new request replaces the running one. The blinks
 * drive an image or a text with a cosine wave that is clamped when shown. Frames last 1/60 s in
 * lockstep, so the expected values follow from frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/effects/blink_image.hpp"
#include "game/effects/blink_text.hpp"
#include "game/effects/color_controller.hpp"
#include "game/effects/fade_to_black.hpp"
#include "game/game_types.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using namespace ozla;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Ordered comparisons with NaN are false, so a check such as length <= 0 would let it through on
// its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A headless lockstep engine (1/60 s frames); one frame is run so that the clocks have a step.
class FadesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        m_engine->RunFrames(1);
    }
    // The image is in place before the fade is added, and no frame runs here, so the caller's
    // StartFade acts on a fade that has only just been created.
    FadeToBlack* Fade(float _time, Color _color) {
        Entity* e = m_engine->CreateEntity("Black");
        e->AddComponent<Image>()->SetColor(_color);
        auto* fade = e->AddComponent<FadeToBlack>();
        fade->m_Time = _time;
        return fade;
    }
    // The colour channels all differ, so a tween that changed more than alpha would show in the
    // red and blue checks.
    ColorController* Sprite(float _alpha) {
        Entity* e = m_engine->CreateEntity("Sprite");
        e->AddComponent<SpriteRenderer>()->SetColor({0.2f, 0.4f, 0.6f, _alpha});
        return e->AddComponent<ColorController>();
    }
    // Reads through the fade's own image pointer, so the fade must already have found its image;
    // the tests call this after StartFade.
    static float AlphaOf(const FadeToBlack& _f) { return _f.m_Image.get()->alpha(); }
    static float AlphaOf(ColorController& _c) { return _c.spriteRenderer()->color().a; }

    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace

TEST_F(FadesTest, FadeRunsOnRealTimeKeepsTheColourAndLandsOnItsEndValue) {
    Time::SetTimeScale(0.f);  // paused: the fade still plays
    struct Case {
        bool out;
        float from, to;
    };
    for (const Case c : {Case{true, 1.f, 0.f}, Case{false, 0.f, 1.f}}) {
        FadeToBlack* fade = Fade(0.5f, {0.1f, 0.2f, 0.3f, 0.7f});
        fade->StartFade(c.out);
        // StartFade jumps to the start value within the call; the image's own 0.7 plays no part.
        EXPECT_FLOAT_EQ(AlphaOf(*fade), c.from) << c.out;
        EXPECT_TRUE(fade->IsFading());
        m_engine->RunFrames(15);
        // 15 frames are 0.25 s, half the length. The margin of 0.04 is a little more than one
        // frame's step of 1/30.
        EXPECT_NEAR(AlphaOf(*fade), 0.5f, 0.04f) << c.out;
        // Makes 32 frames in all, about 0.533 s, which passes the 0.5 s end.
        m_engine->RunFrames(17);
        EXPECT_FALSE(fade->IsFading());
        EXPECT_EQ(AlphaOf(*fade), c.to) << "exactly the end value, not a frame short of it";
        const Color now = fade->m_Image.get()->color();
        EXPECT_FLOAT_EQ(now.r, 0.1f);
        EXPECT_FLOAT_EQ(now.g, 0.2f);
        EXPECT_FLOAT_EQ(now.b, 0.3f);
    }
}

TEST_F(FadesTest, FadeRequestDuringAFadeIsDropped) {
    FadeToBlack* fade = Fade(0.5f, Color::Black());
    fade->StartFade(false);
    m_engine->RunFrames(10);
    const float midway = AlphaOf(*fade);
    // A fade out starts by setting alpha to 1, so the unchanged value shows that the request was
    // dropped.
    fade->StartFade(true);
    EXPECT_FLOAT_EQ(AlphaOf(*fade), midway);
    // 50 frames since the start, well past 0.5 s, so the first fade has reached its own end at 1.
    m_engine->RunFrames(40);
    EXPECT_EQ(AlphaOf(*fade), 1.f);
    // Once idle it takes requests again.
    fade->StartFade(true);
    m_engine->RunFrames(40);
    EXPECT_EQ(AlphaOf(*fade), 0.f);
}

TEST_F(FadesTest, FadeWithoutALengthIsACutToTheEndValue) {
    // None of these can serve as a length to divide by or to wait for, so the end value is set
    // within the call, and the frame after it must not disturb that value.
    for (const float length : {0.f, -1.f, kNaN, kInf})
        for (const bool out : {true, false}) {
            FadeToBlack* fade = Fade(length, Color::Black());
            fade->StartFade(out);
            EXPECT_EQ(AlphaOf(*fade), out ? 0.f : 1.f) << length;
            EXPECT_FALSE(fade->IsFading()) << length;
            m_engine->RunFrames(1);
            EXPECT_EQ(AlphaOf(*fade), out ? 0.f : 1.f) << length;
        }
}

TEST_F(FadesTest, AlphaTweenClosesTheRemainingGapAndLandsExactlyAtItsEnd) {
    ColorController* c = Sprite(1.f);
    c->ChangeAlpha(0.f, 1.f);
    EXPECT_FLOAT_EQ(AlphaOf(*c), 1.f);
    m_engine->RunFrames(15);
    // Each frame closes a share of the gap equal to the part of the length already elapsed, so
    // what remains is the product of 1 − k/60. For k from 1 to 15 that comes to about 0.111.
    EXPECT_NEAR(AlphaOf(*c), 0.111f, 0.002f);  // a straight line would stand at 0.75
    m_engine->RunFrames(15);
    // Almost nothing of the gap is left at half time, yet the tween counts as running until its
    // length is over.
    EXPECT_LT(AlphaOf(*c), 0.001f);
    EXPECT_GT(AlphaOf(*c), 0.f);
    EXPECT_TRUE(c->IsChangingAlpha());
    // Makes 61 frames in all, one more than the 60 that fill the 1 s length.
    m_engine->RunFrames(31);
    EXPECT_EQ(AlphaOf(*c), 0.f);
    EXPECT_FALSE(c->IsChangingAlpha());
    const Color now = c->spriteRenderer()->color();
    EXPECT_FLOAT_EQ(now.r, 0.2f);
    EXPECT_FLOAT_EQ(now.b, 0.6f);
}

TEST_F(FadesTest, AlphaTweenWithoutALengthSetsTheTargetAtOnce) {
    for (const float length : {0.f, -0.5f, kNaN}) {
        ColorController* c = Sprite(0.f);
        // No frame runs before the checks, so the target must be written inside the call with no
        // tween left running.
        c->FadeIn(length);
        EXPECT_EQ(AlphaOf(*c), 1.f) << length;
        EXPECT_FALSE(c->IsChangingAlpha()) << length;
    }
}

TEST_F(FadesTest, AlphaTweenIsReplacedStoppedAndFollowsGameTime) {
    ColorController* c = Sprite(1.f);
    c->ChangeAlpha(0.f, 1.f);
    m_engine->RunFrames(10);
    c->ChangeAlpha(1.f, 0.5f);
    m_engine->RunFrames(90);  // the replaced tween would have pulled it back to 0 by now
    EXPECT_EQ(AlphaOf(*c), 1.f);

    c->ChangeAlpha(0.f, 1.f);
    m_engine->RunFrames(5);
    // Its end is on game time: paused, it does not finish.
    Time::SetTimeScale(0.f);
    // 120 frames would be twice the tween's length if game time were moving.
    m_engine->RunFrames(120);
    EXPECT_TRUE(c->IsChangingAlpha());
    Time::SetTimeScale(1.f);
    c->ChangeAlpha(1.f, 1.f);
    m_engine->RunFrames(5);
    // Stopping leaves alpha where it stands; it neither jumps to the target nor goes back.
    c->StopChangeAlphaCoroutine();
    const float stopped = AlphaOf(*c);
    EXPECT_GT(stopped, 0.f);
    m_engine->RunFrames(120);
    EXPECT_EQ(AlphaOf(*c), stopped);

    // The renderer is looked up again when it came after the controller.
    Entity* late = m_engine->CreateEntity("Late");
    auto* lc = late->AddComponent<ColorController>();
    late->AddComponent<SpriteRenderer>();
    lc->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(late->GetComponent<SpriteRenderer>()->color().a, 0.25f);
}

namespace {

// Pairs a blink component with the element it drives, so that one test body can serve both pairs.
template <class Blink, class Element>
struct BlinkKind {
    using blink = Blink;
    using element = Element;
};

template <class K>
class BlinkTest : public FadesTest {
protected:
    // A blink on an element of opacity `_opacity`, past its Start.
    typename K::blink* Make(float _opacity, float _velocity = 1.f) {
        Entity* e = this->m_engine->CreateEntity("Blinking");
        auto* element = e->template AddComponent<typename K::element>();
        // Start derives the wave's phase from this opacity on the first frame the caller runs; no
        // frame runs here.
        element->SetAlpha(_opacity);
        auto* blink = e->template AddComponent<typename K::blink>();
        blink->m_Velocity = _velocity;
        return blink;
    }
    // Gives the opacity on the element. The blink's m_Alpha is something else: the wave's angle in
    // radians.
    static float Shown(const typename K::blink& _b) { return _b.template GetComponent<typename K::element>()->alpha(); }
};

using BlinkKinds = ::testing::Types<BlinkKind<BlinkImage, Image>, BlinkKind<BlinkText, Text>>;
// Each typed test below runs once for the image pair and once for the text pair.
TYPED_TEST_SUITE(BlinkTest, BlinkKinds);

}  // namespace

TYPED_TEST(BlinkTest, WaveStartsFromTheElementsOpacityAndIsClampedWhenShown) {
    // Typed tests need this-> because their fixture is a dependent base class, whose members a
    // plain name does not find.
    auto* opaque = this->Make(1.f);
    auto* half = this->Make(0.5f);
    this->m_engine->RunFrames(1);
    // Start, then one frame of the wave.
    EXPECT_NEAR(opaque->m_Alpha, 1.f / 60.f, 1e-5f);
    // The starting angle is the arc cosine of the opacity: 0 for 1 and about 1.047 for 0.5. One
    // frame at speed 1 then adds 1/60.
    EXPECT_NEAR(half->m_Alpha, std::acos(0.5f) + 1.f / 60.f, 1e-5f);
    EXPECT_EQ(this->Shown(*opaque), 1.f);  // 0.75 + 1 shows fully opaque
    this->m_engine->RunFrames(89);         // 1.5 s
    // After 90 frames the angle is 1.5, and 0.75 + cos 1.5 is about 0.821, which lies in range and
    // is shown unclamped.
    EXPECT_NEAR(this->Shown(*opaque), 0.75f + std::cos(1.5f), 1e-3f);
    this->m_engine->RunFrames(78);  // 2.8 s: cos is below −0.75
    // 0.75 + cos 2.8 is about −0.19, so the clamp shows 0.
    EXPECT_EQ(this->Shown(*opaque), 0.f);

    Time::SetTimeScale(0.f);
    const float phase = opaque->m_Alpha;
    this->m_engine->RunFrames(30);
    // The angle advances by game time, so a pause holds it exactly.
    EXPECT_EQ(opaque->m_Alpha, phase);
    Time::SetTimeScale(1.f);
    // 4 s more bring the angle to 6.8, which wraps to about 0.517. The cosine is the same for
    // both, so the last check can use 6.8.
    this->m_engine->RunFrames(240);  // past 2π: the phase wraps round
    EXPECT_GE(opaque->m_Alpha, 0.f);
    EXPECT_LT(opaque->m_Alpha, 6.2831855f);
    EXPECT_NEAR(this->Shown(*opaque), std::clamp(0.75f + std::cos(6.8f), 0.f, 1.f), 1e-3f);
}

TYPED_TEST(BlinkTest, HugeSpeedsAndOpacitiesAboveOneStayDefined) {
    struct Case {
        float velocity, opacity;
    };
    // Each of the first four strains the arithmetic. A huge step cannot be wrapped by taking off
    // 2π once, an infinite one has no remainder by 2π, a negative one pushes the angle below 0,
    // and arc cosine is undefined at 1.5.
    for (const Case c : {Case{1e30f, 1.f}, Case{kInf, 1.f}, Case{-1e30f, 0.2f}, Case{1.f, 1.5f}, Case{-3.f, 0.f}}) {
        auto* blink = this->Make(c.opacity, c.velocity);
        this->m_engine->RunFrames(3);
        EXPECT_TRUE(std::isfinite(blink->m_Alpha)) << c.velocity << " " << c.opacity;
        EXPECT_GE(blink->m_Alpha, 0.f) << c.velocity;
        // 6.2831855 is 2π as a float: the angle stays from 0 up to but not including 2π, whatever
        // the sign of the speed.
        EXPECT_LT(blink->m_Alpha, 6.2831855f) << c.velocity;
        const float shown = this->Shown(*blink);
        // Written so that NaN fails, as both comparisons are false for it.
        EXPECT_TRUE(shown >= 0.f && shown <= 1.f) << c.velocity << " " << c.opacity << " shows " << shown;
    }
}

TEST_F(FadesTest, SceneDataSetsTheFieldsAndCallbackListsDriveTheOperations) {
    Scene* scene = m_engine->scenes().LoadSceneFromText("Fx", R"({"entities": [
      {"id": 1, "name": "Black", "components": [{"type": "Image", "fields": {"m_Color": [0, 0, 0, 1]}},
        {"type": "FadeToBlack", "fields": {"m_Time": 0.25}}]},
      {"id": 2, "name": "Sprite", "components": [{"type": "SpriteRenderer"}, {"type": "ColorController"}]},
      {"id": 3, "name": "Label", "components": [{"type": "Text"}, {"type": "BlinkText", "fields": {"m_Offset": 0.5, "m_Velocity": 2}}]},
      {"id": 4, "name": "Icon", "components": [{"type": "Image"}, {"type": "BlinkImage", "fields": {"m_Offset": 0.1, "m_Velocity": 0}}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* fade = m_engine->Find("Black")->GetComponent<FadeToBlack>();
    auto* colour = m_engine->Find("Sprite")->GetComponent<ColorController>();
    auto* text = m_engine->Find("Label")->GetComponent<BlinkText>();
    auto* icon = m_engine->Find("Icon")->GetComponent<BlinkImage>();
    ASSERT_TRUE(fade && colour && text && icon);
    EXPECT_FLOAT_EQ(fade->m_Time, 0.25f);
    EXPECT_FLOAT_EQ(text->m_Offset, 0.5f);
    EXPECT_FLOAT_EQ(text->m_Velocity, 2.f);

    // The method is called by its name with the argument passed along, and the true result shows
    // that the name was found.
    EXPECT_TRUE(InvokeOperation(*fade, "StartFade", true));
    EXPECT_TRUE(InvokeOperation(*colour, "SetAlpha", 0.5f));
    EXPECT_FLOAT_EQ(AlphaOf(*colour), 0.5f);
    EXPECT_TRUE(InvokeOperation(*colour, "FadeIn", 0.5f));
    // Passes the end of both: the fade's 0.25 s take 15 frames and the tween's 0.5 s take 30.
    m_engine->RunFrames(31);
    EXPECT_EQ(AlphaOf(*fade), 0.f);
    EXPECT_EQ(AlphaOf(*colour), 1.f);
    EXPECT_NEAR(icon->GetComponent<Image>()->alpha(), 1.f, 1e-6f);  // angle 0 held still: 0.1 + 1
    // Read back with no frame in between, since the running wave writes its own opacity again on
    // the next one.
    EXPECT_TRUE(InvokeOperation(*icon, "ChangeAlpha", 0.3f));
    EXPECT_FLOAT_EQ(icon->GetComponent<Image>()->alpha(), 0.3f);
}
