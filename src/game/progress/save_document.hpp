#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/game_manager.hpp"

namespace ozla {

/// The progress record as the save document (JSON with the members in the record's order) and as the file's text.
class SaveDocument {
public:
    /// Largest save file text accepted; real ones are a few kilobytes.
    static constexpr std::size_t kMaxFileSize = 8u * 1024u * 1024u;

    /// The JSON text of the record.
    static std::string Write(const GameManager& _record);
    /// Reads a JSON document into a record. Missing or ill-typed members keep their defaults (the options those of a
    /// fresh save), values outside their range are clamped, ids follow the positions and photos sit at the position of
    /// their id. Each repair is described in `_repairs` when given. Nullopt when the text is not a JSON object.
    static std::optional<GameManager> Read(std::string_view _json, std::vector<std::string>* _repairs = nullptr,
                                           std::string* _why = nullptr);

    /// The file's text for the record: enciphered when `_encrypt`, else the plain JSON. Nullopt when enciphering fails.
    static std::optional<std::string> Encode(const GameManager& _record, bool _encrypt);
    /// The record of a file's text; nullopt on any failure, with the reason in `_why` when given.
    static std::optional<GameManager> Decode(std::string_view _fileText, bool _decrypt, std::string* _why = nullptr,
                                             std::vector<std::string>* _repairs = nullptr);
};

}  // namespace ozla
