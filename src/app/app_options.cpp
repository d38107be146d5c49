/*
 * Holds the help text and turns the argument list into an options record. The parser walks the
 * list once from left to right; a branch that takes values checks that they are there, moves the
 * index over them and tests them where a rule applies. The first bad argument sets the error text
 * and returns no record, so a half-filled one never gets out. The check that compares two options
 * waits until the walk is over, which lets them come in either order.
 */
#include "app/app_options.hpp"

#include <charconv>

#include "game/localization/language_files.hpp"

namespace ozla {

namespace {
// Accepts the text only if all of it is one number that fits an int: "12" passes, while "", "12x"
// and "+5" fail. "-5" passes too, so callers test the range themselves. After a failure _out may
// already have changed, as "12x" leaves 12 in it.
bool ToInt(const std::string& _s, int& _out) {
    auto [p, ec] = std::from_chars(_s.data(), _s.data() + _s.size(), _out);
    return ec == std::errc() && p == _s.data() + _s.size();
}
}  // namespace

// The parser does not read this text, so an option added or changed there has to be edited here as
// well.
std::string AppUsage() {
    return "usage: ozla [options]\n"
           "  --headless              run without a window (lockstep frames; offscreen GL only for screenshots)\n"
           "  --scene NAME            start in scene NAME instead of the loading screen (a scene of the build list\n"
           "                          gets the game's managers from \"ThingsToLoad\" first)\n"
           "  --stage WORLD STAGE     enter a stage through the scene flow\n"
           "  --frames N              run N frames, then exit\n"
           "  --screenshot N:FILE     write a PNG of frame N, counted from 1 (repeatable)\n"
           "  --stats FILE            write each frame's main-thread CPU time and finished frame time (CSV, ms)\n"
           "  --size WxH              window (or headless picture) size in pixels, e.g. 960x540\n"
           "  --replay FILE           play recorded input\n"
           "  --record FILE           record input\n"
           "  --data-dir DIR          per-user data folder (save file, statistics)\n"
           "  --assets DIR            asset folder (default: assets next to the executable)\n"
           "  --lang CODE             language (ca, en, es, fr, de, it)\n"
           "  --touch | --standalone  user-interface flavour (default: touch when a touch screen is present)\n"
           "  --trace FILE            write one JSON line per frame: time scale, scenes, heroine, input gate, events\n"
           "  --dump-ui N:FILE        after frame N, write every active UI element as JSON (repeatable)\n"
           "  --print-save            print the deciphered save of the data folder as JSON, then exit\n"
           "  --seed-save FILE        write the plain JSON progress document FILE as the save (enciphered), then go on\n"
           "  --debug-overlay         show the developer overlay (frame time, draw calls, scenes, lights, log; F3 toggles)\n"
           "  --autopilot PLAN        play by itself from a JSON plan: press buttons, play the stored stage solutions\n"
           "                          (for the playthrough test; docs/observing.md)\n"
           "  --help                  this text\n"
           "exit status: 0 when the asked work was done, 1 when it failed at run time, 2 for a wrong command line\n";
}

// The list must not include the program name, because the first element is already parsed as an
// option. _error is written only on failure.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& _args, std::string& _error) {
    AppOptions o;
    auto need = [&](std::size_t& _i, int _count) -> bool {
        // _i is still on the option itself. With three arguments and the option at index 1, one
        // value passes (2 < 3) and two fail (3 >= 3). Only the count is tested, so whatever
        // follows is taken as the value.
        if (_i + _count >= _args.size()) {
            _error = _args[_i] + " needs " + std::to_string(_count) + (_count == 1 ? " value" : " values");
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < _args.size(); ++i) {
        // The reference stays on the option's name while i moves on to its values, so error
        // messages below can still use it.
        const std::string& a = _args[i];
        // Options without a value leave i alone. Help only sets a flag and the walk goes on, so a
        // bad argument after it is still an error. The touch and standalone options write the same
        // field, so the later one wins.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--touch") o.touchUi = true;
        else if (a == "--standalone") o.touchUi = false;
        else if (a == "--debug-overlay") o.debugOverlay = true;
        else if (a == "--scene") {
            if (!need(i, 1)) return std::nullopt;
            // This step lands on the value, and the loop's own increment then moves to the next
            // option. Given twice, the later value replaces the earlier.
            o.scene = _args[++i];
        } else if (a == "--stage") {
            if (!need(i, 2)) return std::nullopt;
            if (!ToInt(_args[i + 1], o.stageWorld) || !ToInt(_args[i + 2], o.stageIndex) || o.stageWorld < 0 || o.stageIndex < 0) {
                _error = "--stage needs two whole numbers ≥ 0";
                return std::nullopt;
            }
            // Both values were read by offset above, so the index skips them only now.
            i += 2;
        } else if (a == "--frames") {
            if (!need(i, 1)) return std::nullopt;
            // Zero is allowed, but a negative count is refused: the screenshot check at the end
            // reads a negative value as no frame limit.
            if (!ToInt(_args[++i], o.frames) || o.frames < 0) {
                _error = "--frames needs a whole number ≥ 0";
                return std::nullopt;
            }
        } else if (a == "--screenshot" || a == "--dump-ui") {
            if (!need(i, 1)) return std::nullopt;
            const std::string v = _args[++i];
            // Only the first colon splits, so "120:C:/a.png" gives frame 120 and the file
            // "C:/a.png".
            const auto colon = v.find(':');
            int frame = 0;
            // A missing colon is tested first, since the later tests need a real position. "5:"
            // fails for its empty file name and ":a.png" for its empty number.
            if (colon == std::string::npos || colon + 1 >= v.size() || !ToInt(v.substr(0, colon), frame) || frame < 0) {
                _error = a + " needs FRAME:FILE";
                return std::nullopt;
            }
            (a == "--screenshot" ? o.screenshots : o.uiDumps).emplace_back(frame, v.substr(colon + 1));
        } else if (a == "--size") {
            if (!need(i, 1)) return std::nullopt;
            const std::string v = _args[++i];
            const auto x = v.find('x');
            // "960x540" splits at index 3 into 960 and 540. "960x540x2" fails because the second
            // part is not wholly a number. The sizes go straight into the record, which is dropped
            // on failure.
            if (x == std::string::npos || !ToInt(v.substr(0, x), o.width) || !ToInt(v.substr(x + 1), o.height) || o.width < 64 ||
                o.height < 64 || o.width > 8192 || o.height > 8192) {
                _error = "--size needs WIDTHxHEIGHT, each from 64 to 8192";
                return std::nullopt;
            }
        } else if (a == "--print-save") {
            o.printSave = true;
        } else if (a == "--autopilot") {
            if (!need(i, 1)) return std::nullopt;
            o.autopilot = _args[++i];
        } else if (a == "--seed-save") {
            if (!need(i, 1)) return std::nullopt;
            o.seedSave = _args[++i];
        } else if (a == "--trace") {
            if (!need(i, 1)) return std::nullopt;
            o.traceFile = _args[++i];
        } else if (a == "--data-dir") {
            if (!need(i, 1)) return std::nullopt;
            o.dataDir = _args[++i];
            if (o.dataDir.empty()) {
                // An empty value would silently mean the player's own folder.
                _error = "--data-dir needs a folder name";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!need(i, 1)) return std::nullopt;
            o.assetsDir = _args[++i];
        } else if (a == "--replay") {
            if (!need(i, 1)) return std::nullopt;
            o.replay = _args[++i];
        } else if (a == "--record") {
            if (!need(i, 1)) return std::nullopt;
            o.record = _args[++i];
        } else if (a == "--stats") {
            if (!need(i, 1)) return std::nullopt;
            o.statsFile = _args[++i];
        } else if (a == "--lang") {
            if (!need(i, 1)) return std::nullopt;
            o.lang = _args[++i];
            // The lookup serves only as a test here; the record keeps the code as text.
            if (!LanguageFromCode(o.lang)) {
                _error = "--lang '" + o.lang + "' is not a language of the game; use one of " + LanguageCodeList();
                return std::nullopt;
            }
        } else {
            _error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Done after the walk because --frames may follow --screenshot. With --frames 100, frame 100
    // is accepted and 101 is refused.
    for (const auto& [frame, file] : o.screenshots)
        if (o.frames >= 0 && frame > o.frames) {
            _error = "--screenshot " + std::to_string(frame) + ":" + file + " is after the last frame (--frames " + std::to_string(o.frames) + ")";
            return std::nullopt;
        }
    return o;
}

}  // namespace ozla
