// Start-up cost of the audio managers: instantiating the audio template and running frames until every theme and
// sound has loaded. Target: at most 300 ms wall time. Uses the generated clips of the build's asset folder when they
// are all there, else synthetic clips of the same lengths (themes: intro + loop + tail bars; sounds: 0.4 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template_ref.hpp"
#include "engine/io/file_system.hpp"
#include "game/audio/audio_types.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"

namespace {

namespace fs = std::filesystem;

// Tempo and loop length are only used to work out how long a synthetic theme must be; the file
// name alone serves for the presence check.
struct ThemeSpec {
    const char* file;
    int bpm, loopBars;
};
constexpr ThemeSpec kThemes[] = {{"other", 96, 8},     {"menu", 88, 8},   {"map", 100, 8},      {"hills", 112, 8},   {"mountains", 104, 8},
                                 {"forest", 92, 8},    {"caves", 84, 8},  {"credits", 90, 16},  {"congrats", 120, 8}};
const char* const kSounds[] = {"jump",      "doublejump", "walljump", "jumpdown",     "duck",      "LosingPower",   "OzlaDeath", "MagicBall",
                               "TakeFeather", "EndPanel", "Accept",   "Cancel", "PCMoveCursor", "ViewPhoto", "VolumeFeedback"};

// OZLA_ASSETS, when set, takes precedence over the assets folder beside the executable.
std::string BuildAssets() {
    if (const char* env = std::getenv("OZLA_ASSETS")) return env;
    return engine::FileSystem::ExecutableDirectory() + "/assets";
}

// All or nothing: a single missing theme or sound makes AssetFolder switch to the synthetic
// folder, so a run does not mix the two kinds of clip.
bool AllClipsPresent(const std::string& _assets) {
    for (const auto& t : kThemes)
        if (!fs::exists(_assets + "/Audio/Music/" + t.file + ".ogg")) return false;
    for (const char* s : kSounds)
        if (!fs::exists(_assets + "/Audio/Sounds/" + s + ".ogg")) return false;
    return true;
}

void WriteSynthetic(const std::string& _path, double _seconds) {
    const int rate = 44100;
    // Frames per channel, not floats: 0.4 s gives 17640 frames, and the buffer holds twice as many
    // values for stereo.
    const auto frames = static_cast<std::int64_t>(_seconds * rate);
    std::vector<float> pcm(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        pcm[2 * i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t));
        pcm[2 * i + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 330.0 * t));
    }
    engine::FileSystem::WriteFile(_path, engine::EncodeOggVorbis(pcm.data(), frames, 2, rate, 0.3f));
}

// The asset folder the benchmark loads from: the build's own, or a synthetic copy made once.
const std::string& AssetFolder() {
    // The lambda runs once per process, on the first call; later calls return the same folder
    // without checking or encoding again.
    static const std::string folder = [] {
        const std::string build = BuildAssets();
        if (AllClipsPresent(build)) return build;
        const std::string tmp = (fs::temp_directory_path() / "ozla_audio_load_bench").string();
        fs::create_directories(tmp + "/Audio/Music");
        fs::create_directories(tmp + "/Audio/Sounds");
        fs::create_directories(tmp + "/templates");
        // The template comes from the build even when the clips are synthetic, so the build folder
        // must hold it; without it copy_file throws. Overwriting picks up a changed template,
        // whereas clips left by an earlier run are kept and only missing ones are written.
        fs::copy_file(build + "/templates/audio_managers.json", tmp + "/templates/audio_managers.json",
                      fs::copy_options::overwrite_existing);
        // A bar of four beats lasts 240 / bpm seconds, and the 2 adds the bars outside the loop.
        // For "other" that is (8 + 2) * 240 / 96 = 25 s.
        for (const auto& t : kThemes)
            if (!fs::exists(tmp + "/Audio/Music/" + t.file + ".ogg"))
                WriteSynthetic(tmp + "/Audio/Music/" + t.file + ".ogg", (t.loopBars + 2) * 240.0 / t.bpm);
        for (const char* s : kSounds)
            if (!fs::exists(tmp + "/Audio/Sounds/" + std::string(s) + ".ogg")) WriteSynthetic(tmp + "/Audio/Sounds/" + std::string(s) + ".ogg", 0.4);
        return tmp;
    }();
    return folder;
}

void BM_LoadAllThemesAndSounds(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    ozla::RegisterAllTypes();
    ozla::RegisterGameAudioTypes();
    // Resolved before the timed loop, because the first call may have to synthesize and encode two
    // dozen clips.
    const std::string assets = AssetFolder();
    const std::string data = (fs::temp_directory_path() / "ozla_audio_load_bench_data").string();
    fs::create_directories(data);
    // The label tells which clips were loaded, since results from the two sets are not directly
    // comparable.
    _state.SetLabel(assets == BuildAssets() ? "generated clips" : "synthetic clips");
    int frames = 0;
    for (auto _ : _state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // The engine lives in an inner scope that closes before the clock is read, so the
            // measured time covers its construction and destruction as well as the loading.
            engine::Engine e(engine::EngineConfig{.assetPath = assets, .dataPath = data, .lockstep = true, .headless = true});
            e.AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
            e.Instantiate(engine::TemplateRef{"templates/audio_managers.json"});
            frames = 0;
            // The instance pointers are tested before their m_Loaded flags, because a manager may
            // not exist yet. The cap of 100 frames turns a load that never completes into a
            // reported error instead of an endless loop.
            while (frames < 100 && !(ozla::MusicManager::sharedInstance && ozla::MusicManager::sharedInstance->m_Loaded &&
                                     ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded)) {
                e.RunFrames(1);
                ++frames;
            }
            if (frames >= 100) _state.SkipWithError("the managers did not finish loading");
        }
        _state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Holds the frame count of the last iteration, not a sum or an average.
    _state.counters["frames"] = frames;
}
// Manual time makes the library report the steady_clock interval passed to SetIterationTime, which
// is wall time and so includes any waiting.
BENCHMARK(BM_LoadAllThemesAndSounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// ozla_bench_game is one program; its main() comes with another file of bench/game.
