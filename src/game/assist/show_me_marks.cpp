/*
 * Draws the gestures of a running solution and watches for the player stepping in. Start builds a
 * fixed pool of hidden sprites, Update turns this frame's touches and swipes into calls of Show,
 * and LateUpdate fades whatever Show has lit. The link between the last two is each mark's age:
 * Show sets it to zero, and LateUpdate leaves a mark alone once it reaches kMarkSeconds.
 */
#include "game/assist/show_me_marks.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/assist/show_me.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"

namespace ozla {

namespace {

enum Kind { kTap, kUp, kDown };
// Indexed by Kind, so both lists must keep the same order.
const char* const kSprites[] = {"sprites/ui.json#gesture_tap", "sprites/ui.json#gesture_swipe_up", "sprites/ui.json#gesture_swipe_down"};

}  // namespace

void ShowMeMarks::Start() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    for (Mark& m : m_marks) {
        engine::Entity* mark = e->CreateEntity("ShowMeMark", entity().scene());
        auto* sr = mark->AddComponent<engine::SpriteRenderer>();
        sr->SetSortingOrder(1000);
        // Alpha 0 hides the mark until Show resets its age and LateUpdate gives it a visible
        // colour.
        sr->SetColor({1.f, 1.f, 1.f, 0.f});
        m.entity = mark;
        m.renderer = sr;
    }
}

// The marks are entities of their own, not children of the heroine, so they have to be destroyed
// here.
void ShowMeMarks::OnDestroy() {
    for (Mark& m : m_marks)
        if (engine::Entity* e = m.entity.get()) engine::Destroy(e);
}

void ShowMeMarks::Show(int _kind, glm::vec2 _world) {
    Mark& m = m_marks[m_next];
    // The pool is used as a ring: after slot 5 comes (5 + 1) % 6 = 0, so a seventh mark in quick
    // succession takes over the oldest one.
    m_next = (m_next + 1) % m_marks.size();
    if (engine::SpriteRenderer* sr = m.renderer.get()) {
        sr->SetSprite(engine::SpriteRef::Parse(kSprites[_kind]));
        sr->transform().SetPosition(glm::vec3(_world, 0.f));
        m.age = 0.f;
        ++m_shown;
    }
}

void ShowMeMarks::Update() {
    // Any press of the player's ends the show: the stage restarts for her.
    if (ShowMe::PlayerPressed()) {
        ShowMe::TakeOver();
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began && camera) {
            const glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(touch.position, 0.f));
            // A touch on the swipe half is marked when it swipes, beside her.
            const OwnInputManager* input = OwnInputManager::sharedInstance;
            if (!input || input->OnTouch()) Show(kTap, glm::vec2(w));
        }
    if (const OwnInputManager* input = OwnInputManager::sharedInstance) {
        // Up and to the left of her: at (3, 1) the mark appears at (2.2, 1.6).
        const glm::vec2 at = glm::vec2(transform().position()) + glm::vec2(-0.8f, 0.6f);
        if (input->UpInteraction()) Show(kUp, at);
        if (input->DownInteraction()) Show(kDown, at);
    }
}

void ShowMeMarks::LateUpdate() {
    if (Player* p = entity().GetComponent<Player>())
        if (engine::SpriteRenderer* sr = p->m_PlayerPrivateProperties.m_SpriteRenderer.get()) {
            // Only alpha is replaced, so her tint survives; it is set again each frame, after
            // Update has run.
            engine::Color c = sr->color();
            c.a = kHeroineAlpha;
            sr->SetColor(c);
        }
    const float dt = engine::Time::unscaledDeltaTime();
    for (Mark& m : m_marks) {
        engine::SpriteRenderer* sr = m.renderer.get();
        if (!sr || m.age >= kMarkSeconds) continue;
        // Ageing comes before colouring, so the step that passes the limit still writes alpha 0.
        // With age 0.45 and a step of 0.1, 1 - 0.55 / 0.5 is negative and is clamped to 0; later
        // frames skip the mark.
        m.age += dt;
        sr->SetColor({1.f, 1.f, 1.f, std::clamp(1.f - m.age / kMarkSeconds, 0.f, 1.f)});
    }
}

}  // namespace ozla
