/*
 * Checks how a GameManager record is written as JSON and read back, without any file or store
 * involved. Write and Read handle plain text, while Encode and Decode wrap them with an optional
 * cipher step. Read is lenient about what an object contains, replacing bad members and listing
 * the changes in repairs, but strict about the text being one JSON object. Reading a written
 * record must give an equal record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/progress/save_document.hpp"

namespace {

using ozla::GameManager;
using ozla::SaveDocument;

// Builds a record whose values mostly differ from the defaults (control_type 2 instead of 3, music
// volume 0.35 instead of 1), so that a member lost in a round trip shows up as a difference.
GameManager RichRecord() {
    GameManager g;
    g.id_last_world = 1;
    g.id_last_stage = 2;
    g.total_feathers = 12;
    g.total_feathers_deruzebox = 7;
    g.return_map_unlock = true;
    g.history_complete = true;
    g.game_100x100_complete_has_showed = true;
    g.control_type = 2;
    g.language = 4;
    g.music_volume = 0.35f;
    g.sound_volume = 0.7f;
    // Ids must equal positions here, because Read renumbers by position; with other ids the record
    // would not come back equal and repairs would not stay empty.
    g.m_worlds = {ozla::World(0, 0), ozla::World(1, 1)};
    g.m_worlds[0].m_stages = {ozla::Stage(0, true, true, false), ozla::Stage(1, true, false, true)};
    g.m_worlds[1].m_stages = {ozla::Stage(0, true, false, false)};
    g.m_photos = {ozla::Photo(0, true, false), ozla::Photo(1, true, true)};
    return g;
}

TEST(SaveDocument, WritesMembersInRecordOrderAndReadsBackTheSameRecord) {
    const GameManager g = RichRecord();
    const std::string text = SaveDocument::Write(g);
    auto doc = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id_last_world", "id_last_stage", "total_feathers", "total_feathers_deruzebox", "return_map_unlock",
                                              "history_complete", "congrats_has_showed", "game_100x100_complete",
                                              "game_100x100_complete_has_showed", "control_type", "language", "music_volume", "sound_volume",
                                              "m_worlds", "m_photos"}));
    EXPECT_EQ(doc["m_worlds"][0].dump(), R"({"id":0,"world_type":0,"m_stages":[{"id":0,"unlock":true,"passed":true,"collectable":false},{"id":1,"unlock":true,"passed":false,"collectable":true}]})");
    EXPECT_EQ(doc["m_photos"][1].dump(), R"({"id":1,"unblock":true,"seen":true})");
    // Volumes print as people wrote them.
    EXPECT_NE(text.find("\"sound_volume\":0.7,"), std::string::npos) << text;
    // 0.35f has no exact binary form and would print as 0.3499999940395355 if simply widened to
    // double. The comma in the pattern makes sure the number ends after the expected digits.
    EXPECT_NE(text.find("\"music_volume\":0.35,"), std::string::npos) << text;

    std::vector<std::string> repairs;
    EXPECT_EQ(SaveDocument::Read(text, &repairs), g);
    // A complete, valid document must not report any repair, which gives the non-empty check on
    // damaged documents its meaning.
    EXPECT_TRUE(repairs.empty());
}

TEST(SaveDocument, MissingMembersKeepDefaultsAndTheRestOfTheProgress) {
    auto g = SaveDocument::Read(R"({"total_feathers": 9, "m_worlds": [{"id": 0, "world_type": 1, "m_stages": [{"id": 0, "passed": true}]}]})");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->total_feathers, 9);
    // Absent members take the record's own defaults, which are not all zero: 3 for the control
    // type and 0.7 for the sound volume.
    EXPECT_EQ(g->control_type, 3);
    EXPECT_FLOAT_EQ(g->music_volume, 1.0f);
    EXPECT_FLOAT_EQ(g->sound_volume, 0.7f);
    EXPECT_EQ(g->language, 0);
    ASSERT_EQ(g->m_worlds.size(), 1u);
    EXPECT_EQ(g->m_worlds[0].world_type, 1);
    // The stage names only id and passed, so unlock and collectable stay false.
    EXPECT_EQ(g->m_worlds[0].m_stages[0], ozla::Stage(0, false, true, false));
    EXPECT_TRUE(g->m_photos.empty());
}

TEST(SaveDocument, TamperedValuesAreClampedOrIgnored) {
    // Pairs a document with the check for its result. The lambdas capture nothing, so they convert
    // to plain function pointers.
    struct Case {
        const char* doc;
        void (*check)(const GameManager&);
    };
    // Integers out of range go back to a default, not to the nearest bound: control_type 99 gives
    // 3 and language 6 gives 0. Volumes are clamped instead, so 7.5 gives 1 and -2 gives 0. A
    // value of the wrong type counts as absent, and 5000000000, which does not fit a 32-bit int,
    // gives 0.
    const Case cases[] = {
        {R"({"control_type": 99})", [](const GameManager& _g) { EXPECT_EQ(_g.control_type, 3); }},
        {R"({"control_type": -1})", [](const GameManager& _g) { EXPECT_EQ(_g.control_type, 3); }},
        {R"({"control_type": 4})", [](const GameManager& _g) { EXPECT_EQ(_g.control_type, 4); }},
        {R"({"language": 6})", [](const GameManager& _g) { EXPECT_EQ(_g.language, 0); }},
        {R"({"language": -3})", [](const GameManager& _g) { EXPECT_EQ(_g.language, 0); }},
        {R"({"language": 5})", [](const GameManager& _g) { EXPECT_EQ(_g.language, 5); }},
        {R"({"language": "en"})", [](const GameManager& _g) { EXPECT_EQ(_g.language, 0); }},
        {R"({"music_volume": 7.5, "sound_volume": -2})", [](const GameManager& _g) { EXPECT_EQ(_g.music_volume, 1.f); EXPECT_EQ(_g.sound_volume, 0.f); }},
        {R"({"music_volume": 1e300})", [](const GameManager& _g) { EXPECT_EQ(_g.music_volume, 1.f); }},
        {R"({"music_volume": "loud"})", [](const GameManager& _g) { EXPECT_EQ(_g.music_volume, 1.f); }},
        {R"({"id_last_world": -4, "id_last_stage": -1})", [](const GameManager& _g) { EXPECT_EQ(_g.id_last_world, 0); EXPECT_EQ(_g.id_last_stage, 0); }},
        {R"({"id_last_world": 5000000000})", [](const GameManager& _g) { EXPECT_EQ(_g.id_last_world, 0); }},
        {R"({"total_feathers": -10})", [](const GameManager& _g) { EXPECT_EQ(_g.total_feathers, 0); }},
        {R"({"history_complete": 1})", [](const GameManager& _g) { EXPECT_FALSE(_g.history_complete); }},
        // Ids follow positions, so addressing by position stays right.
        {R"({"m_worlds": [{"id": 7, "world_type": 1, "m_stages": [{"id": 9, "unlock": true}, 5]}, "junk"]})",
         [](const GameManager& _g) {
             // Nothing is removed from these arrays, as that would shift later entries. World 7
             // becomes 0, stage 9 becomes 0, and the stray 5 and "junk" turn into a default stage
             // 1 and a default world 1.
             ASSERT_EQ(_g.m_worlds.size(), 2u);
             EXPECT_EQ(_g.m_worlds[0].id, 0);
             EXPECT_EQ(_g.m_worlds[0].m_stages.size(), 2u);
             EXPECT_EQ(_g.m_worlds[0].m_stages[0], ozla::Stage(0, true, false, false));
             EXPECT_EQ(_g.m_worlds[0].m_stages[1], ozla::Stage(1, false, false, false));
             EXPECT_EQ(_g.m_worlds[1].id, 1);
         }},
        // Photos land at the position of their id; repeats, negative and absurd ids are dropped.
        {R"({"m_photos": [{"id": 2, "unblock": true}, {"id": 0, "seen": true}, {"id": 2, "unblock": false}, {"id": -1}, {"id": 2147483647}]})",
         [](const GameManager& _g) {
             // Ids 2 and 0 make three entries, with a default photo filling the gap at 1. The
             // first entry for id 2 wins, so unblock stays true, and the huge id must not make the
             // list grow to match it.
             ASSERT_EQ(_g.m_photos.size(), 3u);
             EXPECT_EQ(_g.m_photos[0], ozla::Photo(0, false, true));
             EXPECT_EQ(_g.m_photos[1], ozla::Photo(1, false, false));
             EXPECT_EQ(_g.m_photos[2], ozla::Photo(2, true, false));
         }},
        {R"({"m_worlds": {"id": 0}, "m_photos": 3})", [](const GameManager& _g) { EXPECT_TRUE(_g.m_worlds.empty()); EXPECT_TRUE(_g.m_photos.empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> repairs;
        auto g = SaveDocument::Read(c.doc, &repairs);
        ASSERT_TRUE(g);
        // This holds even for legal values such as control_type 4, since these documents lack
        // other members and that has to be reported too.
        EXPECT_FALSE(repairs.empty());
        c.check(*g);
        // A repaired record is stable: written and read again it stays the same.
        EXPECT_EQ(SaveDocument::Read(SaveDocument::Write(*g)), *g);
    }
}

TEST(SaveDocument, RejectsTextThatIsNotAJsonObject) {
    // Unlike a damaged member, a damaged whole gives no record at all. Text after a complete
    // object is refused as well.
    for (const char* bad : {"", "[]", "3", "\"x\"", "{\"a\":", "null", "{} trailing"}) EXPECT_FALSE(SaveDocument::Read(bad)) << bad;
}

TEST(SaveDocument, EncodeDecodeRoundTripsThroughTheCipher) {
    const GameManager g = RichRecord();
    auto text = SaveDocument::Encode(g, true);
    ASSERT_TRUE(text);
    // Base64 has no braces, so finding one would mean that clear JSON had got through.
    EXPECT_EQ(text->find('{'), std::string::npos);
    EXPECT_EQ(SaveDocument::Decode(*text, true), g);
    EXPECT_EQ(SaveDocument::Decode(*SaveDocument::Encode(g, false), false), g);
    std::string why;
    // Decoding with the wrong mode must fail and give a reason, because cipher text is not JSON.
    EXPECT_FALSE(SaveDocument::Decode(*text, false, &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
