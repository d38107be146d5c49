/*
 * Checks the tables that ship with the game rather than the small ones made for other tests.
 * SetUpTestSuite loads the six files once into a shared map, and the tests compare them with
 * English, with the key scheme the game code uses and with the glyphs of the game font. A change
 * to the number of worlds, stages or photos needs the matching change in the lists at the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>

#include "engine/io/file_system.hpp"
#include "game/localization/localization_keys.hpp"
#include "game/localization/localization_table.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::Localization;
namespace G = ozla::LocalizationGroup;

const char* const kStems[] = {"localization_ca", "localization_en", "localization_es", "localization_fr", "localization_de", "localization_it"};

// The catalogue's shape: stages per world, and whether the world's stages carry memory sentences.
struct WorldShape {
    int stages;
    bool sentences;
};
// The row number is the world number used in the keys, from 0 to 16, so a new row in the middle
// would renumber all that follow.
const WorldShape kWorlds[] = {
    {5, true}, {4, true}, {2, true}, {5, true}, {2, true}, {6, true},  {6, true},  {3, true},  {7, true},
    {7, true}, {2, true}, {7, true}, {2, true}, {8, true}, {30, false}, {30, false}, {30, false},
};
const char* const kPhotos[] = {"house", "kite", "snow", "oak", "lantern", "together"};

class ShippedTables : public ::testing::Test {
protected:
    // The map is created on first use inside the function and shared by the tests of this suite,
    // so the files are read only once.
    static std::map<std::string, Localization>& Tables() {
        static std::map<std::string, Localization> tables;
        return tables;
    }
    static void SetUpTestSuite() {
        for (const char* stem : kStems) {
            const std::string path = ozla_test::AssetDir() + "/localization/" + stem + ".json";
            auto text = engine::FileSystem::ReadFile(path);
            Localization table;
            std::string why;
            std::vector<std::string> warnings;
            // A table is kept only if it parsed without a warning. A malformed entry would be
            // replaced by a blank, and although the game could live with that, a shipped file must
            // not contain one.
            if (text && ozla::ParseLocalization(*text, table, &why, &warnings) && warnings.empty()) Tables()[stem] = std::move(table);
            else ADD_FAILURE() << path << ": " << (text ? why : "missing") << (warnings.empty() ? "" : " / " + warnings.front());
        }
    }
    // Asking for a stem that failed to load adds an empty table under it, so later size and key
    // checks fail instead of reading something that isn't there.
    static const Localization& Table(const std::string& _stem) { return Tables()[_stem]; }
    static bool Has(const Localization& _t, int _group, const std::string& _key) {
        // GroupAt may give null for a group that isn't there, and such a group simply has no keys.
        const auto* g = _t.GroupAt(_group);
        return g && g->FindKey(_key);
    }
};

TEST_F(ShippedTables, EveryLanguageHasTheSameGroupsItemsAndKeysInTheSameOrder) {
    const Localization& en = Table("localization_en");
    // English is the yardstick for the other tables, so its own group count is compared with the
    // code's constant first.
    ASSERT_EQ(static_cast<int>(en.data.size()), G::Count);
    for (const char* stem : kStems) {
        SCOPED_TRACE(stem);
        const Localization& t = Table(stem);
        // The sizes must match before the loops, since they index each table with the positions of
        // the English one.
        ASSERT_EQ(t.data.size(), en.data.size());
        for (std::size_t g = 0; g < en.data.size(); ++g) {
            EXPECT_EQ(t.data[g].name, en.data[g].name) << "group " << g;
            ASSERT_EQ(t.data[g].items.size(), en.data[g].items.size()) << "group " << g;
            // A new set for each group: a key may occur again in another group, but within one
            // group a second copy could never be found by key.
            std::set<std::string> seen;
            for (std::size_t i = 0; i < en.data[g].items.size(); ++i) {
                const auto& item = t.data[g].items[i];
                EXPECT_EQ(item.key, en.data[g].items[i].key) << "group " << g << " item " << i;
                EXPECT_TRUE(seen.insert(item.key).second) << "duplicate key " << item.key;
                EXPECT_FALSE(item.value.empty()) << item.key;
                // Lookups use "$$" to mark a gap, so a real text containing it would look like a
                // missing one.
                EXPECT_EQ(item.value.find("$$"), std::string::npos) << item.key;
                EXPECT_EQ(item.value.find_first_of("\t\r"), std::string::npos) << item.key;
            }
        }
    }
}

TEST_F(ShippedTables, EveryKeyTheCatalogueSchemeAndTheCodeUseIsThere) {
    for (const char* stem : kStems) {
        SCOPED_TRACE(stem);
        const Localization& t = Table(stem);
        std::size_t titles = 0, sentences = 0;
        for (int w = 0; w < static_cast<int>(std::size(kWorlds)); ++w) {
            EXPECT_TRUE(Has(t, G::Worlds, ozla::WorldNameKey(w))) << w;
            for (int s = 0; s < kWorlds[w].stages; ++s) {
                EXPECT_TRUE(Has(t, G::StageTitles, ozla::StageTitleKey(w, s))) << w << "_" << s;
                ++titles;
                // Sentence numbers start at 1 and the search ends at the first gap: with sentences
                // 1 and 2 present, n stops at 3 and the count is 2.
                int n = 1;
                while (Has(t, G::Sentences, ozla::SentenceKey(w, s, n))) ++n;
                const int count = n - 1;
                sentences += static_cast<std::size_t>(count);
                if (kWorlds[w].sentences) EXPECT_TRUE(count >= 1 && count <= 3) << w << "_" << s << ": " << count;
                else EXPECT_EQ(count, 0) << w << "_" << s;
            }
        }
        // Nothing outside the scheme in those groups (a typo in a key would show as a marker in the game).
        EXPECT_EQ(t.data[G::Worlds].items.size(), std::size(kWorlds));
        EXPECT_EQ(t.data[G::StageTitles].items.size(), titles);
        EXPECT_EQ(t.data[G::Sentences].items.size(), sentences);

        for (const char* key : {"empezar_partida_button", "continuar_partida_button"}) EXPECT_TRUE(Has(t, G::MainMenu, key)) << key;
        for (const char* key : {"controles_StandAlone_Teclado_button", "controles_StandAlone_mando_button"})
            EXPECT_TRUE(Has(t, G::Controls, key)) << key;
        for (const char* photo : kPhotos)
            for (const char* part : {"name", "title", "body"}) EXPECT_TRUE(Has(t, G::Album, ozla::PhotoKey(photo, part))) << photo << part;
    }
}

// Every code point of a UTF-8 text; an ill-formed sequence gives U+FFFD (which then fails the glyph check).
std::vector<Uint32> CodePoints(const std::string& _s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < _s.size();) {
        const auto c = static_cast<unsigned char>(_s[i]);
        // The leading bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes follow as one character. A continuation byte in first place matches none of the
        // patterns and gives 0.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The second condition catches a sequence cut off by the end of the text, before the loop
        // below would read past it. Moving on by one byte lets decoding find its place again.
        if (len == 0 || i + static_cast<std::size_t>(len) > _s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask removes the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
        // "Á", bytes C3 81, that leaves 3, and adding the six bits of the second byte gives 3 * 64
        // + 1 = 0xC1.
        Uint32 cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(_s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

TEST_F(ShippedTables, TheGameFontHasAGlyphForEveryCharacter) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string fontPath = ozla_test::AssetDir() + "/fonts/DejaVuSans.ttf";
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 24);
    ASSERT_NE(font, nullptr) << fontPath << ": " << TTF_GetError();
    // Shared by all languages, so each character is looked up once and a missing one is reported
    // for the first text that uses it.
    std::set<Uint32> checked;
    for (const char* stem : kStems)
        for (const auto& group : Table(stem).data)
            for (const auto& item : group.items)
                for (Uint32 cp : CodePoints(item.value)) {
                    // A line break is layout and needs no glyph; insert returns false for a
                    // character already checked.
                    if (cp == '\n' || !checked.insert(cp).second) continue;
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << std::hex << cp << " in " << stem << " " << item.key;
                }
    EXPECT_GT(checked.size(), 60u);  // the tables really were read
    // The font has to be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
