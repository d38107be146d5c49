#pragma once
#include <memory>
#include <string>

namespace engine {

class AnimatorController;
class AnimationClip;

/// Process-wide cache of controllers and clips, keyed by their file in the current engine's asset folder.
/// Failed loads are cached too (logged once, answer null) so a hundred copies of a broken prefab read the disk once.
class AnimAssets {
public:
    /// The controller at an asset path ("animators/heroine.json"); null when missing or unusable.
    static std::shared_ptr<const AnimatorController> Controller(const std::string& _path);
    /// The clip at an asset path; null when missing or unusable.
    static std::shared_ptr<const AnimationClip> Clip(const std::string& _path);
    /// Parses a controller from text and caches it under `_path` (tests, tools); answers it or null.
    static std::shared_ptr<const AnimatorController> AddControllerFromText(const std::string& _path, const std::string& _json);
    /// Parses a clip from text and caches it under `_path`.
    static std::shared_ptr<const AnimationClip> AddClipFromText(const std::string& _path, const std::string& _json);
    /// Forgets everything; animators keep the assets they hold until they rebind.
    static void Clear();
};

}  // namespace engine
