#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_table.hpp"
#include "game/shared/shared_types.hpp"
#include "support/temp_dir.hpp"

namespace loc_test {

/// Small tables in a temporary asset folder, a temporary data folder, and a headless engine over both.
/// Every language's table has group 0 = {greeting, dup, dup, farewell} and group 1 = {title}; each value carries
/// the file stem, so a test can tell which table is in use.
class LocalizationFixture : public ::testing::Test {
protected:
    ozla_test::TempDir m_assets;
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;

    void SetUp() override;
    void TearDown() override;

    /// The value the standard table of `_stem` holds for `_key` ("hello from localization_en").
    static std::string Value(const std::string& _stem, const std::string& _key);
    /// Writes the standard table of every language.
    void WriteAllTables();
    void WriteTableText(const std::string& _stem, const std::string& _text);
    /// Sets the progress store up as after a first start (`_firstRun`) or as a loaded save holding `_stored`.
    void PrepareStore(bool _firstRun, ozla::Language _stored = ozla::Language::en);
    /// The language in the save file on disk, or -1 without a readable one.
    int StoredLanguageOnDisk() const;
    /// A persistent entity carrying a new manager (it loads its table while being added).
    ozla::LocalizationManager* AddManager();
    /// A label entity with a UI text showing `_madeWith` and a LocalizationText bound as given.
    engine::Entity* AddLabel(int _group, int _item, const std::string& _key, bool _localizeOnStart = true,
                             const std::string& _madeWith = "made with");
    static std::string LabelText(const engine::Entity* _label);
    void Frames(int _count) { m_engine->RunFrames(_count); }
};

/// An observer that records its notifications.
class RecordingObserver : public ozla::Observer {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int count = 0;
    void OnNotify() override {
        ++count;
        if (journal) journal->push_back(name);
    }
};

}  // namespace loc_test
