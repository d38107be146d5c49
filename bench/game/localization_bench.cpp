// Cost of a language switch with a full screen of bound labels, and of its parts (table parse, label refresh).
// Uses the shipped tables from the build's asset folder. Text rasterising happens at the next draw and is not
// part of these figures (the labels only take their new strings here).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_types.hpp"
#include "game/localization/localization_keys.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_table.hpp"
#include "game/localization/localization_text.hpp"
#include "game/localization/localization_types.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace {

std::string AssetFolder() { return engine::FileSystem::ExecutableDirectory() + "/assets"; }

// An engine over the build's assets and a scratch data folder, a loaded save, a manager and `_labels` labels bound
// to memory sentences and stage titles (the longest texts).
struct Screen {
    std::string data;
    std::unique_ptr<engine::Engine> engine;
    ozla::LocalizationManager* manager = nullptr;
    std::vector<engine::Text*> texts;

    explicit Screen(int _labels) {
        engine::Log::SetEcho(false);
        engine::RegisterUiTypes();
        ozla::RegisterLocalizationTypes();
        data = (std::filesystem::temp_directory_path() / ("ozla_loc_bench_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(data);
        engine::EngineConfig config;
        config.assetPath = AssetFolder();
        config.dataPath = data;
        config.lockstep = true;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        ozla::AutoSaveController& store = ozla::AutoSaveController::SharedInstance();
        store.SetDataFolder(data);
        store.RemoveActualInfo({});
        store.SetIsFirstTime(false);
        store.UpdateLanguageInfo(ozla::Language::en, true);
        store.LoadInfo({});
        manager = engine->CreateEntity("LocalizationManager")->AddComponent<ozla::LocalizationManager>();
        for (int i = 0; i < _labels; ++i) {
            engine::Entity* e = engine->CreateEntity("label");
            texts.push_back(e->AddComponent<engine::Text>());
            auto* loc = e->AddComponent<ozla::LocalizationText>();
            const bool sentence = i % 2 == 0;
            loc->m_group = sentence ? ozla::LocalizationGroup::Sentences : ozla::LocalizationGroup::StageTitles;
            loc->m_item = (i / 2) % 90;
            const ozla::Localization* table = manager->m_localization.get();
            loc->m_Key = table ? table->data[static_cast<std::size_t>(loc->m_group)].items[static_cast<std::size_t>(loc->m_item)].key : "";
        }
        engine->RunFrames(1);  // labels register and fill
    }
    ~Screen() {
        engine.reset();
        ozla::AutoSaveController::SharedInstance().SetDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void BM_SwitchLanguageWith200Labels(benchmark::State& _state) {
    Screen screen(200);
    if (!screen.manager->GetReady()) {
        _state.SkipWithError("the shipped tables are not in the build's asset folder");
        return;
    }
    int language = 0;
    for (auto _ : _state) {
        language = (language + 1) % ozla::kLanguageCount;
        screen.manager->LoadLocalizedTextFromOptions(static_cast<ozla::Language>(language));
        benchmark::DoNotOptimize(screen.texts.back()->text().data());
    }
    if (screen.texts.front()->text().rfind("$$", 0) == 0) _state.SkipWithError("labels show markers");
}
BENCHMARK(BM_SwitchLanguageWith200Labels)->Unit(benchmark::kMillisecond);

void BM_Refresh200LabelsOnly(benchmark::State& _state) {
    Screen screen(200);
    int language = 0;
    std::vector<std::unique_ptr<ozla::Localization>> tables;
    // Pre-parsed tables swapped in, so only the lookups and label updates are timed.
    for (const char* stem : {"localization_en", "localization_es"}) {
        auto t = std::make_unique<ozla::Localization>();
        ozla::ParseLocalization(engine::FileSystem::ReadFile(AssetFolder() + "/localization/" + stem + ".json").value_or(""), *t);
        tables.push_back(std::move(t));
    }
    for (auto _ : _state) {
        language ^= 1;
        screen.manager->m_localization.swap(tables[static_cast<std::size_t>(language)]);
        screen.manager->NotifyObservers();
        screen.manager->m_localization.swap(tables[static_cast<std::size_t>(language)]);
    }
}
BENCHMARK(BM_Refresh200LabelsOnly)->Unit(benchmark::kMicrosecond);

// The part of a switch that is the save file's rewrite (enciphered, written through a synced temporary file).
void BM_StoreLanguageChoice(benchmark::State& _state) {
    Screen screen(0);
    int language = 0;
    for (auto _ : _state) {
        language = (language + 1) % ozla::kLanguageCount;
        benchmark::DoNotOptimize(ozla::AutoSaveController::SharedInstance().UpdateLanguageInfo(static_cast<ozla::Language>(language), true));
    }
}
BENCHMARK(BM_StoreLanguageChoice)->Unit(benchmark::kMillisecond);

void BM_ParseShippedTable(benchmark::State& _state) {
    const std::string text = engine::FileSystem::ReadFile(AssetFolder() + "/localization/localization_fr.json").value_or("");
    for (auto _ : _state) {
        ozla::Localization table;
        benchmark::DoNotOptimize(ozla::ParseLocalization(text, table));
    }
    _state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * _state.iterations());
}
BENCHMARK(BM_ParseShippedTable)->Unit(benchmark::kMicrosecond);

}  // namespace

// The program's main() comes from another file of this folder (one per program).
