/*
 * Checks bodies and colliders declared in scene text, layer rules and gravity read from settings
 * JSON, and overlap and ray queries against placed boxes. The loading tests read values back and
 * then run frames to see their effect on the simulation. LogCapture collects what is logged
 * meanwhile, so the tests can also check that bad input is reported by name or position.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/physics/physics_types.hpp"
#include "physics_world.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using ozla_test::Kind;
using ozla_test::PhysicsWorld;

namespace {

TEST(PhysicsSettings, SceneDataDeclaresBodiesAndColliders) {
    // The scene names its components by type string, so the physics types have to be registered
    // before the text is loaded.
    RegisterPhysicsTypes();
    PhysicsWorld w;
    LogCapture log;
    w.engine.scenes().LoadSceneFromText("S", R"({"entities": [
      {"id": 1, "name": "ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider2D", "fields": {"m_Size": [20, 1]}}]},
      {"id": 2, "name": "crate", "position": [0, 3, 0],
       "components": [{"type": "Rigidbody2D", "fields": {"m_BodyType": "Dynamic", "m_GravityScale": 2, "m_Mass": 3,
                                                        "m_LinearDrag": 0.5, "m_Constraints": 4}},
                      {"type": "BoxCollider2D", "fields": {"m_Size": [1, 2], "m_Offset": [0, 1], "m_Friction": 0}}]},
      {"id": 3, "name": "zone", "position": [0, 1, 0],
       "components": [{"type": "BoxCollider2D", "fields": {"m_Size": [1, 1], "m_IsTrigger": true}}]}
    ]})");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Entity* crate = w.engine.Find("crate");
    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->gravityScale(), 2.f);
    EXPECT_EQ(rb->mass(), 3.f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->constraints(), kFreezeRotation);
    auto* box = crate->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), glm::vec2(1, 2));
    EXPECT_EQ(box->offset(), glm::vec2(0, 1));
    EXPECT_TRUE(w.engine.Find("zone")->GetComponent<BoxCollider2D>()->isTrigger());
    // The crate falls from y = 3. At rest its box covers 0 to 2 and so contains the zone's 0.5 to
    // 1.5, which the touch check at the end needs.
    w.engine.RunFrames(120);
    // The box's bottom is at the entity's origin, so it comes to rest on the ground's top at y = 0.
    EXPECT_NEAR(crate->transform().position().y, 0.f, 0.03f);
    EXPECT_TRUE(box->IsTouching(*w.engine.Find("zone")->GetComponent<BoxCollider2D>()));
}

TEST(PhysicsSettings, ShippedSettingsKeepThePlayersTriggersApart) {
    PhysicsWorld w;
    // Has to come before the name lookups, since the layer names are part of the settings.
    ASSERT_TRUE(w.physics->LoadSettingsFile(ozla_test::AssetDir() + "/settings/physics.json"));
    const int triggers = Layers::NameToLayer("PlayerTriggers");
    const int player = Layers::NameToLayer("Player");
    ASSERT_GE(triggers, 0);
    ASSERT_GE(player, 0);
    const CollisionMatrix& m = w.physics->collisionMatrix();
    EXPECT_FALSE(m.Meets(triggers, triggers));
    EXPECT_FALSE(m.Meets(triggers, player));
    EXPECT_TRUE(m.Meets(triggers, Layers::NameToLayer("Platform")));
    EXPECT_TRUE(m.Meets(player, Layers::NameToLayer("Trap")));
    EXPECT_NEAR(w.physics->gravity().y, -9.81f, 1e-6f);
    // Two trigger volumes of separate bodies on that layer never report each other.
    w.Box("a", {0, 0}, {1, 1}, Kind::BodyTrigger)->SetLayer(triggers);
    // Same place and size as the first box, so only the layer rule can keep the log empty.
    w.Box("b", {0, 0}, {1, 1}, Kind::BodyTrigger)->SetLayer(triggers);
    w.engine.RunFrames(3);
    EXPECT_TRUE(w.log.empty());
}

TEST(PhysicsSettings, BadSettingsAreReportedAndTheUsablePartApplied) {
    PhysicsWorld w;
    {
        // Captured in its own scope, so that messages from these failed loads cannot satisfy the
        // Contains checks on the second capture.
        LogCapture log;
        EXPECT_FALSE(w.physics->LoadSettingsText("{not json", "physics.json"));
        EXPECT_TRUE(log.Contains("physics.json"));
        EXPECT_FALSE(w.physics->LoadSettingsFile("/nonexistent/physics.json"));
        EXPECT_TRUE(log.Contains("/nonexistent/physics.json"));
    }
    LogCapture log;
    // Valid JSON with bad entries still returns true. 7 is no layer name, "Nope" is no listed
    // layer, "x" is no pair and 40 is out of range, and each is reported by its position. What
    // remains to apply is [2, 2], the "Solid" layer against itself.
    EXPECT_TRUE(w.physics->LoadSettingsText(R"({"gravity": "down", "layers": ["Default", 7, "Solid"],
        "ignore": [["Solid", "Nope"], [2, 2], "x", [40, 0]]})", "settings/physics.json"));
    EXPECT_TRUE(log.Contains("\"gravity\""));
    EXPECT_TRUE(log.Contains("layers[1]"));
    EXPECT_TRUE(log.Contains("ignore[0]"));
    EXPECT_TRUE(log.Contains("ignore[2]"));
    EXPECT_TRUE(log.Contains("ignore[3]"));
    EXPECT_FALSE(w.physics->collisionMatrix().Meets(2, 2));
    EXPECT_TRUE(w.physics->collisionMatrix().Meets(2, 0));
    EXPECT_NEAR(w.physics->gravity().y, -9.81f, 1e-6f);
    // A layer the matrix cannot name still simulates, as layer 0.
    w.Box("ground", {0, -0.5f}, {10, 1}, Kind::StaticSolid)->SetLayer(40);
    // The box starts exactly on the ground's top at y = 0, so staying at 0.5 shows that the two
    // still collide.
    Entity* box = w.Box("box", {0, 0.5f}, {1, 1}, Kind::Body);
    box->GetComponent<Rigidbody2D>()->SetGravityScale(1.f);
    w.engine.RunFrames(30);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(log.Contains("outside 0..31"));
}

TEST(PhysicsQueries, OverlapAndRaycastHonourTriggersAndLayers) {
    PhysicsWorld w;
    Entity* wall = w.Box("wall", {5, 0}, {1, 4}, Kind::StaticSolid);
    Entity* zone = w.Box("zone", {2, 0}, {1, 4}, Kind::StaticTrigger);
    Entity* far = w.Box("far", {9, 0}, {1, 4}, Kind::StaticSolid);
    far->SetLayer(6);
    auto* wallBox = wall->GetComponent<BoxCollider2D>();
    auto* zoneBox = zone->GetComponent<BoxCollider2D>();

    // The wall's near face is at 5 - 0.5 = 4.5, the expected distance. The zone's face at 1.5 is
    // nearer, but a ray passes through triggers unless asked to include them.
    RaycastHit2D hit = w.physics->Raycast({0, 0}, {1, 0}, 20.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wallBox);  // the trigger in front is skipped
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    EXPECT_EQ(w.physics->Raycast({0, 0}, {1, 0}, 20.f, PhysicsSystem::kAllLayers, true).collider, zoneBox);
    EXPECT_FALSE(w.physics->Raycast({0, 0}, {1, 0}, 4.f));  // too short
    // Starts behind the wall, with only the far box ahead. The mask holds one bit per layer, so 1u
    // << 6 finds it and 1u << 0 does not.
    EXPECT_EQ(w.physics->Raycast({6, 0}, {1, 0}, 20.f, 1u << 6).collider, far->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(w.physics->Raycast({6, 0}, {1, 0}, 20.f, 1u << 0));
    EXPECT_FALSE(w.physics->Raycast({0, 0}, {0, 0}, 20.f));

    // Covers x from 1.5 to 5.5. Unlike Raycast, OverlapBox includes triggers by default. Both
    // lists are sorted by pointer to keep the result order out of the comparison.
    std::vector<Collider2D*> all = w.physics->OverlapBox({3.5f, 0}, {4, 1});
    std::sort(all.begin(), all.end());
    std::vector<Collider2D*> both{wallBox, zoneBox};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(all, both);
    EXPECT_EQ(w.physics->OverlapBox({3.5f, 0}, {4, 1}, 0.f, PhysicsSystem::kAllLayers, false), std::vector<Collider2D*>{wallBox});
    EXPECT_TRUE(w.physics->OverlapBox({3.5f, 3}, {1, 0.5f}).empty());
    EXPECT_TRUE(w.physics->OverlapBox({3.5f, 1.8f}, {0.5f, 4}).empty());        // upright between the two
    // The angle is in degrees. Turned, the box spans x from 1.5 to 5.5 and y from 1.55 to 2.05,
    // just reaching below the tops at 2.
    EXPECT_EQ(w.physics->OverlapBox({3.5f, 1.8f}, {0.5f, 4}, 90.f).size(), 2u);  // turned flat across both
    EXPECT_EQ(w.physics->OverlapPoint({5.2f, 1.9f}), std::vector<Collider2D*>{wallBox});
    // Queries see a collider added this frame and stop seeing a disabled one.
    zoneBox->SetEnabled(false);
    // No frame runs in this test, so the queries have to pick up collider changes by themselves.
    EXPECT_EQ(w.physics->OverlapPoint({2, 0}).size(), 0u);
    EXPECT_EQ(w.physics->OverlapPoint({-3, 0}).size(), 0u);
    w.Box("late", {-3, 0}, {1, 1}, Kind::StaticSolid);
    EXPECT_EQ(w.physics->OverlapPoint({-3, 0}).size(), 1u);
}

}  // namespace
