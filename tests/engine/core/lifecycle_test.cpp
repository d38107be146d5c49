/*
 * Drives an Engine frame by frame and compares the order of lifecycle callbacks with expected
 * lists. Recorder components log callbacks with their entity's name to one shared journal, and
 * Take hands over the entries and empties it, so a comparison covers just the calls since the
 * previous one. Hooks set on a Recorder make changes in the middle of a frame. Other tests check
 * references, delayed destruction, lookups, and a scene load in which an object destroys itself
 * while waking.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "support/temp_dir.hpp"
#include "test_types.hpp"

using namespace engine;
using core_test::Journal;
using core_test::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_test::RegisterTestTypes();
        // The journal outlives a single test, so entries left by an earlier one would otherwise
        // turn up in this test's first comparison.
        core_test::ClearJournal();
    }
    EngineConfig Config() { return EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true}; }
    // AddComponent wakes the component at once on an active entity, so "Awake" and "OnEnable" are
    // already in the journal when this returns. Tests that don't want them call Take before the
    // step they examine.
    Recorder* Make(Engine& _e, const std::string& _name) { return _e.CreateEntity(_name)->AddComponent<Recorder>(); }
    std::vector<std::string> Take() {
        // Must be a copy: a reference would be emptied by the clear on the next line.
        auto j = Journal();
        Journal().clear();
        return j;
    }
    // Belongs to the fixture while each Engine is local to a test body, so the engine is gone
    // before its data folder is.
    ozla_test::TempDir dir;
};

}  // namespace

TEST_F(LifecycleTest, FrameOrderForOneBehaviour) {
    Engine e(Config());
    Make(e, "A");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake A", "OnEnable A"}));
    // Start is held back until the first frame and comes before that frame's FixedUpdate; the
    // second frame shows that it isn't repeated.
    e.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start A", "FixedUpdate A", "Update A", "LateUpdate A"}));
    e.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"FixedUpdate A", "Update A", "LateUpdate A"}));
}

TEST_F(LifecycleTest, ChangesInTheMiddleOfAFrame) {
    Engine e(Config());
    Recorder* a = Make(e, "A");
    Recorder* c = Make(e, "C");
    Recorder* d = Make(e, "D");
    e.RunFrames(1);
    Take();

    // A's update creates B, destroys C and deactivates D, all during frame 2.
    a->onUpdate = [&](Recorder&) {
        Make(e, "B");
        e.Destroy(&c->entity());
        d->entity().SetActive(false);
        // Makes the hook run once. Left in place, the next frame would create another B and reach
        // through c, whose component has been destroyed by then.
        a->onUpdate = nullptr;
    };
    e.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "FixedUpdate A", "FixedUpdate C", "FixedUpdate D",  // fixed step
                          "Update A", "Awake B", "OnEnable B", "OnDisable D",  // made and switched off at once
                          "Update C",                                           // destruction waits for the phase to end
                          "OnDisable C", "OnDestroy C",                         // end of the update phase
                          "LateUpdate A"}));                                    // B has not started yet
    // B woke in the middle of the previous frame, so its Start falls at the beginning of this one,
    // ahead of every FixedUpdate. C is destroyed and D inactive, so neither appears.
    e.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start B", "FixedUpdate A", "FixedUpdate B", "Update A", "Update B", "LateUpdate A", "LateUpdate B"}));

    d->entity().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnEnable D"}));  // started before: no second Start
}

TEST_F(LifecycleTest, InactiveEntityWakesOnFirstActivationAndCascadesToChildren) {
    Engine e(Config());
    Entity* parent = e.CreateEntity("P");
    // Has to come before AddComponent: on an active entity the Recorder would wake immediately and
    // the journal would not be empty below.
    parent->SetActive(false);
    parent->AddComponent<Recorder>();
    Entity* child = e.CreateEntity("K");
    // Parenting comes before AddComponent for the same reason: K's own flag stays on, and only the
    // inactive parent keeps its Recorder asleep.
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    // The first activation wakes and enables the parent completely before the child's turn. The
    // later deactivation yields only OnDisable, again parent first.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake P", "OnEnable P", "Awake K", "OnEnable K"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable P", "OnDisable K"}));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartWaitsForEnable) {
    Engine e(Config());
    Entity* a = e.CreateEntity("A");
    Recorder* r = a->AddComponent<Recorder>();
    // Awake and OnEnable already ran inside AddComponent, so this adds OnDisable and leaves Start
    // pending. Two frames pass without it, and it runs in the first frame after the component is
    // enabled again.
    r->SetEnabled(false);
    e.RunFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake A", "OnEnable A", "OnDisable A"}));
    r->SetEnabled(true);
    e.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnEnable A", "Start A", "FixedUpdate A", "Update A", "LateUpdate A"}));
}

TEST_F(LifecycleTest, RefsReadNullOnceDestroyIsRequested) {
    Engine e(Config());
    Recorder* a = Make(e, "A");
    Entity* child = e.CreateEntity("child");
    child->transform().SetParent(&a->transform());
    Ref<Entity> entity(&a->entity());
    Ref<Recorder> comp(a);
    Ref<Entity> childRef(child);

    a->onUpdate = [&](Recorder&) {
        e.Destroy(&a->entity());
        // Requested, not yet carried out: refs already read null.
        EXPECT_FALSE(entity);
        EXPECT_FALSE(comp);
        // The child was not passed to Destroy itself; its reference reads null because the request
        // covers everything below the entity.
        EXPECT_FALSE(childRef);
    };
    e.RunFrames(1);
    EXPECT_EQ(entity.get(), nullptr);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_EQ(e.FindWithTag("Untagged"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
    Engine e(Config());
    Recorder* a = Make(e, "A");
    // Taken while the component still exists, since the entity has to be examined after a is
    // destroyed.
    Entity& ent = a->entity();
    Take();
    e.Destroy(a);  // outside a frame: at once
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable A", "OnDestroy A"}));
    EXPECT_EQ(ent.GetComponent<Recorder>(), nullptr);
    // A further frame shows that no callback for the removed component was left queued.
    e.RunFrames(1);
    EXPECT_TRUE(Take().empty());

    Recorder* b = Make(e, "B");
    Take();
    e.DestroyImmediate(&b->entity());
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable B", "OnDestroy B"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    Engine e(Config());
    Recorder* a = Make(e, "A");
    Ref<Entity> ref(&a->entity());
    e.Destroy(&a->entity(), 0.1f);
    e.RunFrames(5);  // 5/60 s < 0.1 s
    EXPECT_TRUE(ref);
    // Seven frames in total make 7/60 s, about 0.117 s. Stopping at six would land right on 0.1 s,
    // where rounding could decide the result.
    e.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupsByTagNameAndComponent) {
    Engine e(Config());
    Entity* a = e.CreateEntity("A");
    a->SetTag("Player");
    Entity* b = e.CreateEntity("B");
    b->SetTag("Player");
    Entity* hidden = e.CreateEntity("Hidden");
    hidden->SetTag("Player");
    hidden->SetActive(false);
    Entity* kid = e.CreateEntity("Kid");
    kid->transform().SetParent(&a->transform());
    kid->AddComponent<core_test::Linker>();

    // A and B both carry the tag and the one created first is returned. Hidden carries it too but
    // is inactive, which is why the list below has two entries and not three.
    EXPECT_EQ(e.FindWithTag("Player"), a);
    EXPECT_EQ(e.FindGameObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(e.Find("Kid"), kid);
    EXPECT_EQ(e.Find("A/Kid"), kid);
    EXPECT_EQ(e.Find("Hidden"), nullptr);
    EXPECT_NE(a->GetComponentInChildren<core_test::Linker>(), nullptr);
    EXPECT_NE(kid->GetComponentInParent<Transform>(), nullptr);
    EXPECT_EQ(kid->GetComponentInParent<Recorder>(), nullptr);

    // An inactive entity drops out of component lookups unless the caller passes true, both when
    // searching from the parent and across the whole engine.
    kid->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<core_test::Linker>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<core_test::Linker>(true), nullptr);
    EXPECT_EQ(e.FindObjectsOfType<core_test::Linker>().size(), 0u);
    EXPECT_EQ(e.FindObjectsOfType<core_test::Linker>(true).size(), 1u);
}

namespace {
// Lookups remember per class whether it is the asked type: many classes (past the memo's first size), a
// class reached through a base, and an interface that is not a component.
class Tagged {
public:
    virtual ~Tagged() = default;
};
// Each N gives a distinct class, which is a cheap way to get many component types for the lookups
// to tell apart.
template <int N>
class Numbered : public Behaviour {};
// The interface first, so the component part sits at an offset within the object.
class NumberedAndTagged : public Tagged, public Numbered<0> {};

template <int... N>
void AddNumbered(Entity& _e, std::integer_sequence<int, N...>) {
    (_e.AddComponent<Numbered<N + 1>>(), ...);
}
}  // namespace

TEST_F(LifecycleTest, ComponentLookupsAnswerByClassBaseAndInterfaceOverManyClasses) {
    Engine e(Config());
    Entity* many = e.CreateEntity("Many");
    AddNumbered(*many, std::make_integer_sequence<int, 40>{});
    Entity* tagged = e.CreateEntity("Tagged");
    auto* both = tagged->AddComponent<NumberedAndTagged>();
    Recorder* rec = tagged->AddComponent<Recorder>();
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
        SCOPED_TRACE(round);
        EXPECT_EQ(many->GetComponents<Behaviour>().size(), 40u);
        EXPECT_NE(many->GetComponent<Numbered<40>>(), nullptr);
        EXPECT_EQ(many->GetComponent<Numbered<0>>(), nullptr);
        EXPECT_EQ(ComponentCast<Tagged>(many->components().back().get()), nullptr);
        EXPECT_EQ(many->GetComponent<Transform>(), &many->transform());
        EXPECT_EQ(tagged->GetComponent<Numbered<0>>(), both);
        EXPECT_EQ(tagged->GetComponent<NumberedAndTagged>(), both);
        // The Tagged part and the component part have different addresses in the object, so the
        // cast must adjust the pointer. Returning the component's address unchanged would fail
        // this comparison.
        EXPECT_EQ(ComponentCast<Tagged>(tagged->components()[1].get()), static_cast<Tagged*>(both));
        EXPECT_EQ(tagged->GetComponent<Recorder>(), rec);
        EXPECT_EQ(tagged->GetComponents<Behaviour>(), (std::vector<Behaviour*>{both, rec}));
        EXPECT_EQ(e.FindObjectsOfType<Numbered<7>>().size(), 1u);
    }
}

namespace {
// A second manager removes itself as soon as it wakes, as the game's shared instances do.
class SelfRemover : public Behaviour {
public:
    // Shared by all instances and kept for the life of the process, so the test resets it before
    // loading.
    static inline int alive = 0;
    void Awake() override {
        // The old count is tested: the first instance sees 0 and stays, the second sees 1 and asks
        // to be destroyed. The count goes 1, 2, then back to 1 through OnDestroy.
        if (alive++ > 0) Engine::Current()->Destroy(&entity());
    }
    void OnDestroy() override { --alive; }
};
}  // namespace

TEST_F(LifecycleTest, DestroyInAwakeDuringALoadOutsideAFrameIsSafe) {
    // The scene text names components by string, so the type must be registered under that name
    // before the load.
    TypeRegistry::Get().AddComponent<SelfRemover>("SelfRemover");
    Engine e(Config());
    SelfRemover::alive = 0;
    // The second entity also has a Recorder and a child, so its destruction is requested while the
    // same load still has other objects to handle.
    e.scenes().LoadSceneFromText("S", R"({"entities": [
      {"id": 1, "name": "first", "components": [{"type": "SelfRemover"}]},
      {"id": 2, "name": "second", "components": [{"type": "SelfRemover"}, {"type": "Recorder"}]},
      {"id": 3, "name": "kid", "parent": 2, "components": [{"type": "Recorder"}]}]})");
    EXPECT_NE(e.Find("first"), nullptr);
    EXPECT_EQ(e.Find("second"), nullptr);  // gone once the load's wake-up ended
    EXPECT_EQ(SelfRemover::alive, 1);
    // Later frames must not run OnDestroy a second time, which would take the count below 1.
    e.RunFrames(2);
    EXPECT_EQ(SelfRemover::alive, 1);
}
