/*
 * Checks how JSON scene and template text becomes live entities and components, including
 * references, overrides, callback lists and faulty input. Text goes either straight to the
 * template library or scene loader, or through files in a temporary asset directory. The tests
 * then look the entities up and compare the fields of their Linker components. Numeric ids in the
 * text serve only to link entries to each other, and after loading the references are checked
 * against entity and component pointers.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template_library.hpp"
#include "engine/io/file_system.hpp"
#include "support/temp_dir.hpp"
#include "test_types.hpp"

using namespace engine;
using core_test::Linker;

namespace {

class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override { core_test::RegisterTestTypes(); }
    Engine MakeEngine() { return Engine(EngineConfig{.assetPath = assets.path(), .dataPath = data.path(), .lockstep = true, .headless = true}); }
    // Fixture members, so the directories outlive the engines, which are locals of the test
    // bodies.
    ozla_test::TempDir assets, data;
};

// A two-entity template whose root points at its child and at its own component.
const char* kPairTemplate = R"({"entities": [
  {"id": 1, "name": "root", "tag": "Platform", "position": [1, 2, 0],
   "components": [{"type": "Linker", "fields": {"m_Count": 3, "m_Target": {"entity": 2}, "m_Peer": {"component": [2, "Linker"]},
     "m_OnFire": [{"target": {"component": [2, "Linker"]}, "op": "Bump"}]}}]},
  {"id": 2, "name": "child", "parent": 1, "components": [{"type": "Linker", "fields": {"m_Label": "inner"}}]}
]})";

}  // namespace

TEST_F(SceneDataTest, TemplateCopiesRebindInternalReferences) {
    Engine e = MakeEngine();
    // Registers the text under a path without any file on disk. The same string must be used in
    // TemplateRef to find it.
    ASSERT_NE(e.templates().AddFromText("templates/pair.json", kPairTemplate), nullptr);
    // Two copies are made so that a reference leading to the prototype or to the other copy would
    // show up.
    Entity* a = e.Instantiate(TemplateRef{"templates/pair.json"});
    Entity* b = e.Instantiate(TemplateRef{"templates/pair.json"});
    ASSERT_TRUE(a && b);
    auto* la = a->GetComponent<Linker>();
    Entity* childA = &a->transform().GetChild(0).entity();
    EXPECT_EQ(la->m_Count, 3);
    EXPECT_EQ(a->tag(), "Platform");
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(la->m_Target.get(), childA);
    EXPECT_EQ(la->m_Peer.get(), childA->GetComponent<Linker>());
    EXPECT_EQ(childA->GetComponent<Linker>()->m_Label, "inner");
    EXPECT_NE(b->GetComponent<Linker>()->m_Target.get(), childA);

    // Fire runs the one m_OnFire entry, which calls Bump on the Linker of entity 2. The first
    // copy's child goes from 0 to 1 and the second copy's child stays at 0.
    la->Fire();
    EXPECT_EQ(childA->GetComponent<Linker>()->m_Received, 1);
    EXPECT_EQ(b->transform().GetChild(0).entity().GetComponent<Linker>()->m_Received, 0);

    // Copying a live copy rebinds into the new copy as well.
    Entity* c = e.Instantiate(*a, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    // The source already holds live references to childA, so copying has to redirect them to the
    // new child instead of carrying them over.
    EXPECT_EQ(c->GetComponent<Linker>()->m_Target.get(), &c->transform().GetChild(0).entity());
    EXPECT_EQ(c->transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(SceneDataTest, SceneInstancesOfTemplatesWithOverrides) {
    FileSystem::CreateDirectories(assets.File("templates"));
    // Here the template comes from a file under the asset path, since nothing registers it with
    // this engine by text.
    FileSystem::WriteFile(assets.File("templates/pair.json"), kPairTemplate);
    Engine e = MakeEngine();
    // An override without "target" applies to the root of the instance. "target": 2 is an id
    // inside the template, here the child, not an id of this scene. The watcher's reference to
    // entity 10 resolves to the root of the instance.
    Scene* s = e.scenes().LoadSceneFromText("S", R"({"entities": [
      {"id": 10, "template": "templates/pair.json", "name": "first", "position": [0, 0, 0],
       "overrides": [{"component": "Linker", "fields": {"m_Count": 9}}, {"target": 2, "component": "Linker", "fields": {"m_Label": "changed"}}]},
      {"id": 11, "name": "watcher", "components": [{"type": "Linker", "fields": {"m_Target": {"entity": 10}}}]}
    ]})");
    ASSERT_NE(s, nullptr);
    Entity* first = e.Find("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<Linker>()->m_Count, 9);
    EXPECT_EQ(first->transform().GetChild(0).entity().GetComponent<Linker>()->m_Label, "changed");
    EXPECT_EQ(e.Find("watcher")->GetComponent<Linker>()->m_Target.get(), first);
    EXPECT_EQ(e.templates().Get("templates/pair.json")->GetComponent<Linker>()->m_Count, 3);  // the prototype is untouched
}

TEST_F(SceneDataTest, CallbackListsCountPersistentEntriesAndCallListenersAfter) {
    Engine e = MakeEngine();
    // Entity 1 points at entities 2 and 3, which are listed after it, so loading must not depend
    // on the order of the list.
    e.scenes().LoadSceneFromText("S", R"({"entities": [
      {"id": 1, "name": "button", "components": [{"type": "Linker", "fields": {"m_OnFire": [
        {"target": {"component": [2, "Linker"]}, "op": "Add", "arg": 5},
        {"target": {"component": [2, "Linker"]}, "op": "SetText", "arg": "hi"},
        {"target": {"entity": 3}, "op": "SetActive", "arg": false}]}}]},
      {"id": 2, "name": "receiver", "components": [{"type": "Linker"}]},
      {"id": 3, "name": "panel"}
    ]})");
    auto* button = e.Find("button")->GetComponent<Linker>();
    auto* receiver = e.Find("receiver")->GetComponent<Linker>();
    EXPECT_EQ(button->m_OnFire.GetPersistentEventCount(), 3);
    std::vector<int> order;
    // Records m_Received at the moment of the call. A 5 shows that the "Add" entry had already
    // run, while a 0 would mean the listener came first.
    int token = button->m_OnFire.AddListener([&] { order.push_back(receiver->m_Received); });
    EXPECT_EQ(button->m_OnFire.GetPersistentEventCount(), 3);  // listeners are not persistent entries

    button->Fire();
    EXPECT_EQ(receiver->m_Received, 5);
    EXPECT_EQ(receiver->m_LastText, "hi");
    // The third entry has only deactivated the panel, not destroyed it. Find does not return
    // inactive entities.
    EXPECT_EQ(e.Find("panel"), nullptr);
    EXPECT_EQ(order, (std::vector<int>{5}));  // run-time listeners come after the scene-data entries

    // The listener reads the receiver through a plain pointer, so it is removed before the
    // receiver is destroyed and the list fires again.
    button->m_OnFire.RemoveListener(token);
    e.Destroy(&receiver->entity());
    button->Fire();  // a dead target is skipped
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(SceneDataTest, BroadcastReachesOnlyActiveEnabledBehaviours) {
    Engine e = MakeEngine();
    auto* on = e.CreateEntity("on")->AddComponent<Linker>();
    auto* off = e.CreateEntity("off")->AddComponent<Linker>();
    auto* disabled = e.CreateEntity("disabled")->AddComponent<Linker>();
    auto* child = e.CreateEntity("child")->AddComponent<Linker>();
    // The child's own active flag stays set, so it is left out of the broadcast only because its
    // parent is inactive.
    child->transform().SetParent(&off->transform());
    off->entity().SetActive(false);
    disabled->SetEnabled(false);

    // Bump adds 1 and Add adds 4, which makes the 5 expected on the active entity. The two
    // broadcasts after them must change nothing.
    e.Broadcast("Bump");
    e.Broadcast("Add", Value{4});
    e.Broadcast("Add");      // wrong argument count: missed, not fatal
    e.Broadcast("Nothing");  // nobody has it
    EXPECT_EQ(on->m_Received, 5);
    EXPECT_EQ(off->m_Received, 0);
    EXPECT_EQ(child->m_Received, 0);
    EXPECT_EQ(disabled->m_Received, 0);
}

struct BadSceneCase {
    const char* name;
    const char* json;
    const char* expectedInLog;
    int expectedEntities;  // what still loads
};

class BadSceneData : public SceneDataTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneData, LoadsWhatItCanAndNamesThePlace) {
    const BadSceneCase& c = GetParam();
    Engine e = MakeEngine();
    // Has to exist before the load, because the messages are written while loading.
    LogCapture log;
    // The last argument is the name the messages use for the source, as the text itself carries no
    // path.
    Scene* s = e.scenes().LoadSceneFromText("Broken", c.json, LoadSceneMode::Additive, "scenes/broken.scene.json");
    // LoadSceneFromText returns a scene even for text that is not JSON, unlike LoadScene, which
    // reports failure for a damaged file.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.Contains("scenes/broken.scene.json")) << c.name;
    // The check for an empty log keeps front() from being called on an empty list when nothing was
    // captured.
    EXPECT_TRUE(log.Contains(c.expectedInLog)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().front().second);
    int count = 0;
    e.ForEachEntity([&](Entity&) { ++count; });
    EXPECT_EQ(count, c.expectedEntities) << c.name;
}

// A fault costs only the part it sits in. Text without a usable entity list gives 0 entities, a
// bad component, field, reference or callback still leaves its entity, and a dangling parent
// leaves both. An entity whose template is missing is counted too.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneData,
    ::testing::Values(
        BadSceneCase{"bad_json", R"({"entities": [)", "not valid JSON", 0},
        BadSceneCase{"not_an_object", R"([1, 2])", "\"entities\"", 0},
        BadSceneCase{"unknown_type", R"({"entities": [{"id": 1, "name": "a", "components": [{"type": "Nope"}, {"type": "Linker"}]}]})",
                     "entity 'a', component 'Nope': unknown component type", 1},
        BadSceneCase{"unknown_field", R"({"entities": [{"id": 1, "name": "a", "components": [{"type": "Linker", "fields": {"m_Nope": 1}}]}]})",
                     "component 'Linker', field 'm_Nope': unknown field", 1},
        BadSceneCase{"wrong_type", R"({"entities": [{"id": 1, "name": "a", "components": [{"type": "Linker", "fields": {"m_Count": "three"}}]}]})",
                     "field 'm_Count': wrong value type", 1},
        BadSceneCase{"dangling_ref", R"({"entities": [{"id": 1, "name": "a", "components": [{"type": "Linker", "fields": {"m_Target": {"entity": 99}}}]}]})",
                     "dangling reference to entity 99", 1},
        BadSceneCase{"dangling_parent", R"({"entities": [{"id": 1, "name": "a", "parent": 5}, {"id": 2, "name": "b"}]})", "dangling parent 5", 2},
        BadSceneCase{"missing_template", R"({"entities": [{"id": 1, "template": "templates/none.json", "name": "t"}]})", "cannot be loaded", 1},
        BadSceneCase{"bad_callback", R"({"entities": [{"id": 1, "name": "a", "components": [{"type": "Linker", "fields": {"m_OnFire": [{"op": "Bump"}]}}]}]})",
                     "needs \"target\"", 1}),
    [](const auto& _i) { return std::string(_i.param.name); });

TEST_F(SceneDataTest, FieldValuesOfEveryKindRead) {
    Engine e = MakeEngine();
    e.scenes().LoadSceneFromText("S", R"({"entities": [
      {"id": 1, "name": "a", "active": false, "layer": 3, "rotation": 90, "scale": 2,
       "components": [{"type": "Linker", "enabled": false, "fields": {"m_Count": 7, "m_Speed": 2.5, "m_Flag": true, "m_Label": "x", "m_Numbers": [1, 2, 3]}}]}
    ]})");
    Entity* a = nullptr;
    // Find would miss this entity because it is loaded inactive, so it is fetched by visiting the
    // only entity there is.
    e.ForEachEntity([&](Entity& _e) { a = &_e; });
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->layer(), 3);
    // A single rotation number is read as degrees about z. The tolerance absorbs rounding in the
    // conversion from the stored rotation to angles.
    EXPECT_NEAR(a->transform().localEulerAngles().z, 90.f, 1e-3);
    // A single scale number fills all three axes.
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2.f));
    auto* l = a->GetComponent<Linker>();
    EXPECT_FALSE(l->enabled());
    EXPECT_EQ(l->m_Count, 7);
    EXPECT_FLOAT_EQ(l->m_Speed, 2.5f);
    EXPECT_TRUE(l->m_Flag);
    EXPECT_EQ(l->m_Label, "x");
    EXPECT_EQ(l->m_Numbers, (std::vector<int>{1, 2, 3}));
}
