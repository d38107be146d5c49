#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/support/shared_instance.hpp"
#include "support/temp_dir.hpp"

using namespace engine;

namespace {

template <bool RemoveEntity>
class Manager : public Behaviour {
public:
    static inline Manager* shared = nullptr;
    void Awake() override { ozla::ClaimSharedInstance(shared, *this, {.persist = true, .removeEntity = RemoveEntity}); }
    void OnDestroy() override { ozla::ReleaseSharedInstance(shared, *this); }
};

class Neighbour : public Behaviour {};

// Adds a first and a second manager (the second beside a neighbour when asked); answers whether the second's
// entity is still there after the frame, and checks that the first stays shared and the copy is gone.
template <bool RemoveEntity>
bool SecondEntityStays(bool _withNeighbour) {
    ozla_test::TempDir dir;
    Engine e(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true});
    auto* first = e.CreateEntity("first")->AddComponent<Manager<RemoveEntity>>();
    Entity* host = e.CreateEntity("second");
    if (_withNeighbour) host->AddComponent<Neighbour>();
    const Ref<Entity> hostRef(host);
    host->AddComponent<Manager<RemoveEntity>>();  // outside a frame its removal may already have happened
    e.RunFrames(1);
    EXPECT_EQ(Manager<RemoveEntity>::shared, first);
    const bool stays = static_cast<bool>(hostRef);
    if (stays) {
        EXPECT_EQ(hostRef->GetComponent<Manager<RemoveEntity>>(), nullptr);
    }
    Manager<RemoveEntity>::shared = nullptr;
    return stays;
}

}  // namespace

TEST(SharedInstance, SecondCopyRemovesItselfAsItsRuleSays) {
    EXPECT_FALSE(SecondEntityStays<true>(true)) << "a manager entity goes whole";
    EXPECT_FALSE(SecondEntityStays<false>(false)) << "alone on its entity, the entity goes";
    EXPECT_TRUE(SecondEntityStays<false>(true)) << "beside another behaviour, only the copy goes";
}

TEST(SharedInstance, ACopyTakesOverOnceTheSharedOneIsDestroyed) {
    ozla_test::TempDir dir;
    Engine e(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true});
    auto* first = e.CreateEntity("first")->AddComponent<Manager<true>>();
    Destroy(&first->entity());
    auto* next = e.CreateEntity("next")->AddComponent<Manager<true>>();
    EXPECT_EQ(Manager<true>::shared, next);
    e.RunFrames(1);
    EXPECT_EQ(Manager<true>::shared, next);
    Manager<true>::shared = nullptr;
}
