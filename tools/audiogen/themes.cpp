/*
 * Composes the music as note lists: each theme has a function that picks a key and a chord
 * progression, fills a Score with accompaniment, melody and drums, and returns the notes with a
 * closing chord and mix settings. The Score is seeded from the theme's key string, which ties its
 * random choices to the name. Humanize comes after the layers, since it works on notes already in
 * the Score. ComposeTheme picks the function by key; tempo and loop length stay in the table and
 * are not read by the composers.
 */
#include "themes.hpp"

#include <functional>

#include "melody.hpp"

namespace audiogen {

using I = Instrument;

// loopBars must equal the number of tokens in the theme's progression, one token per bar: 16 for
// Credits, 8 for the others. Nothing here checks this.
const std::vector<ThemeInfo>& Themes() {
    static const std::vector<ThemeInfo> table{
        {"Other", "other", 96, 8},         {"Menu", "menu", 88, 8},         {"Map", "map", 100, 8},
        {"Hills", "hills", 112, 8},        {"Mountains", "mountains", 104, 8}, {"Forest", "forest", 92, 8},
        {"Caves", "caves", 84, 8},         {"Credits", "credits", 90, 16},  {"Congrats", "congrats", 120, 8},
    };
    return table;
}

namespace {

// Hashes the key by xor and multiply, byte by byte, with 64-bit wraparound. Unlike std::hash, the
// result does not depend on the standard library. Changing a theme's key changes its seed, and so
// its random details.
std::uint64_t Seed(const std::string& _s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : _s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The closing chord: the tonic held under the tune's instrument, landing where the loop would have restarted.
std::vector<Note> Ending(const Key& _key, I _pad, int _centre, I _bass, int _bassLow, I _top, int _topOctave, float _vel) {
    std::vector<Note> out;
    // A throwaway one-bar score, used only so that Pads can voice the tonic chord as it does in
    // the loop; its notes are then copied out with their length set to three beats.
    Score s(_key, Progression({"1^9"}), 7);
    s.Pads(_pad, _centre, _vel * 0.8f);
    for (auto& n : s.notes()) {
        n.beats = 3.0;
        out.push_back(n);
    }
    // Folds the tonic into the octave starting at _bassLow, upper end excluded. For tonic 65 and
    // low 41 it goes 65, 53, 41: 53 is exactly an octave up, so it is lowered once more.
    int root = _key.Midi(0);
    while (root < _bassLow) root += 12;
    while (root >= _bassLow + 12) root -= 12;
    out.push_back({0, 3.0, static_cast<double>(root), _vel * 0.8f, _bass, 0});
    // Seven scale degrees make an octave, so _topOctave 1 is the tonic an octave up and 0 the
    // tonic itself. This note ends half a beat before the others.
    out.push_back({0, 2.5, static_cast<double>(_key.Midi(7 * _topOctave)), _vel * 0.7f, _top, 0});
    return out;
}

ThemeScore Other(const ThemeInfo& _t) {
    const Key key{65, Mode::Major};
    // A token such as "5^s4|5" resolves within its bar: the suspended chord holds for two beats,
    // then the plain one takes over.
    Score s(key, Progression({"1^9", "6^7", "4^9", "5^s4|5", "1", "3^7", "4", "2^7|5"}), Seed(_t.key));
    s.Pads(I::SoftPad, 65, 0.55f);
    s.Arpeggio(I::EPiano, "0 1 2 1 3 1 2 1", 60, 0.5, 0.42f, -0.25f);
    s.Bass(I::Bass, "root5", 41, 0.7f);
    // Designated initialisers must follow the order in which the fields are declared, and a field
    // left out keeps its default.
    Melody(s, {.inst = I::Flute, .octave = 1, .low = -3, .high = 6, .rhythms = {"q q h", "e e q h", "dq e q q", "h h", "q e e q q", "w"},
               .form = "abac", .vel = 0.7f, .pan = 0.1f});
    s.Drums(I::Kick, "X.......x.......", 0.55f);
    s.Drums(I::Brush, "....x.......x...", 0.5f, 0.15f, "....x.......x.xo");
    s.Drums(I::Shaker, "..o...o...o...o.", 0.5f, -0.3f);
    s.Humanize(0.008, 0.06f);
    // The last group fills ThemeMix in order: room, wet level, echo time in beats, feedback, echo
    // level. At 96 bpm an echo of 0.75 beats comes about 0.47 s after the note.
    return {s.notes(), Ending(key, I::SoftPad, 65, I::Bass, 41, I::EPiano, 1, 0.7f), {{0.75f, 0.5f, 1.f}, 0.9f, 0.75, 0.3f, 0.45f}};
}

ThemeScore Menu(const ThemeInfo& _t) {
    const Key key{62, Mode::Major};
    Score s(key, Progression({"1^7", "4^7", "6^7", "5^s4|5", "1^7", "4^7", "2^7", "5^7"}), Seed(_t.key));
    s.Pads(I::WarmPad, 64, 0.6f);
    s.Arpeggio(I::EPiano, "0 - 1 2 - 1 3 -", 57, 0.5, 0.4f, -0.2f);
    s.Bass(I::Bass, "bounce", 38, 0.65f);
    Melody(s, {.inst = I::Flute, .octave = 1, .low = -3, .high = 6, .rhythms = {"h q q", "dq e h", "q q q q", "h h", "e e q q q", "w"},
               .form = "abac", .vel = 0.65f, .pan = 0.1f});
    // Sixteen steps of 0.25 beats fill one bar, and only step 12 sounds, so the glockenspiel plays
    // once per bar, on beat 3 counted from 0.
    s.Arpeggio(I::Glock, "- - - - - - - - - - - - 4 - - -", 74, 0.25, 0.25f, 0.4f);
    s.Drums(I::Kick, "X.........x.....", 0.5f);
    s.Drums(I::Rim, "....x.......x...", 0.45f, 0.2f);
    // The empty fill is there only to reach the swing argument; the same grid plays in every bar.
    s.Drums(I::Shaker, "o.o.o.o.o.o.o.o.", 0.4f, -0.3f, "", 0.06);
    s.Humanize(0.01, 0.06f);
    return {s.notes(), Ending(key, I::WarmPad, 64, I::Bass, 38, I::EPiano, 1, 0.7f), {{0.8f, 0.55f, 1.f}, 0.9f, 0.75, 0.3f, 0.35f}};
}

ThemeScore Map(const ThemeInfo& _t) {
    const Key key{67, Mode::Major};
    Score s(key, Progression({"1", "4", "2^7|5", "1", "6^7", "4", "2^7", "5^s4|5"}), Seed(_t.key));
    s.Pads(I::SoftPad, 62, 0.35f);
    s.Arpeggio(I::Pluck, "0 1 2 1 0 1 2 1", 55, 0.5, 0.45f, -0.3f, 1.2);
    s.Bass(I::Bass, "walk", 43, 0.6f);
    Melody(s, {.inst = I::Marimba, .octave = 0, .low = 0, .high = 9, .rhythms = {"q e e q q", "e e q h", "q q e e q", "dq e h", "e e e e q q", "h h"},
               .form = "abac", .vel = 0.7f, .pan = 0.15f});
    s.Drums(I::Kick, "X.......X.......", 0.5f);
    // The fill differs from the main grid by one soft hit on step 14, half a beat before the next
    // bar.
    s.Drums(I::Brush, "....x.......x...", 0.45f, 0.1f, "....x.......x.o.");
    s.Drums(I::Hat, "..x...x...x...x.", 0.5f, -0.25f, "", 0.04);
    s.Humanize(0.008, 0.07f);
    return {s.notes(), Ending(key, I::SoftPad, 62, I::Bass, 43, I::Marimba, 1, 0.7f), {{0.65f, 0.5f, 0.9f}, 0.8f, 0.75, 0.25f, 0.3f}};
}

ThemeScore Hills(const ThemeInfo& _t) {
    const Key key{69, Mode::Major};
    Score s(key, Progression({"1", "5", "6^7", "4", "1", "5", "4^9", "5^s4|5"}), Seed(_t.key));
    s.Pads(I::Strings, 66, 0.45f);
    // Indices beyond the chord's own tones carry on upward, so the figure climbs in overlapping
    // steps past the first octave; the ring of 2.0 replaces the default 1.5.
    s.Arpeggio(I::Harp, "0 2 1 3 2 4 3 5", 57, 0.5, 0.42f, -0.3f, 2.0);
    s.Bass(I::Bass, "root5", 45, 0.65f);
    Melody(s, {.inst = I::Flute, .octave = 0, .low = 0, .high = 9, .rhythms = {"q q q q", "dq e h", "e e q q q", "h q q", "q e e h", "w"},
               .form = "abac", .vel = 0.7f, .pan = 0.1f, .lift = 4});
    s.Arpeggio(I::Glock, "4 - - - - - 2 - - - - - - - - -", 81, 0.25, 0.22f, 0.45f);
    // The hit on step 6, beat 1.5, falls together with the second glockenspiel note above.
    s.Drums(I::Kick, "X.....x.X.......", 0.5f);
    s.Drums(I::Brush, "....x.......x...", 0.45f, 0.1f, "....x.......x.xx");
    s.Drums(I::Shaker, "x.o.x.o.x.o.x.o.", 0.45f, -0.3f);
    s.Humanize(0.007, 0.06f);
    return {s.notes(), Ending(key, I::Strings, 66, I::Bass, 45, I::Glock, 1, 0.7f), {{0.7f, 0.4f, 1.f}, 0.8f, 0.75, 0.25f, 0.3f}};
}

ThemeScore Mountains(const ThemeInfo& _t) {
    const Key key{62, Mode::Lydian};
    // In Lydian the raised fourth makes the chord on degree 2 major, here E major over a D tonic,
    // and the progression leans on it.
    Score s(key, Progression({"1^9", "2", "1^9", "2|5", "6^7", "2", "4^9", "5^s4"}), Seed(_t.key));
    s.Pads(I::SoftPad, 62, 0.6f);
    s.Arpeggio(I::Harp, "0 2 4 - 1 - 3 -", 50, 0.5, 0.35f, -0.4f, 3.0);
    s.Bass(I::SubBass, "hold", 38, 0.6f);
    Melody(s, {.inst = I::Bell, .octave = 1, .low = -3, .high = 5, .rhythms = {"h q q", "w", "dq e h", "h h", "q q h", "w"},
               .form = "abac", .vel = 0.6f, .pan = 0.2f, .legato = 1.0});
    // The only drum part that passes a frequency, 98 Hz for the tom, so fill and swing have to be
    // written out before it.
    s.Drums(I::Tom, "X.......o.......", 0.45f, 0.f, "X.......o...o.o.", 0.0, 98.0);
    s.Drums(I::Shaker, "....o.......o...", 0.4f, -0.35f);
    s.Humanize(0.01, 0.06f);
    return {s.notes(), Ending(key, I::SoftPad, 62, I::SubBass, 38, I::Bell, 1, 0.7f), {{0.9f, 0.35f, 1.f}, 1.1f, 1.5, 0.4f, 0.5f}};
}

ThemeScore Forest(const ThemeInfo& _t) {
    const Key key{64, Mode::Dorian};
    // A bare "7" is the chord on the seventh degree; only a 7 after the caret adds a seventh. In
    // Dorian the raised sixth makes the chord on 4 major.
    Score s(key, Progression({"1^7", "4^9", "1^7", "7", "3^7", "4", "2^7", "5^s4|5"}), Seed(_t.key));
    s.Pads(I::WarmPad, 59, 0.55f);
    s.Arpeggio(I::Pluck, "0 2 1 3 - 2 - 1", 52, 0.5, 0.38f, -0.35f, 1.6);
    s.Bass(I::SubBass, "hold", 40, 0.55f);
    Melody(s, {.inst = I::Flute, .octave = 0, .low = 0, .high = 8, .rhythms = {"h rq q", "dq e h", "q q h", "w", "rq q q q", "h h"},
               .form = "abac", .vel = 0.6f, .pan = 0.15f});
    s.Arpeggio(I::Bell, "- - - - - - - - - - - - - - 4 -", 76, 0.25, 0.18f, 0.5f);
    s.Drums(I::Kick, "X...............", 0.4f);
    // The fill's extra hit on step 14 coincides with the single bell note of each bar.
    s.Drums(I::Rim, "........o.......", 0.4f, 0.3f, "........o.....o.");
    s.Drums(I::Shaker, "..o...o...o...o.", 0.35f, -0.35f);
    s.Humanize(0.01, 0.07f);
    return {s.notes(), Ending(key, I::WarmPad, 59, I::SubBass, 40, I::Flute, 0, 0.6f), {{0.85f, 0.6f, 1.f}, 1.0f, 0.75, 0.35f, 0.45f}};
}

ThemeScore Caves(const ThemeInfo& _t) {
    const Key key{62, Mode::Minor};
    Score s(key, Progression({"1^9", "6", "4^7", "5", "1^9", "6^7", "2|5", "5^s4"}), Seed(_t.key));
    s.Pads(I::WarmPad, 55, 0.55f);
    s.Bass(I::SubBass, "hold", 38, 0.6f);
    s.Arpeggio(I::Bell, "2 - - - - - - - - - 4 - - - - -", 69, 0.25, 0.3f, -0.3f);
    Melody(s, {.inst = I::Bell, .octave = 0, .low = -2, .high = 6, .rhythms = {"h rh", "q q h", "w", "rh h", "h h", "w"},
               .form = "abac", .vel = 0.5f, .pan = 0.25f, .legato = 1.0, .lift = 2});
    s.Drums(I::Kick, "X..x............", 0.45f);
    // Step 10 is also where the second bell note falls, so the two sound together.
    s.Drums(I::Rim, "..........o.....", 0.35f, 0.4f);
    s.Humanize(0.01, 0.08f);
    // The wettest mix of the set: room level, feedback and echo level are all the highest. One
    // beat of echo at 84 bpm is about 0.71 s.
    return {s.notes(), Ending(key, I::WarmPad, 55, I::SubBass, 38, I::Bell, 0, 0.6f), {{0.95f, 0.3f, 1.f}, 1.2f, 1.0, 0.45f, 0.7f}};
}

ThemeScore Credits(const ThemeInfo& _t) {
    const Key key{60, Mode::Major};
    Score s(key, Progression({"1", "5", "6^7", "3^7", "4", "1", "2^7", "5^s4|5", "1", "5", "6^7", "3^7", "4^9", "5|3", "6^7", "2^7|5"}),
            Seed(_t.key));
    s.Pads(I::Strings, 62, 0.45f);
    s.Arpeggio(I::EPiano, "0 1 2 3 2 1 2 1", 55, 0.5, 0.36f, -0.25f, 1.8);
    s.Bass(I::Bass, "root5", 36, 0.6f);
    // The form has eight letters for sixteen bars, the same ratio as the four letters for eight
    // bars in the other themes; change the form and the progression together.
    Melody(s, {.inst = I::Flute, .octave = 1, .low = -3, .high = 6, .rhythms = {"h q q", "dq e h", "q q q q", "h h", "q e e h", "w", "e e q h", "dh q"},
               .form = "abacabad", .vel = 0.65f, .pan = 0.1f});
    s.Arpeggio(I::Glock, "- - - - - - - - 4 - - - - - - -", 79, 0.25, 0.18f, 0.4f);
    s.Drums(I::Kick, "X.......x.......", 0.4f);
    s.Drums(I::Brush, "....o.......o...", 0.45f, 0.1f);
    s.Humanize(0.01, 0.06f);
    return {s.notes(), Ending(key, I::Strings, 62, I::Bass, 36, I::EPiano, 1, 0.65f), {{0.8f, 0.5f, 1.f}, 0.95f, 0.75, 0.3f, 0.35f}};
}

ThemeScore Congrats(const ThemeInfo& _t) {
    const Key key{70, Mode::Major};
    Score s(key, Progression({"1", "4", "1|5", "1", "6", "4", "2|5", "5^s4|5"}), Seed(_t.key));
    s.Pads(I::Strings, 65, 0.45f);
    s.Arpeggio(I::Glock, "0 1 2 3 4 3 2 1", 70, 0.5, 0.3f, -0.35f);
    s.Bass(I::Bass, "bounce", 34, 0.7f);
    Melody(s, {.inst = I::Brass, .octave = 0, .low = -3, .high = 7, .rhythms = {"dq e q q", "h q q", "e e e e q q", "dq e h", "q q e e q", "w"},
               .form = "abac", .vel = 0.75f, .pan = 0.f, .lift = 4});
    s.Drums(I::Kick, "X.......X.x.....", 0.6f);
    // In every fourth bar the fill plays all four sixteenths of the last beat, a short roll that
    // in bar 8 leads back to the start of the loop.
    s.Drums(I::Snare, "....X.......X...", 0.5f, 0.1f, "....X.......XxXX");
    s.Drums(I::Hat, "x.x.x.x.x.x.x.x.", 0.45f, -0.25f);
    s.Humanize(0.005, 0.05f);
    return {s.notes(), Ending(key, I::Strings, 65, I::Bass, 34, I::Brass, 0, 0.8f), {{0.7f, 0.45f, 1.f}, 0.8f, 0.5, 0.25f, 0.25f}};
}

}  // namespace

// Looks the composer up by key in a table built on the first call. The keys here must match those
// in Themes() exactly, or a theme silently gets the fallback.
ThemeScore ComposeTheme(const ThemeInfo& _theme) {
    static const std::vector<std::pair<std::string, std::function<ThemeScore(const ThemeInfo&)>>> composers{
        {"Other", Other},   {"Menu", Menu},     {"Map", Map},         {"Hills", Hills},       {"Mountains", Mountains},
        {"Forest", Forest}, {"Caves", Caves},   {"Credits", Credits}, {"Congrats", Congrats},
    };
    for (const auto& [key, fn] : composers)
        if (key == _theme.key) return fn(_theme);
    // An unknown key gets the harmony and layers of Other but a seed from its own name, so the
    // random details can differ.
    return Other(_theme);
}

}  // namespace audiogen
