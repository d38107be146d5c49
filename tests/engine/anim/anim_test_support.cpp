/*
 * Gives the animation tests a recording hook and an engine to run it in. The hook appends each
 * state enter, update and exit it receives to one shared list, which tests read back by kind of
 * call. The fixture builds a new engine for each test, and its spawn methods put an animator on a
 * new entity there, with or without first caching a controller from JSON text. The list and the
 * asset cache outlive an engine, so both are emptied during set-up.
 */
#include "anim_test_support.hpp"

#include "engine/core/entity.hpp"

namespace anim_test {

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

void RecordHook::OnStateEnter(engine::Animator& _a, const engine::AnimatorStateInfo& _s) {
    Calls().push_back({m_Label, "enter", _s.name, _s.normalizedTime, _a.entity().name(), m_Updates});
    if (m_RemoveOnEnter) RemoveSelf();
    if (m_DeactivateOnEnter) _a.entity().SetActive(false);
}

void RecordHook::OnStateUpdate(engine::Animator& _a, const engine::AnimatorStateInfo& _s) {
    // Counted before the call is recorded, so a hook's first update is logged as 1.
    ++m_Updates;
    Calls().push_back({m_Label, "update", _s.name, _s.normalizedTime, _a.entity().name(), m_Updates});
}

void RecordHook::OnStateExit(engine::Animator& _a, const engine::AnimatorStateInfo& _s) {
    Calls().push_back({m_Label, "exit", _s.name, _s.normalizedTime, _a.entity().name(), m_Updates});
}

void AnimFixture::SetUp() {
    engine::RegisterAnimTypes();
    engine::AnimHookRegistry::Get()
        .Register<RecordHook>("RecordHook")
        .Field("m_Label", &RecordHook::m_Label)
        .Field("m_RemoveOnEnter", &RecordHook::m_RemoveOnEnter)
        .Field("m_DeactivateOnEnter", &RecordHook::m_DeactivateOnEnter);
    engine::AnimAssets::Clear();
    Calls().clear();
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
}

void AnimFixture::TearDown() {
    // The engine and its animators go before the cache that served their controllers.
    m_engine.reset();
    engine::AnimAssets::Clear();
}

engine::Animator* AnimFixture::Spawn(const std::string& _json, const std::string& _path, const std::string& _name) {
    EXPECT_NE(engine::AnimAssets::AddControllerFromText(_path, _json), nullptr) << "controller did not parse";
    return SpawnWithPath(_path, _name);
}

engine::Animator* AnimFixture::SpawnWithPath(const std::string& _path, const std::string& _name) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    auto* a = e->AddComponent<engine::Animator>();
    a->SetController({_path});
    return a;
}

std::vector<Call> AnimFixture::CallsOf(const std::string& _what) const {
    std::vector<Call> out;
    for (const auto& c : Calls())
        if (c.what == _what) out.push_back(c);
    return out;
}

}  // namespace anim_test
