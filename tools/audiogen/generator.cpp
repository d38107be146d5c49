/*
 * Renders each music and sound file in memory, encodes it as Ogg Vorbis and writes it under the
 * asset folder. One list of relative paths drives the run: workers take indexes from a shared
 * counter, and each path is matched back to its theme or sound by building the same string again.
 * The list and the lookup therefore have to form paths in the same way. An empty byte string
 * stands for failure from the encoder up to the final result.
 */
#include "generator.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/log.hpp"
#include "music_mix.hpp"
#include "sound_effects.hpp"
#include "themes.hpp"

namespace audiogen {

namespace {

constexpr float kQuality = 0.4f;
const std::string kMusicDir = "Audio/Music/";
const std::string kSoundDir = "Audio/Sounds/";

std::string Encode(const Stereo& _s, const std::vector<std::string>& _comments) {
    std::vector<float> inter(_s.size() * 2);
    for (std::size_t i = 0; i < _s.size(); ++i) {
        inter[2 * i] = _s.l[i];
        inter[2 * i + 1] = _s.r[i];
    }
    return engine::EncodeOggVorbis(inter.data(), static_cast<std::int64_t>(_s.size()), 2, kRate, kQuality, _comments);
}

}  // namespace

std::vector<std::string> AssetPaths() {
    std::vector<std::string> out;
    // Themes first: they are the long jobs, so workers that start them early balance the run.
    for (const auto& t : Themes()) out.push_back(kMusicDir + t.file + ".ogg");
    for (const auto& n : SoundNames()) out.push_back(kSoundDir + n + ".ogg");
    return out;
}

// Several workers run this at once, so whatever it calls must not change shared state without a
// lock.
std::string RenderAsset(const std::string& _relativePath) {
    for (const auto& t : Themes())
        if (_relativePath == kMusicDir + t.file + ".ogg") {
            const RenderedTheme r = MixTheme(t, ComposeTheme(t));
            return Encode(r.audio, r.comments);
        }
    for (const auto& n : SoundNames())
        if (_relativePath == kSoundDir + n + ".ogg") return Encode(MakeSound(n), {"TITLE=" + n});
    engine::Log::Error("ozla-audiogen: no recipe for " + _relativePath);
    return {};
}

bool GenerateAll(const std::string& _assetDir, int _threads) {
    const auto paths = AssetPaths();
    std::error_code ec;
    // The folders have to exist before any worker starts, since opening an output stream does not
    // create them. A folder that is already there is not an error.
    for (const auto& d : {kMusicDir, kSoundDir}) {
        std::filesystem::create_directories(std::filesystem::path(_assetDir) / d, ec);
        if (ec) {
            engine::Log::Error("ozla-audiogen: cannot create " + _assetDir + "/" + d + ": " + ec.message());
            return false;
        }
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    auto work = [&] {
        // The atomic increment hands each index to one worker. Each worker also takes one index
        // past the end and stops there, so 30 files and 4 workers leave the counter at 34.
        for (std::size_t i; (i = next++) < paths.size();) {
            const std::string bytes = RenderAsset(paths[i]);
            const auto file = std::filesystem::path(_assetDir) / paths[i];
            bool written = false;
            if (!bytes.empty()) {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                written = static_cast<bool>(out);
            }
            if (!written) {
                // A failed file does not stop the others, and the flag only ever goes from true to
                // false.
                ok = false;
                const std::lock_guard<std::mutex> lock(logMutex);
                engine::Log::Error("ozla-audiogen: could not write " + file.string());
            }
        }
    };
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of one.
    unsigned n = _threads > 0 ? static_cast<unsigned>(_threads) : std::max(1u, std::thread::hardware_concurrency());
    n = std::min<unsigned>(n, static_cast<unsigned>(paths.size()));
    std::vector<std::thread> pool;
    // The calling thread is a worker too, so n = 4 starts three threads.
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must all end before it returns.
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace audiogen
