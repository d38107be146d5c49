// Save-store costs with the shipped catalogue's shape: one whole-file write, and the start-up load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/crypto/pbkdf2.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/encryption_helper.hpp"
#include "game/progress/save_document.hpp"

namespace {

using ozla::WorldType;

// 17 worlds: tutorial and interludes of 1-5 stages, 50 story stages over eight story worlds, three extra worlds of 30.
std::vector<ozla::WorldInfo> FullCatalogue() {
    const std::pair<WorldType, int> shape[] = {
        {WorldType::Tutorial, 5}, {WorldType::History, 7},   {WorldType::Tutorial, 1},  {WorldType::History, 6},  {WorldType::Tutorial, 2},
        {WorldType::History, 6},  {WorldType::History, 6},   {WorldType::Tutorial, 3},  {WorldType::History, 6},  {WorldType::History, 6},
        {WorldType::Tutorial, 1}, {WorldType::History, 6},   {WorldType::Tutorial, 2},  {WorldType::History, 7},  {WorldType::DeruzeBox, 30},
        {WorldType::DeruzeBox, 30}, {WorldType::DeruzeBox, 30},
    };
    std::vector<ozla::WorldInfo> out;
    // Build indices run on without gaps: a world takes one for itself, then one per stage. World 0
    // has index 2 and stages 3 to 7, so world 1 gets 8 and its stages start at 9.
    int build = 2;
    for (const auto& [type, stages] : shape) {
        ozla::WorldInfo w;
        w.m_Name = "world_" + std::to_string(out.size());
        w.m_WorldType = type;
        w.m_BuildIndex = build++;
        w.m_InitialScene = build;
        w.m_ScenesInfo.resize(static_cast<std::size_t>(stages));
        build += stages;
        out.push_back(std::move(w));
    }
    return out;
}

// Owns a fresh temporary folder for one benchmark run. Declare it before the store that uses it,
// so that the store is destroyed first and the folder removed after it.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ozla-progress-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so tmpl holds the real name once
        // the call succeeds. On failure the path stays empty and the destructor removes nothing.
        path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing from the
        // destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// About half the game played: realistic record size and a mix of flags.
void PlayHalf(ozla::AutoSaveController& _store, const std::vector<ozla::WorldInfo>& _catalogue) {
    for (std::size_t w = 0; w < _catalogue.size(); ++w)
        for (int s = 0; s < _catalogue[w].totalScenes(); ++s) {
            // A chequered pattern: world 0 gets stages 0, 2 and 4, world 1 gets 1, 3 and 5. Of
            // these, only stages divisible by 3 also get the collectable, here stage 0 and stage
            // 3.
            if ((w + static_cast<std::size_t>(s)) % 2 != 0) continue;
            const int wi = static_cast<int>(w);
            _store.UpdateStageUnlockInfo(wi, s, true, false);
            _store.UpdateStagePassedInfo(wi, s, true, false);
            if (s % 3 == 0) _store.UpdateStageCollectableInfo(wi, s, true, false);
        }
    for (int p = 0; p < 6; ++p) _store.GetPhoto(p);
    _store.UpdatePhotoUnblock(0, true, false);
    _store.UpdateMusicVolumeInfo(0.8f, false);
}

void BM_SaveAutoSaveFile(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    BenchFolder dir;
    const auto catalogue = FullCatalogue();
    ozla::AutoSaveController store(dir.path);
    // Loading before the loop also gets the one-off key derivation out of the way, so the loop
    // times the write alone.
    store.LoadInfo(catalogue);
    PlayHalf(store, catalogue);
    for (auto _ : _state) {
        if (!store.SaveAutoSaveFile(true)) _state.SkipWithError("save failed");
    }
    _state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.GetJSONFilePath()));
}
// The whole function, set-up included, runs seven times, and only the statistics over those runs
// are printed.
BENCHMARK(BM_SaveAutoSaveFile)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same write without the file system: JSON, UTF-16, AES and Base64 only.
void BM_EncodeSaveRecord(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    BenchFolder dir;
    const auto catalogue = FullCatalogue();
    ozla::AutoSaveController store(dir.path);
    store.LoadInfo(catalogue);
    PlayHalf(store, catalogue);
    // The game state is filled before the loop and not touched by it, so encoding is the only work
    // timed.
    for (auto _ : _state) benchmark::DoNotOptimize(ozla::SaveDocument::Encode(store.gameManager(), true));
}
BENCHMARK(BM_EncodeSaveRecord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Start-up with an existing save: read, decipher, parse, bring up to the catalogue, write once.
void BM_LoadInfo(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    BenchFolder dir;
    const auto catalogue = FullCatalogue();
    {
        // The inner scope ends this store before timing starts, so the loop's stores take their
        // state from the file it saved.
        ozla::AutoSaveController first(dir.path);
        first.LoadInfo(catalogue);
        PlayHalf(first, catalogue);
        first.SaveAutoSaveFile(true);
    }
    for (auto _ : _state) {
        // A new store each time, since one that is already loaded would not stand for a start-up.
        // Its construction and destruction are therefore timed too.
        ozla::AutoSaveController store(dir.path);
        if (!store.LoadInfo(catalogue)) _state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadInfo)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Paid once per run before the first load or save (the key is then kept).
void BM_SaveKeyDerivation(benchmark::State& _state) {
    const ozla::SaveCipherSettings s;
    // Calls the derivation directly, so a kept key cannot shorten it. HMAC-SHA1 yields 20 bytes a
    // block, so 48 bytes take three blocks, each with the full iteration count.
    for (auto _ : _state) benchmark::DoNotOptimize(engine::Pbkdf2::HmacSha1(s.passPhrase, s.salt, ozla::EncryptionHelper::kIterations, 48));
}
BENCHMARK(BM_SaveKeyDerivation)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

