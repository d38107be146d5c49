/*
 * Prints the stored save as readable JSON, or replaces it with a progress document from a file.
 * Both tools find the save through the same data folder and return a process exit code, with the
 * reason for a failure on stderr. PrintSave only reads: it deciphers the text, checks it and dumps
 * it. SeedSave validates the document completely before it locks the folder and writes.
 */
#include "app/save_tools.hpp"

#include "app/data_folder.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/exit_codes.hpp"
#include "engine/io/file_system.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/encryption_helper.hpp"
#include "game/progress/save_document.hpp"

namespace ozla {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The FileSystem is built only to work out the data path from the two folder options.
std::string DataFolderOf(const AppOptions& _o) { return engine::FileSystem(_o.assetsDir, _o.dataDir).dataPath(); }

// Keeps a message short: ten items give the first eight, separated by semicolons, then "; and 2
// more".
std::string Joined(const std::vector<std::string>& _items) {
    std::string out;
    for (std::size_t i = 0; i < _items.size() && i < 8; ++i) out += (i ? "; " : "") + _items[i];
    if (_items.size() > 8) out += "; and " + std::to_string(_items.size() - 8) + " more";
    return out;
}

int Fail(int _code, const std::string& _message) {
    std::fprintf(stderr, "ozla: %s\n", _message.c_str());
    return _code;
}

}  // namespace

int SaveTools::PrintSave(const AppOptions& _o) {
    const std::string path = AutoSaveController(DataFolderOf(_o)).GetJSONFilePath();
    if (path.empty() || !engine::FileSystem::Exists(path)) return Fail(kExitFailure, "--print-save: there is no save at " + path);
    const auto text = engine::FileSystem::ReadFile(path);
    if (!text) return Fail(kExitFailure, "--print-save: cannot read " + path);
    if (text->size() > SaveDocument::kMaxFileSize) return Fail(kExitFailure, "--print-save: " + path + " is too large to be a save");
    const auto clear = EncryptionHelper::Decrypt(*text);
    if (!clear) return Fail(kExitFailure, "--print-save: " + path + " does not decipher (bad Base64, another key, or not UTF-16 text)");
    // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next
    // line. The ordered type keeps the keys in the order the save has them.
    const OrderedJson doc = OrderedJson::parse(*clear, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(kExitFailure, "--print-save: " + path + " deciphers to something that is not a JSON object");
    std::vector<std::string> repairs;
    // Only the list of repairs is wanted here; the record is dropped and the document is printed
    // as stored, unrepaired. The note goes to stderr so that stdout carries nothing but JSON.
    SaveDocument::Read(*clear, &repairs);
    if (!repairs.empty()) std::fprintf(stderr, "ozla: note: loading this save repairs: %s\n", Joined(repairs).c_str());
    // By default dump throws on invalid UTF-8; the replace handler puts a substitute character
    // there instead.
    const std::string out = doc.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
    // fwrite may only fill the buffer, so the flush is checked too: a full disk can show up there
    // first.
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

// A refused document leaves the existing save as it was, since all checks on it come before the
// write. Trouble with the given file ends in kExitUsage, trouble with the folder or the write in
// kExitFailure.
int SaveTools::SeedSave(const AppOptions& _o) {
    const std::string& file = _o.seedSave;
    if (!engine::FileSystem::Exists(file) || engine::FileSystem::IsDirectory(file)) return Fail(kExitUsage, "--seed-save: there is no file " + file);
    const auto text = engine::FileSystem::ReadFile(file);
    if (!text) return Fail(kExitUsage, "--seed-save: cannot read " + file);
    if (text->size() > SaveDocument::kMaxFileSize) return Fail(kExitUsage, "--seed-save: " + file + " is too large to be a progress document");
    try {
        // Parsed here for the exception's text, which tells the user what is wrong with the JSON;
        // the record itself is read from the text below.
        const auto doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) return Fail(kExitUsage, "--seed-save: " + file + " is JSON but not an object");
    } catch (const nlohmann::json::exception& _e) {
        return Fail(kExitUsage, "--seed-save: " + file + " is not JSON: " + _e.what());
    }
    // The game's own reader judges the document: whatever it would have to repair is refused here.
    std::vector<std::string> repairs;
    auto record = SaveDocument::Read(*text, &repairs);
    if (!record) return Fail(kExitUsage, "--seed-save: " + file + " is not a JSON object");
    if (!repairs.empty()) return Fail(kExitUsage, "--seed-save: " + file + " is not a whole progress record: " + Joined(repairs));
    // The folder's lock keeps a game that is running on it from writing over the seed; it is let go on return,
    // before the game of this run takes it.
    const std::string folder = DataFolderOf(_o);
    // Declared before the store, so it is destroyed after it and the lock covers the store's whole
    // life.
    DataFolder lock;
    if (std::string why; !lock.Open(folder, why)) return Fail(kExitFailure, "--seed-save: " + why);
    AutoSaveController store(folder);
    if (!store.ReplaceRecord(std::move(*record))) return Fail(kExitFailure, "--seed-save: the save could not be written to " + store.GetJSONFilePath());
    return kExitOk;
}

}  // namespace ozla
