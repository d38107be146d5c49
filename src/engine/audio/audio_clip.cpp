/*
 * Turns Vorbis data from a path or from memory into clips that hand out streaming readers or
 * decoded samples. Load resolves the path, builds a cache key from it, and on a miss reads the
 * file and passes the bytes to LoadBytes, which checks the stream, fills in the format and decides
 * what to decode ahead. The const accessors fill mutable members on demand without locking; the
 * mutex covers just the process-wide cache. An AudioClipRequest postpones the same Load, and the
 * query that finds it due runs it to the end.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/frame_source.hpp"
#include "engine/audio/vorbis_stream.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

namespace {

// Most decoded audio one clip may hold (about 11 minutes of 48 kHz stereo, 256 MB): a small damaged or hostile
// file can expand enormously, so the limit is on what decodes, not on what the header claims.
constexpr std::int64_t kMaxDecodedFloats = std::int64_t{64} << 20;

// The limit counts floats, so it is divided by the floats per frame: 67,108,864 frames for mono
// and 33,554,432 for everything else.
std::int64_t MaxDecodedFrames(int _channels) { return kMaxDecodedFloats / (_channels == 1 ? 1 : 2); }

std::string ResolvePath(const std::string& _pathOrUrl) {
    const bool relative = !_pathOrUrl.empty() && _pathOrUrl[0] != '/' && _pathOrUrl.find("://") == std::string::npos;
    if (relative) {
        if (Engine* e = Engine::Current()) return e->files().AssetFile(_pathOrUrl);
    }
    return _pathOrUrl;
}

bool KeyMatches(const std::string& _line, const std::string& _key) {
    // The '=' must stand right after the key, so "ART" does not match "ARTIST=x". The size test
    // comes first because it keeps the index inside the line.
    if (_line.size() <= _key.size() || _line[_key.size()] != '=') return false;
    for (std::size_t i = 0; i < _key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(_line[i])) != std::tolower(static_cast<unsigned char>(_key[i]))) return false;
    return true;
}

// The weak pointers in shared let a clip die with its last user; the strong ones in kept pin it.
// The mutex guards all the fields.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<AudioClip>> shared;
    std::vector<std::shared_ptr<AudioClip>> kept;
    bool keep = false;
    // Resolving a path walks every folder of it (a readlink each); the managers ask for the same clips in
    // every scene, so the answer is remembered.
    std::map<std::string, std::string> canonical;
};

ClipCache& Cache() {
    static ClipCache c;
    return c;
}

std::string CacheKey(const std::string& _resolved, AudioClip::LoadMode _mode) {
    const std::string path = _resolved.rfind("file://", 0) == 0 ? _resolved.substr(7) : _resolved;
    const char* suffix = _mode == AudioClip::LoadMode::Decompressed ? "|d" : "|s";
    {
        // The lock is dropped before the file system is walked. Two callers may then work out the
        // same path, and emplace simply keeps the first answer.
        std::lock_guard lock(Cache().mutex);
        if (auto it = Cache().canonical.find(path); it != Cache().canonical.end()) return it->second + suffix;
    }
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(path, ec);
    // If the path cannot be resolved, its own text becomes the key, and that answer is remembered
    // too.
    const std::string key = ec ? path : canonical.string();
    std::lock_guard lock(Cache().mutex);
    Cache().canonical.emplace(path, key);
    return key + suffix;
}

}  // namespace

AudioClip::~AudioClip() = default;

void AudioClip::KeepLoaded(bool _keep) {
    std::lock_guard lock(Cache().mutex);
    Cache().keep = _keep;
    // Clips without another owner are destroyed inside clear(), with the cache lock held. The clip
    // destructor must therefore not touch the cache.
    if (!_keep) Cache().kept.clear();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& _pathOrUrl, LoadMode _mode) {
    const std::string resolved = ResolvePath(_pathOrUrl);
    const std::string key = CacheKey(resolved, _mode);
    {
        std::lock_guard lock(Cache().mutex);
        // operator[] adds an empty entry for an unknown key. Its lock() gives null just as an
        // expired clip's does, so both cases go on to load.
        if (auto hit = Cache().shared[key].lock()) return hit;
    }
    // The constructor is private, so make_shared cannot reach it. A new clip starts as Failed and
    // stays so until LoadBytes reaches its end.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = _pathOrUrl;
    clip->m_mode = _mode;
    auto bytes = FileSystem::ReadFile(resolved);
    if (!bytes) {
        // Not remembered: the file may appear later.
        clip->m_error = "cannot read file";
        Log::Error("audio clip " + _pathOrUrl + ": " + clip->m_error);
        return clip;
    }
    // Decoding can take long, so it runs without the cache lock. A file that was read but did not
    // decode is still entered below: while that failed clip lives, later loads of the path get it
    // back without another read.
    clip->LoadBytes(std::move(*bytes));
    std::lock_guard lock(Cache().mutex);
    Cache().shared[key] = clip;
    if (Cache().keep) Cache().kept.push_back(clip);
    return clip;
}

// Clips from memory do not enter the cache; two calls with the same name give two separate clips.
std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string _bytes, const std::string& _name, LoadMode _mode) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = _name;
    clip->m_mode = _mode;
    clip->LoadBytes(std::move(_bytes));
    return clip;
}

std::shared_ptr<AudioClipRequest> AudioClip::LoadAsync(const std::string& _pathOrUrl, LoadMode _mode) {
    return std::make_shared<AudioClipRequest>(_pathOrUrl, _mode);
}

// Needs m_name and m_mode set beforehand. Every early return leaves m_state at Failed, with the
// reason in m_error.
void AudioClip::LoadBytes(std::string _bytes) {
    auto bytes = std::make_shared<const std::string>(std::move(_bytes));
    audio_detail::VorbisStream stream;
    std::string error;
    if (!stream.Open(bytes, error)) {
        m_error = error;
        Log::Error("audio clip " + m_name + ": " + m_error);
        return;
    }
    const auto& info = stream.info();
    m_frequency = info.rate;
    m_channels = info.channels;
    m_comments = info.comments;
    m_samples = info.frames;
    if (m_mode == LoadMode::Decompressed) {
        // A null result is a failure; a result together with an error text is a partial decode,
        // which is kept and counts as loaded.
        auto pcm = audio_detail::DecodeAll(stream, MaxDecodedFrames(info.channels), error);
        if (!pcm) {
            m_error = error;
            m_frequency = m_channels = 0;
            m_samples = 0;
            Log::Error("audio clip " + m_name + ": " + m_error);
            return;
        }
        if (!error.empty()) {
            m_error = error;
            Log::Warning("audio clip " + m_name + ": " + error + "; keeping the part before it");
        }
        // The decoded count replaces the one from the header, so length() matches what can be
        // heard when the tail is damaged.
        m_samples = pcm->frames;
        m_pcm = std::move(pcm);
    } else {
        if (m_samples <= 0) {
            // Without a length there is nothing to seek in; decoding it through tells whether any audio is there.
            auto pcm = audio_detail::DecodeAll(stream, MaxDecodedFrames(info.channels), error);
            if (!pcm || pcm->frames == 0) {
                m_error = pcm ? "no audio in stream" : error;
                m_frequency = m_channels = 0;
                m_samples = 0;
                Log::Error("audio clip " + m_name + ": " + m_error);
                return;
            }
            m_samples = pcm->frames;
            m_pcm = std::move(pcm);
        }
        // Only streamed clips keep the compressed bytes; a decompressed one lives on m_pcm alone.
        m_bytes = std::move(bytes);
    }
    // Must come before the calls below: DecodedPcm and DecodedFramesAt give up unless the state is
    // Loaded.
    m_state = LoadState::Loaded;
    // Short clips are decoded now rather than in the frame that first plays them, and converted to the
    // mixer's rate once rather than in every block of every play; a mixer nobody hears needs neither.
    Engine* e = Engine::Current();
    AudioSystem* sys = e ? e->GetSystem<AudioSystem>() : nullptr;
    if (!sys) return;  // nothing can play it yet; a first play decodes it then
    if (sys->silent()) {
        // Its voices still need the converted length; worked out once here rather than at every play.
        if (length() <= kDecodeAtLoadSeconds) (void)DecodedFramesAt(sys->sampleRate());
        return;
    }
    if (!m_pcm && length() <= kDecodeAtLoadSeconds) (void)DecodedPcm();
    // m_pcm may also be set for a long clip, through Decompressed mode or a stream without a
    // length, so this conversion is not bound by kDecodeAtLoadSeconds.
    if (m_pcm) (void)DecodedPcmAt(sys->sampleRate());
}

std::optional<std::string> AudioClip::Comment(const std::string& _key) const {
    for (const auto& line : m_comments)
        if (KeyMatches(line, _key)) return line.substr(_key.size() + 1);
    return std::nullopt;
}

std::unique_ptr<audio_detail::FrameSource> AudioClip::OpenSource() const {
    if (m_state != LoadState::Loaded) return nullptr;
    // Once a streamed clip has been decoded, new readers use the samples in memory instead of
    // decoding the bytes again.
    if (m_pcm) return std::make_unique<audio_detail::PcmSource>(m_pcm);
    return audio_detail::StreamSource::Open(m_bytes);
}

std::shared_ptr<const audio_detail::PcmData> AudioClip::DecodedPcm() const {
    // m_decodeFailed makes a failure final, so repeated plays neither retry the decode nor fill
    // the log.
    if (m_state != LoadState::Loaded || m_decodeFailed) return nullptr;
    if (m_pcm) return m_pcm;
    audio_detail::VorbisStream stream;
    std::string error;
    std::shared_ptr<audio_detail::PcmData> pcm;
    if (stream.Open(m_bytes, error)) pcm = audio_detail::DecodeAll(stream, MaxDecodedFrames(stream.info().channels), error);
    if (!pcm) {
        m_decodeFailed = true;
        Log::Error("audio clip " + m_name + ": " + error);
        return nullptr;
    }
    if (!error.empty()) Log::Warning("audio clip " + m_name + ": " + error);
    m_pcm = std::move(pcm);
    return m_pcm;
}

std::shared_ptr<const audio_detail::PcmData> AudioClip::DecodedPcmAt(int _rate) const {
    auto pcm = DecodedPcm();
    if (!pcm || pcm->rate == _rate || _rate <= 0) return pcm;
    // One converted copy is held at a time. Asking for another rate replaces it, while a voice
    // that shares the old copy keeps it alive.
    if (!m_pcmAtRate || m_pcmAtRate->rate != _rate) m_pcmAtRate = audio_detail::Resample(*pcm, _rate);
    return m_pcmAtRate;
}

// m_samples can still be the header's figure after a late decode, so the decoded count is
// preferred where there is one.
std::int64_t AudioClip::SourceFrames() const { return m_pcm ? m_pcm->frames : m_samples; }

std::int64_t AudioClip::DecodedFramesAt(int _rate) const {
    if (m_state != LoadState::Loaded) return 0;
    const std::int64_t own = m_pcm ? m_pcm->frames : m_samples;
    if (_rate <= 0 || _rate == m_frequency) return own;
    if (m_pcmAtRate && m_pcmAtRate->rate == _rate) return m_pcmAtRate->frames;
    if (m_framesRate != _rate) {
        m_framesAtRate = audio_detail::ResampledFrames(own, m_frequency, _rate);
        m_framesRate = _rate;
    }
    return m_framesAtRate;
}

// ---- AudioClipRequest ----------------------------------------------------------------------------------

AudioClipRequest::AudioClipRequest(std::string _pathOrUrl, AudioClip::LoadMode _mode)
    : m_path(std::move(_pathOrUrl)), m_mode(_mode), m_startFrame(Time::frameCount()), m_hasEngine(Engine::Current() != nullptr) {}

void AudioClipRequest::Poll() {
    if (m_clip) return;
    // A request made in frame 100 stays pending for every query in that frame; the first query in
    // frame 101 does the whole load before it returns. If the engine has gone in the meantime, the
    // load runs at once.
    if (m_hasEngine && Engine::Current() && Time::frameCount() <= m_startFrame) return;
    m_clip = AudioClip::Load(m_path, m_mode);
}

bool AudioClipRequest::isDone() {
    Poll();
    return m_clip != nullptr;
}

const std::string& AudioClipRequest::error() {
    Poll();
    // m_noError gives the returned reference something to refer to while loading or after success.
    // A warning about a damaged tail is not reported here, as such a clip is loaded; it is found
    // in clip()->error().
    return m_clip && !m_clip->loaded() ? m_clip->error() : m_noError;
}

std::shared_ptr<AudioClip> AudioClipRequest::clip() {
    Poll();
    return m_clip;
}

}  // namespace engine
