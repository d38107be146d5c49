#pragma once
#include <vector>

#include "game/shared/shared_types.hpp"

namespace ozla {

/// Progress of one stage of a world.
struct Stage {
    int id = 0;  // stage index within its world
    bool unlock = false;
    bool passed = false;
    bool collectable = false;  // its feather is recorded

    Stage() = default;
    Stage(int _id, bool _unlock, bool _passed, bool _collectable) : id(_id), unlock(_unlock), passed(_passed), collectable(_collectable) {}
    bool operator==(const Stage&) const = default;
};

/// Progress of one catalogue world.
struct World {
    int id = 0;          // catalogue index
    int world_type = 0;  // WorldType copied from the catalogue
    std::vector<Stage> m_stages;

    World() = default;
    World(int _id, int _type) : id(_id), world_type(_type) {}
    bool operator==(const World&) const = default;
};

/// One album photo.
struct Photo {
    int id = 0;
    bool unblock = false;
    bool seen = false;

    Photo() = default;
    Photo(int _id, bool _unlock, bool _seen) : id(_id), unblock(_unlock), seen(_seen) {}
    bool operator==(const Photo&) const = default;
};

/// The whole saved record: progress, flags, options and album. Field names are the save document's member names.
struct GameManager {
    int id_last_world = 0;
    int id_last_stage = 0;
    int total_feathers = 0;
    int total_feathers_deruzebox = 0;
    bool return_map_unlock = false;
    bool history_complete = false;
    bool congrats_has_showed = false;
    bool game_100x100_complete = false;
    bool game_100x100_complete_has_showed = false;
    int control_type = 0;
    int language = 0;
    float music_volume = 0.f;
    float sound_volume = 0.f;
    std::vector<World> m_worlds;
    std::vector<Photo> m_photos;

    bool operator==(const GameManager&) const = default;
};

/// Options of a freshly created save; also what a save document that lacks these members keeps.
inline constexpr int kFreshControlType = 3;  // DOUBLE_SCREEN
inline constexpr float kFreshMusicVolume = 1.0f;
inline constexpr float kFreshSoundVolume = 0.7f;
/// Album ids are small (one photo per ten feathers plus the completion photo); larger ids in a save are ignored.
inline constexpr int kMaxPhotoId = 1023;

}  // namespace ozla
