#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/state_hook.hpp"
#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"

namespace anim_test {

/// One hook call as a RecordHook saw it.
struct Call {
    std::string label;
    std::string what;  // "enter", "update", "exit"
    std::string state;
    float normalizedTime;
    std::string entity;
    int updatesSoFar;  // this hook instance's own count
};

/// Shared by every RecordHook of the running test.
std::vector<Call>& Calls();

/// Records its calls; can switch its entity off or remove itself on entry, as real hooks do.
struct RecordHook : engine::StateHook {
    std::string m_Label = "hook";
    bool m_RemoveOnEnter = false;
    bool m_DeactivateOnEnter = false;
    int m_Updates = 0;  // per instance: shows each animator has its own copy

    void OnStateEnter(engine::Animator& _a, const engine::AnimatorStateInfo& _s) override;
    void OnStateUpdate(engine::Animator& _a, const engine::AnimatorStateInfo& _s) override;
    void OnStateExit(engine::Animator& _a, const engine::AnimatorStateInfo& _s) override;
};

/// An engine in lockstep at 60 frames a second with the animation system, over an empty asset folder.
class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Caches `_json` as controller `_path` and answers an active entity with an Animator playing it.
    engine::Animator* Spawn(const std::string& _json, const std::string& _path = "animators/test.json", const std::string& _name = "actor");
    /// An animator on a new entity with the controller path only (nothing cached).
    engine::Animator* SpawnWithPath(const std::string& _path, const std::string& _name = "actor");
    /// Calls recorded for `_what` ("enter", "update", "exit"), in order.
    std::vector<Call> CallsOf(const std::string& _what) const;
    std::string StateOf(const engine::Animator& _a) const { return _a.GetCurrentStateInfo().name; }

    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace anim_test
