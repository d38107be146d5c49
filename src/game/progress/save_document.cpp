/*
 * Turns a progress record into JSON text and back, with optional enciphering around it. Encode
 * runs Write and then the cipher; Decode checks the size, deciphers if asked and hands the clear
 * text to Read. Read is strict about the whole and lenient about the parts: text that is not a
 * JSON object fails, while a bad member costs only that member, which keeps the value set
 * beforehand. A Reader carries the caller's repair list through the members, and the range checks
 * on the top-level numbers run once everything is in.
 */
#include "game/progress/save_document.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/float_text.hpp"
#include "game/progress/encryption_helper.hpp"
#include "game/shared/shared_types.hpp"

namespace ozla {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// Floats print in their shortest form ("0.7", not "0.699999988079071") as long as that reads back to the same float.
double Printable(float _f) {
    // JSON has no form for NaN or infinity; the library dumps them as null, which Reader::Float
    // later notes as not a number.
    if (!std::isfinite(_f)) return static_cast<double>(_f);
    // The text of 0.7f parses to the double 0.7, which dumps as 0.7; widening the float directly
    // would carry its rounding error into the document.
    const double d = std::strtod(engine::FloatToText(_f).c_str(), nullptr);
    // Casting back proves the short text names the same float; if not, the exact widened value is
    // written.
    return static_cast<float>(d) == _f ? d : static_cast<double>(_f);
}

// Reads members one at a time out of parsed JSON. Int, Bool and Float write `_out` only on
// success, so whatever the caller put there beforehand acts as the default. `_where` is the path
// put before the key, such as "m_worlds[2].m_stages[0].", so a note tells which entry it is about.
class Reader {
public:
    explicit Reader(std::vector<std::string>* _repairs) : m_repairs(_repairs) {}

    // Without a repair list the notes are dropped and reading goes on just the same.
    void Note(const std::string& _what) {
        if (m_repairs) m_repairs->push_back(_what);
    }

    void Int(const Json& _obj, const char* _key, int& _out, const std::string& _where) {
        auto it = _obj.find(_key);
        if (it == _obj.end()) return Note(_where + _key + " missing");
        // A value such as 3.0 is held by the parser as a float and is refused here.
        if (it->is_number_integer()) {
            // Read wide first so that the range can be tested before narrowing: 3000000000 fits a
            // long long but not an int, so it falls through to the note.
            const auto v = it->get<long long>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                _out = static_cast<int>(v);
                return;
            }
        }
        Note(_where + _key + " is not an int");
    }

    void Bool(const Json& _obj, const char* _key, bool& _out, const std::string& _where) {
        auto it = _obj.find(_key);
        if (it == _obj.end()) return Note(_where + _key + " missing");
        // Numbers are not converted: a 1 in place of true gets a note and the old value stays.
        if (it->is_boolean()) _out = it->get<bool>();
        else Note(_where + _key + " is not a bool");
    }

    void Float(const Json& _obj, const char* _key, float& _out, const std::string& _where) {
        auto it = _obj.find(_key);
        if (it == _obj.end()) return Note(_where + _key + " missing");
        // Integers pass too, so a volume stored as 1 reads as 1.0.
        if (it->is_number()) {
            const double v = it->get<double>();
            if (std::isfinite(v)) {
                // Brings the double within what a float can hold before the cast, since converting
                // a larger one is undefined: 1e300 becomes 1e30. The volumes get their tighter
                // limits later in Read.
                _out = static_cast<float>(std::clamp(v, -1.0e30, 1.0e30));
                return;
            }
        }
        Note(_where + _key + " is not a number");
    }

    // Clamps `_v` into [_lo, _hi] and notes it when it was outside.
    void Clamp(int& _v, int _lo, int _hi, const char* _what) {
        if (_v >= _lo && _v <= _hi) return;
        // Noted before the change, so the text shows the value found: -3 with a low bound of 0
        // reports -3 and leaves 0.
        Note(std::string(_what) + " " + std::to_string(_v) + " out of range");
        _v = std::clamp(_v, _lo, _hi);
    }

    void ReadWorlds(const Json& _doc, GameManager& _g) {
        auto it = _doc.find("m_worlds");
        if (it == _doc.end()) return Note("m_worlds missing");
        if (!it->is_array()) return Note("m_worlds is not an array");
        _g.m_worlds.reserve(it->size());
        for (const Json& w : *it) {
            // The next free position serves as the id, whatever the document claims.
            const int index = static_cast<int>(_g.m_worlds.size());
            World world(index, 0);
            const std::string where = "m_worlds[" + std::to_string(index) + "].";
            if (!w.is_object()) {
                Note(where + " is not an object");
                // A broken entry still takes its slot. With a string as the second of three
                // entries, World(1, 0) stands between the two good ones; skipping it would move
                // the third to index 1.
                _g.m_worlds.push_back(std::move(world));
                continue;
            }
            // Starts as the position so that a missing id gives just one note; the value read is
            // compared and then dropped.
            int id = index;
            Int(w, "id", id, where);
            if (id != index) Note(where + "id " + std::to_string(id) + " differs from its position");
            Int(w, "world_type", world.world_type, where);
            auto st = w.find("m_stages");
            if (st == w.end() || !st->is_array()) {
                Note(where + "m_stages missing or not an array");
            } else {
                world.m_stages.reserve(st->size());
                for (const Json& s : *st) {
                    const int sIndex = static_cast<int>(world.m_stages.size());
                    Stage stage(sIndex, false, false, false);
                    const std::string sWhere = where + "m_stages[" + std::to_string(sIndex) + "].";
                    if (s.is_object()) {
                        int sid = sIndex;
                        Int(s, "id", sid, sWhere);
                        if (sid != sIndex) Note(sWhere + "id " + std::to_string(sid) + " differs from its position");
                        Bool(s, "unlock", stage.unlock, sWhere);
                        Bool(s, "passed", stage.passed, sWhere);
                        Bool(s, "collectable", stage.collectable, sWhere);
                    } else {
                        Note(sWhere + " is not an object");
                    }
                    // Pushed in either case: a bad entry becomes a stage with its flags false, and
                    // the stages after it keep their index.
                    world.m_stages.push_back(stage);
                }
            }
            _g.m_worlds.push_back(std::move(world));
        }
    }

    // Photos are addressed by position, so each lands at the position of its id; holes get locked, unseen photos.
    void ReadPhotos(const Json& _doc, GameManager& _g) {
        auto it = _doc.find("m_photos");
        if (it == _doc.end()) return Note("m_photos missing");
        if (!it->is_array()) return Note("m_photos is not an array");
        // Runs parallel to m_photos: true where an entry of the document has landed, false for a
        // slot made only as padding.
        std::vector<bool> filled;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            const std::string where = "m_photos[" + std::to_string(i) + "].";
            if (!p.is_object()) {
                Note(where + " is not an object");
                continue;
            }
            // Starts outside the valid range, so an entry with a missing or ill-typed id is
            // dropped by the check below.
            int id = -1;
            Int(p, "id", id, where);
            // The upper bound also limits the padding loop, where one huge id would otherwise
            // create that many photos.
            if (id < 0 || id > kMaxPhotoId) {
                Note(where + "id " + std::to_string(id) + " ignored");
                continue;
            }
            const auto pos = static_cast<std::size_t>(id);
            // The first entry with an id wins. The size test comes first because the slot may not
            // exist yet.
            if (pos < filled.size() && filled[pos]) {
                Note(where + "id " + std::to_string(id) + " repeated");
                continue;
            }
            // From an empty list, id 2 makes slots 0, 1 and 2 and fills the last; a later id 0
            // fills its slot without growing anything, and 1 stays a hole.
            while (_g.m_photos.size() <= pos) {
                _g.m_photos.emplace_back(static_cast<int>(_g.m_photos.size()), false, false);
                filled.push_back(false);
            }
            Photo& photo = _g.m_photos[pos];
            Bool(p, "unblock", photo.unblock, where);
            Bool(p, "seen", photo.seen, where);
            filled[pos] = true;
        }
    }

private:
    std::vector<std::string>* m_repairs;
};

}  // namespace

// The key names are a contract with Read: a key changed on one side only is reported missing on
// load and its value is lost. The ordered JSON type keeps insertion order, where the plain one
// would sort the keys.
std::string SaveDocument::Write(const GameManager& _g) {
    OrderedJson doc = OrderedJson::object();
    doc["id_last_world"] = _g.id_last_world;
    doc["id_last_stage"] = _g.id_last_stage;
    doc["total_feathers"] = _g.total_feathers;
    doc["total_feathers_deruzebox"] = _g.total_feathers_deruzebox;
    doc["return_map_unlock"] = _g.return_map_unlock;
    doc["history_complete"] = _g.history_complete;
    doc["congrats_has_showed"] = _g.congrats_has_showed;
    doc["game_100x100_complete"] = _g.game_100x100_complete;
    doc["game_100x100_complete_has_showed"] = _g.game_100x100_complete_has_showed;
    doc["control_type"] = _g.control_type;
    doc["language"] = _g.language;
    doc["music_volume"] = Printable(_g.music_volume);
    doc["sound_volume"] = Printable(_g.sound_volume);
    OrderedJson worlds = OrderedJson::array();
    for (const World& w : _g.m_worlds) {
        OrderedJson world = OrderedJson::object();
        world["id"] = w.id;
        world["world_type"] = w.world_type;
        OrderedJson stages = OrderedJson::array();
        for (const Stage& s : w.m_stages) {
            OrderedJson stage = OrderedJson::object();
            stage["id"] = s.id;
            stage["unlock"] = s.unlock;
            stage["passed"] = s.passed;
            stage["collectable"] = s.collectable;
            stages.push_back(std::move(stage));
        }
        world["m_stages"] = std::move(stages);
        worlds.push_back(std::move(world));
    }
    doc["m_worlds"] = std::move(worlds);
    OrderedJson photos = OrderedJson::array();
    for (const Photo& p : _g.m_photos) {
        OrderedJson photo = OrderedJson::object();
        photo["id"] = p.id;
        photo["unblock"] = p.unblock;
        photo["seen"] = p.seen;
        photos.push_back(std::move(photo));
    }
    doc["m_photos"] = std::move(photos);
    return doc.dump();
}

std::optional<GameManager> SaveDocument::Read(std::string_view _json, std::vector<std::string>* _repairs, std::string* _why) {
    Json doc;
    try {
        doc = Json::parse(_json.begin(), _json.end());
    } catch (const Json::exception& _e) {
        // The parser's own words name the fault ("number overflow", "unexpected end of input"); its quote of the
        // bytes is left out.
        std::string what = _e.what();
        if (const auto last = what.find("; last read:"); last != std::string::npos) what.erase(last);
        if (const auto at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
        if (_why) *_why = "the text is not JSON (" + what + ")";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (_why) *_why = "the text is JSON but not an object";
        return std::nullopt;
    }

    GameManager g;
    // Must precede the reads, since a missing or ill-typed member leaves these as they stand.
    g.control_type = kFreshControlType;
    g.music_volume = kFreshMusicVolume;
    g.sound_volume = kFreshSoundVolume;
    Reader r(_repairs);
    const std::string top;
    r.Int(doc, "id_last_world", g.id_last_world, top);
    r.Int(doc, "id_last_stage", g.id_last_stage, top);
    r.Int(doc, "total_feathers", g.total_feathers, top);
    r.Int(doc, "total_feathers_deruzebox", g.total_feathers_deruzebox, top);
    r.Bool(doc, "return_map_unlock", g.return_map_unlock, top);
    r.Bool(doc, "history_complete", g.history_complete, top);
    r.Bool(doc, "congrats_has_showed", g.congrats_has_showed, top);
    r.Bool(doc, "game_100x100_complete", g.game_100x100_complete, top);
    r.Bool(doc, "game_100x100_complete_has_showed", g.game_100x100_complete_has_showed, top);
    r.Int(doc, "control_type", g.control_type, top);
    r.Int(doc, "language", g.language, top);
    r.Float(doc, "music_volume", g.music_volume, top);
    r.Float(doc, "sound_volume", g.sound_volume, top);
    r.ReadWorlds(doc, g);
    r.ReadPhotos(doc, g);

    // Tampered or stale values must not reach code that indexes with them.
    r.Clamp(g.id_last_world, 0, std::numeric_limits<int>::max(), "id_last_world");
    r.Clamp(g.id_last_stage, 0, std::numeric_limits<int>::max(), "id_last_stage");
    r.Clamp(g.total_feathers, 0, std::numeric_limits<int>::max(), "total_feathers");
    r.Clamp(g.total_feathers_deruzebox, 0, std::numeric_limits<int>::max(), "total_feathers_deruzebox");
    // Replaced rather than clamped: the number picks a mode, so the nearest valid one would be an
    // arbitrary choice. The language below is treated alike and falls back to 0.
    if (g.control_type < 0 || g.control_type >= kControlModeCount) {
        r.Note("control_type " + std::to_string(g.control_type) + " out of range");
        g.control_type = kFreshControlType;
    }
    if (g.language < 0 || g.language >= kLanguageCount) {
        r.Note("language " + std::to_string(g.language) + " out of range");
        g.language = 0;
    }
    for (float* v : {&g.music_volume, &g.sound_volume})
        if (*v < 0.f || *v > 1.f) {
            r.Note("volume out of range");
            *v = std::clamp(*v, 0.f, 1.f);
        }
    return g;
}

std::optional<std::string> SaveDocument::Encode(const GameManager& _record, bool _encrypt) {
    std::string doc = Write(_record);
    if (!_encrypt) return doc;
    return EncryptionHelper::Encrypt(doc);
}

std::optional<GameManager> SaveDocument::Decode(std::string_view _fileText, bool _decrypt, std::string* _why,
                                                std::vector<std::string>* _repairs) {
    auto fail = [&](const char* _reason) -> std::optional<GameManager> {
        if (_why) *_why = _reason;
        return std::nullopt;
    };
    // Comes before deciphering, so an oversized text costs no further work. A text of exactly the
    // limit is still accepted.
    if (_fileText.size() > kMaxFileSize) return fail("the file is too large");
    if (_fileText.empty()) return fail("the file is empty");
    // Declared outside the branch because Read gets a view into it, so it must live until Read
    // returns. It stays empty for plain text, and Read then gets `_fileText` itself.
    std::optional<std::string> clear;
    if (_decrypt) {
        clear = EncryptionHelper::Decrypt(_fileText);
        if (!clear) return fail("it does not decipher (bad Base64, wrong key or padding, or not UTF-16 text)");
    }
    std::string why;
    auto record = Read(clear ? std::string_view(*clear) : _fileText, _repairs, &why);
    // The prefix tells bad content from a failed deciphering, as in "it deciphers, but the text is
    // JSON but not an object". On success `_why` is left untouched.
    if (!record && _why) *_why = (_decrypt ? "it deciphers, but " : "") + why;
    return record;
}

}  // namespace ozla
