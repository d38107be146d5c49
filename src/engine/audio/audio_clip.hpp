#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace audio_detail {
class FrameSource;
struct PcmData;
}  // namespace audio_detail

class AudioClipRequest;

/// A sound asset: an OGG Vorbis file kept compressed (streamed while it plays) or decoded once.
/// Shared between sources and one-shots through shared_ptr; main thread only.
/// A clip that failed to load stays usable: it reports the error and plays silence.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    /// Streamed: kept compressed and decoded while it plays. Decompressed: decoded once at load.
    enum class LoadMode { Streamed, Decompressed };
    /// Failed clips play silence; error() says why.
    enum class LoadState { Loaded, Failed };

    /// Streamed clips up to this long are decoded whole at load (one-shots play them from memory), and
    /// converted once to the running mixer's rate.
    static constexpr double kDecodeAtLoadSeconds = 30.0;

    /// Loads from a plain path or a "file://" URL. Never null; check loadState().
    static std::shared_ptr<AudioClip> Load(const std::string& _pathOrUrl, LoadMode _mode = LoadMode::Streamed);
    /// Loads from bytes already in memory; `_name` is what errors and name() show.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string _bytes, const std::string& _name,
                                                     LoadMode _mode = LoadMode::Streamed);
    /// Loads of one file in one mode share one clip while it is alive; with `_keep` every loaded clip also
    /// stays loaded for the rest of the process (a bot forking many runs from one loaded parent).
    static void KeepLoaded(bool _keep);
    /// Starts a load that completes on a later frame (see AudioClipRequest). Never null.
    static std::shared_ptr<AudioClipRequest> LoadAsync(const std::string& _pathOrUrl, LoadMode _mode = LoadMode::Streamed);

    /// Voices that still play keep the decoded samples or bytes alive on their own.
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The path, URL or name it was loaded from.
    const std::string& name() const { return m_name; }
    /// The mode asked for at load.
    LoadMode loadMode() const { return m_mode; }
    /// Loaded or Failed; never changes after the load.
    LoadState loadState() const { return m_state; }
    /// Shorthand for loadState() == Loaded.
    bool loaded() const { return m_state == LoadState::Loaded; }
    /// Why the load failed, or a warning about a damaged tail; empty when all went well.
    const std::string& error() const { return m_error; }

    /// Length in seconds; 0 for a failed clip.
    double length() const { return m_frequency > 0 ? static_cast<double>(m_samples) / m_frequency : 0.0; }
    /// Length in samples per channel.
    std::int64_t samples() const { return m_samples; }
    /// Sample rate in Hz; 0 for a failed clip.
    int frequency() const { return m_frequency; }
    /// Channels in the file; 0 for a failed clip.
    int channels() const { return m_channels; }

    /// The Vorbis comment lines ("KEY=value") in file order.
    const std::vector<std::string>& comments() const { return m_comments; }
    /// The value of the first comment whose key matches `_key` (case-insensitive); nullopt when absent.
    std::optional<std::string> Comment(const std::string& _key) const;

    // ---- Used by the audio system ----
    /// A fresh reader positioned at the start, streamed or from decoded PCM; null for a failed clip.
    std::unique_ptr<audio_detail::FrameSource> OpenSource() const;
    /// The decoded samples, decoding a streamed clip on first use; null for a failed clip.
    std::shared_ptr<const audio_detail::PcmData> DecodedPcm() const;
    /// The decoded samples converted to `_rate` (kept, so a clip is converted once per rate); the clip's own
    /// samples when the rates match.
    std::shared_ptr<const audio_detail::PcmData> DecodedPcmAt(int _rate) const;
    /// Frames of what DecodedPcmAt(_rate) answers, worked out without decoding (kept per rate).
    std::int64_t DecodedFramesAt(int _rate) const;
    /// Frames of what OpenSource() plays.
    std::int64_t SourceFrames() const;

private:
    AudioClip() = default;
    void LoadBytes(std::string _bytes);

    std::string m_name;
    LoadMode m_mode = LoadMode::Streamed;
    LoadState m_state = LoadState::Failed;
    std::string m_error;
    std::int64_t m_samples = 0;
    int m_frequency = 0;
    int m_channels = 0;
    std::vector<std::string> m_comments;
    std::shared_ptr<const std::string> m_bytes;
    mutable std::shared_ptr<const audio_detail::PcmData> m_pcm;
    mutable std::shared_ptr<const audio_detail::PcmData> m_pcmAtRate;  // m_pcm converted to one output rate
    mutable std::int64_t m_framesAtRate = -1;
    mutable int m_framesRate = 0;
    mutable bool m_decodeFailed = false;
};

/// A clip load in flight. It finishes on the first query made on a frame after the one that started it
/// (at once when no engine is running), so frame routines can wait on it a frame at a time.
class AudioClipRequest {
public:
    /// Use AudioClip::LoadAsync; the load itself happens on a later query.
    AudioClipRequest(std::string _pathOrUrl, AudioClip::LoadMode _mode);

    /// True once the load has finished, well or not.
    bool isDone();
    /// 0 while loading, 1 when finished.
    float progress() { return isDone() ? 1.f : 0.f; }
    /// The load error once finished; empty while loading or on success.
    const std::string& error();
    /// The clip once finished (a failed one when error() is set); null while loading.
    std::shared_ptr<AudioClip> clip();

private:
    void Poll();
    std::string m_path;
    AudioClip::LoadMode m_mode;
    std::uint64_t m_startFrame = 0;
    bool m_hasEngine = false;
    std::shared_ptr<AudioClip> m_clip;
    std::string m_noError;
};

}  // namespace engine
