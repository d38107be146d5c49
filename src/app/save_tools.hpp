#pragma once
#include "app/app_options.hpp"

namespace ozla {

/// The save switches. Both work on the save of the data folder (`--data-dir`, else the per-user folder) with the
/// game's own cipher and record reader, and answer a process exit code.
class SaveTools {
public:
    /// `--print-save`: prints the deciphered save as indented JSON on stdout. 1 when there is no save or it does
    /// not decipher to a JSON object; repairs the game would make on loading it are listed on stderr.
    static int PrintSave(const AppOptions& _options);
    /// `--seed-save FILE`: reads a plain JSON progress document and writes it enciphered as the save. 2 when the
    /// file cannot be read, is not JSON, is not an object, or lacks members of a progress record or has them with
    /// the wrong types (anything the game's reader would have to repair); 1 when the save cannot be written.
    /// It takes the data folder's lock while it writes, after the document has been judged.
    static int SeedSave(const AppOptions& _options);
};

}  // namespace ozla
