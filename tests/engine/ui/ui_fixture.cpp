#include "ui_fixture.hpp"

#include "engine/platform/screen.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_types.hpp"

namespace ui_test {

void UiFixture::SetUp() {
    engine::EngineConfig cfg;
    cfg.assetPath = ozla_test::AssetDir();
    cfg.dataPath = m_dir.File("data");
    cfg.lockstep = true;
    cfg.headless = true;
    m_engine = std::make_unique<engine::Engine>(cfg);
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    engine::Screen::SetSize(1920, 1080);
}

void UiFixture::TearDown() {
    m_engine.reset();
    engine::Screen::SetSize(1920, 1080);
}

engine::Entity* UiFixture::MakeCanvas(float _match, const std::string& _name) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    e->SetTag("Canvas");
    e->AddComponent<engine::RectTransform>();
    e->AddComponent<engine::Canvas>();
    auto* scaler = e->AddComponent<engine::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(_match);
    return e;
}

engine::Entity* UiFixture::MakeUi(const std::string& _name, engine::Entity* _parent, const Place& _p) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    if (_parent) e->transform().SetParent(&_parent->transform(), false);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin(_p.anchorMin);
    rt->SetAnchorMax(_p.anchorMax);
    rt->SetPivot(_p.pivot);
    rt->SetAnchoredPosition(_p.position);
    rt->SetSizeDelta(_p.size);
    return e;
}

engine::EventSystem* UiFixture::MakeEventSystem() {
    engine::Entity* e = m_engine->CreateEntity("EventSystem");
    e->SetTag("EventSystem");
    return e->AddComponent<engine::EventSystem>();
}

void UiFixture::Tap(glm::vec2 _pos, int _finger) {
    m_input->InjectTouch(_finger, engine::TouchAction::Down, _pos);
    Frame();
    m_input->InjectTouch(_finger, engine::TouchAction::Up, _pos);
    Frame();
}

void UiFixture::Key(engine::KeyCode _key) {
    m_input->InjectKey(_key, true);
    Frame();
    m_input->InjectKey(_key, false);
    Frame();
}

}  // namespace ui_test
