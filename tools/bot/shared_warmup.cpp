#include "shared_warmup.hpp"

#include "engine/audio/audio_clip.hpp"
#include "game/progress/encryption_helper.hpp"

namespace ozla::bot {

void WarmSharedState(const SessionConfig& _config) {
    engine::AudioClip::KeepLoaded(true);
    // The derived key is remembered per cipher setting, so one encryption derives it for every run.
    (void)EncryptionHelper::Encrypt("warm-up");
    // A few frames of a stage load the managers' sounds and music (they load over frames).
    StageSession session;
    std::string error;
    if (!session.Open(_config, error)) return;
    for (int i = 0; i < 10 && !session.finished(); ++i) session.Step();
}

}  // namespace ozla::bot
