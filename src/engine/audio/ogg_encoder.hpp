#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Encodes interleaved float samples (-1..1) as an OGG Vorbis file and answers its bytes.
/// `_quality` is Vorbis VBR quality, -0.1 (smallest) to 1 (best); `_comments` are "KEY=value" lines written into
/// the comment header (loop marks such as "LOOPSTART=…"). Answers empty bytes, with a logged error, on bad
/// arguments or an encoder failure. The output is the same for the same input.
std::string EncodeOggVorbis(const float* _interleaved, std::int64_t _frames, int _channels, int _rate, float _quality,
                            const std::vector<std::string>& _comments = {});

}  // namespace engine
