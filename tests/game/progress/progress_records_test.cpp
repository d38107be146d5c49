/*
 * Turns small JSON texts into the game's records through the engine's FieldCodec and checks the
 * members that come out. Each test registers the record types first, then hands Read a parsed
 * document, a default-built record and a ReadContext. The context gathers an error count, which
 * separates input that was accepted from input that was kept only in part.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "game/progress/player_stats.hpp"
#include "game/progress/progress_records.hpp"
#include "game/progress/world_info.hpp"

namespace {

TEST(ProgressRecords, CatalogueReadsFromSceneData) {
    ozla::RegisterProgressRecords();
    const auto j = nlohmann::json::parse(R"({
        "m_Name": "world_forest", "m_WorldType": "History", "m_BuildIndex": 4, "m_InitialScene": 5,
        "m_ScenesInfo": [
            {"m_Name": "stage_a", "m_DoubleJump": true, "m_Duck": true,
             "m_OzlaSentences": [{"m_Sentence": "s1", "m_Owner": "Buho"}, {"m_Sentence": "s2", "m_Owner": 2, "m_DissolveTime": 2.5}]},
            {"m_Name": "stage_b", "m_Climb": true}
        ]})");
    ozla::WorldInfo w;
    engine::ReadContext ctx;
    ASSERT_TRUE(engine::FieldCodec<ozla::WorldInfo>::Read(j, w, ctx));
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_EQ(w.name(), "world_forest");
    EXPECT_EQ(w.worldType(), ozla::WorldType::History);
    EXPECT_EQ(w.buildIndex(), 4);
    EXPECT_EQ(w.initialScene(), 5);
    ASSERT_EQ(w.totalScenes(), 2);
    const ozla::SceneInfo& a = w.ScenesInfo()[0];
    EXPECT_TRUE(a.m_DoubleJump);
    // stage_a has no m_Climb member, so false here is the value an absent flag leaves.
    EXPECT_FALSE(a.m_Climb);
    EXPECT_TRUE(a.m_Duck);
    ASSERT_EQ(a.m_OzlaSentences.size(), 2u);
    EXPECT_EQ(a.m_OzlaSentences[0].m_Owner, ozla::SentenceOwner::Buho);
    // The first sentence gives no m_DissolveTime and keeps 1.25, while the second one overrides it
    // with 2.5.
    EXPECT_FLOAT_EQ(a.m_OzlaSentences[0].m_DissolveTime, 1.25f);
    // An enum member may be written as a name or as a number: "Buho" above and 2 here both resolve
    // to enumerators.
    EXPECT_EQ(a.m_OzlaSentences[1].m_Owner, ozla::SentenceOwner::Viejo);
    EXPECT_FLOAT_EQ(a.m_OzlaSentences[1].m_DissolveTime, 2.5f);
    EXPECT_TRUE(w.ScenesInfo()[1].m_Climb);

    ozla::ColorsInfo colors;
    ASSERT_TRUE(engine::FieldCodec<ozla::ColorsInfo>::Read(
        nlohmann::json::parse(R"({"m_OzlaColor": [1, 0.5, 0, 1], "m_BuhoColor": "#00ff00", "m_ViejoColor": [0, 0, 1, 0.5]})"), colors, ctx));
    // Colours come as an array of four numbers or as a hex string; "#00ff00" carries no alpha and
    // must read as opaque, alpha 1.
    EXPECT_EQ(colors.m_OzlaColor, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(colors.m_BuhoColor, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(colors.m_ViejoColor.a, 0.5f);

    ozla::PlayerStats stats;
    ASSERT_TRUE(engine::FieldCodec<ozla::PlayerStats>::Read(nlohmann::json::parse(R"({"dias": 3, "copitos": 40, "consumido": true})"), stats, ctx));
    EXPECT_EQ(stats, (ozla::PlayerStats{3, 40, "", true}));
    // The same context served all three reads, so zero also shows that leaving out optional
    // members, such as the third field of the stats, is no error.
    EXPECT_EQ(ctx.errors, 0);
}

TEST(ProgressRecords, UnknownCatalogueFieldIsReportedAndTheRestKept) {
    ozla::RegisterProgressRecords();
    engine::LogCapture log;
    ozla::WorldInfo w;
    engine::ReadContext ctx;
    ctx.file = "catalogue.scene.json";
    engine::FieldCodec<ozla::WorldInfo>::Read(nlohmann::json::parse(R"({"m_Name": "w", "m_Nmae": "typo", "m_BuildIndex": "x"})"), w, ctx);
    EXPECT_EQ(w.name(), "w");
    // "x" is not a number, so the index stays 0, yet the valid name next to it is still taken.
    EXPECT_EQ(w.buildIndex(), 0);
    EXPECT_GE(ctx.errors, 1);
    EXPECT_TRUE(log.Contains("m_Nmae"));
}

}  // namespace
