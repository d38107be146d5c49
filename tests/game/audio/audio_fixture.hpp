#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "support/temp_dir.hpp"

namespace audio_test {

/// A lockstep headless engine with a null audio sink and an asset folder of tiny generated OGG clips.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a mono 440 Hz sine of `_seconds` at `_amplitude` to assets/<_relPath>.
    void WriteClip(const std::string& _relPath, double _seconds, float _amplitude = 0.25f);
    /// Writes arbitrary bytes (a broken clip) to assets/<_relPath>.
    void WriteBytes(const std::string& _relPath, const std::string& _bytes);

    /// A music manager on a fresh entity with the given themes; loading starts with the next frame.
    ozla::MusicManager* AddMusicManager(std::vector<ozla::ThemeDictEntry> _themes);
    /// A sound manager (with its audio player) on a fresh entity; loading starts at once.
    ozla::SoundManager* AddSoundManager(std::vector<ozla::SoundManager::AudioInfo> _sounds);
    /// Runs frames until `_done` answers true; false after `_limit` frames.
    bool RunUntil(const std::function<bool()>& _done, int _limit = 600);
    /// Voices the mixer holds after mixing one more short block.
    int VoicesNow();
    /// Peak absolute sample of the next `_frames` mixed frames.
    float PeakOfNext(int _frames);

    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::AudioSystem* m_audio = nullptr;
};

/// A theme keyed `_key` on clip Audio/Music/<_clip>.ogg with the given marks and indices.
ozla::ThemeDictEntry MakeTheme(const std::string& _key, const std::string& _clip, std::vector<float> _points, int _start, int _go,
                               int _loop);

}  // namespace audio_test
