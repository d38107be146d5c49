#pragma once
#include <string>

namespace ozla {

/// Group numbers of the shipped tables (docs/localization.md lists their keys). Scene data uses the numbers;
/// code that builds keys uses these names.
namespace LocalizationGroup {
inline constexpr int MainMenu = 0;
inline constexpr int Options = 1;
inline constexpr int Controls = 2;
inline constexpr int Tutorial = 3;
inline constexpr int Pause = 4;
inline constexpr int Confirm = 5;
inline constexpr int StageEnd = 6;
inline constexpr int Map = 7;
inline constexpr int ExtraStages = 8;
inline constexpr int Album = 9;
inline constexpr int Credits = 10;
inline constexpr int Worlds = 11;
inline constexpr int StageTitles = 12;
inline constexpr int Sentences = 13;
inline constexpr int Count = 14;
}  // namespace LocalizationGroup

/// Key of a catalogue world's name: "world_<w>_name" (group Worlds).
inline std::string WorldNameKey(int _world) { return "world_" + std::to_string(_world) + "_name"; }

/// Key of a stage title: "stage_<w>_<s>_title" (group StageTitles); world and stage counted from 0.
inline std::string StageTitleKey(int _world, int _stage) {
    return "stage_" + std::to_string(_world) + "_" + std::to_string(_stage) + "_title";
}

/// Key of a memory sentence: "stage_<w>_<s>_sentence_<n>" (group Sentences); sentences counted from 1.
inline std::string SentenceKey(int _world, int _stage, int _sentence) {
    return "stage_" + std::to_string(_world) + "_" + std::to_string(_stage) + "_sentence_" + std::to_string(_sentence);
}

/// Key of an album photo text: "photoalbum_<name>_<part>" with part "name", "title" or "body" (group Album).
inline std::string PhotoKey(const std::string& _name, const std::string& _part) { return "photoalbum_" + _name + "_" + _part; }

}  // namespace ozla
