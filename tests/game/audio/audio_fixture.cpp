/*
 * Gives each audio test its own engine over temporary asset and data folders, and generates the
 * clips the test needs. A test writes its clips first, then adds a manager that loads them, and
 * runs frames until loading is done. The mixer is read through explicit test mixes, so voice
 * counts and peaks need no sound device.
 */
#include "audio_fixture.hpp"

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/core/entity.hpp"
#include "engine/io/file_system.hpp"
#include "game/audio/audio_types.hpp"
#include "game/game_types.hpp"

namespace audio_test {

void AudioFixture::SetUp() {
    ozla::RegisterAllTypes();
    ozla::RegisterGameAudioTypes();
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    m_audio = m_engine->AddSystem(engine::AudioSystem::Create(engine::AudioSettings{.sink = engine::AudioSettings::Null}));
}

void AudioFixture::TearDown() {
    // Destroying the engine destroys the managers too, so the shared pointers are cleared
    // afterwards to keep the next test from seeing the old ones.
    m_engine.reset();
    ozla::MusicManager::sharedInstance = nullptr;
    ozla::SoundManager::SharedInstance = nullptr;
}

void AudioFixture::WriteClip(const std::string& _relPath, double _seconds, float _amplitude) {
    const int rate = 22050;
    // The cast cuts off a fraction of a frame: 0.5 s at 22050 Hz is 11025 frames.
    const auto frames = static_cast<std::int64_t>(_seconds * rate);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = _amplitude * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
    WriteBytes(_relPath, engine::EncodeOggVorbis(samples.data(), frames, 1, rate, 0.1f));
}

void AudioFixture::WriteBytes(const std::string& _relPath, const std::string& _bytes) {
    const std::string full = m_assets.File(_relPath);
    engine::FileSystem::CreateDirectories(full.substr(0, full.find_last_of('/')));
    // A failed assertion leaves only this helper; the calling test carries on with the file
    // missing.
    ASSERT_TRUE(engine::FileSystem::WriteFile(full, _bytes));
}

ozla::MusicManager* AudioFixture::AddMusicManager(std::vector<ozla::ThemeDictEntry> _themes) {
    engine::Entity* e = m_engine->CreateEntity("Music");
    auto* mm = e->AddComponent<ozla::MusicManager>();
    mm->m_ThemesList = std::move(_themes);
    return mm;
}

ozla::SoundManager* AudioFixture::AddSoundManager(std::vector<ozla::SoundManager::AudioInfo> _sounds) {
    // Built inactive so the table is in place when creation starts the loaders.
    engine::Entity* e = m_engine->CreateEntity("Sound");
    e->SetActive(false);
    e->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    auto* sm = e->AddComponent<ozla::SoundManager>();
    sm->m_AudioInfos = std::move(_sounds);
    e->SetActive(true);
    return sm;
}

bool AudioFixture::RunUntil(const std::function<bool()>& _done, int _limit) {
    // The condition is tested before each frame and once more after the last, so a limit of 10
    // allows ten frames and eleven tests.
    for (int i = 0; i < _limit; ++i) {
        if (_done()) return true;
        m_engine->RunFrames(1);
    }
    return _done();
}

int AudioFixture::VoicesNow() {
    // Counting mixes 64 frames first, so the call is not a pure query.
    std::vector<float> buf(64 * static_cast<std::size_t>(m_audio->channels()));
    m_audio->MixForTest(buf.data(), 64);
    return m_audio->ActiveVoiceCount();
}

float AudioFixture::PeakOfNext(int _frames) {
    std::vector<float> buf(static_cast<std::size_t>(_frames) * static_cast<std::size_t>(m_audio->channels()));
    m_audio->MixForTest(buf.data(), _frames);
    // The peak runs over the interleaved samples of all channels, by absolute value.
    float peak = 0.f;
    for (float s : buf) peak = std::max(peak, std::abs(s));
    return peak;
}

ozla::ThemeDictEntry MakeTheme(const std::string& _key, const std::string& _clip, std::vector<float> _points, int _start, int _go,
                               int _loop) {
    ozla::ThemeDictEntry e;
    e.key = _key;
    e.theme.m_ClipPath = _clip;
    // The three indices point into these marks and are not checked. With marks 0, 0.5, 1, 1.5, 2
    // and indices 0, 1, 4, playback starts at 0 s and loops from 2 s back to 0.5 s.
    e.theme.m_Points = std::move(_points);
    e.theme.m_pointToStart = _start;
    e.theme.m_pointToGo = _go;
    e.theme.m_pointToLoop = _loop;
    return e;
}

}  // namespace audio_test
