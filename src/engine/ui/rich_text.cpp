/*
 * Turns marked-up text into styled spans and then into positioned runs, each with a single style.
 * ParseRichText tracks the open tags and cuts a span wherever the style changes. LayoutRichText
 * takes those spans, resolves a font and metrics for each, splits them into words and blanks,
 * wraps these into lines and joins neighbours of one span back into runs. It then aligns
 * baselines, shifts lines horizontally and finally drops blank runs, an order that matters because
 * the earlier steps address runs by index. VariantFont supplies bold and italic font files, and an
 * empty result makes the layout set the faux style flags instead.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/render/sprite_library.hpp"

namespace engine {

namespace {

// Accepts a hash followed by six or eight hex digits in either case; with six, alpha stays 255.
// "#ff8000" gives the bytes 255, 128, 0, 255 and so about (1, 0.5, 0, 1). _out is written only on
// success.
bool ParseHexColor(const std::string& _s, Color& _out) {
    if (_s.size() != 7 && _s.size() != 9) return false;
    if (_s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < _s.size(); ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = _s[1 + i * 2 + k];
            byte <<= 4;
            if (c >= '0' && c <= '9') byte |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') byte |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') byte |= unsigned(c - 'A' + 10);
            else return false;
        }
        v[i] = byte;
    }
    _out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

// The lookup is case-sensitive, so "red" matches and "Red" does not.
bool NamedColor(const std::string& _s, Color& _out) {
    static const std::map<std::string, const char*> kNames = {
        {"aqua", "#00ffff"},   {"black", "#000000"},  {"blue", "#0000ff"},      {"brown", "#a52a2a"},  {"cyan", "#00ffff"},
        {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"}, {"grey", "#808080"},   {"gray", "#808080"},
        {"lightblue", "#add8e6"}, {"lime", "#00ff00"}, {"magenta", "#ff00ff"},  {"maroon", "#800000"}, {"navy", "#000080"},
        {"olive", "#808000"},  {"orange", "#ffa500"}, {"purple", "#800080"},    {"red", "#ff0000"},    {"silver", "#c0c0c0"},
        {"teal", "#008080"},   {"white", "#ffffff"},  {"yellow", "#ffff00"}};
    auto it = kNames.find(_s);
    return it != kNames.end() && ParseHexColor(it->second, _out);
}

// The smallest unit of wrapping. The span index leads back to the style, and a Word holds neither
// a space nor a newline.
struct Piece {
    std::string text;
    std::size_t span;
    enum Kind { Word, Space, Newline } kind;
};

}  // namespace

// Returns whether at least one tag was recognised; _out receives the text either way. Tags left
// open simply run to the end, and text made only of tags yields no spans but still returns true.
bool ParseRichText(const std::string& _utf8, std::vector<RichSpan>& _out) {
    _out.clear();
    // Counters rather than flags let tags nest: after two opening bold tags, one closing tag
    // leaves the text bold. Colours and sizes use stacks for the same reason, and the innermost
    // value applies.
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    bool anyTag = false;
    std::string pending;
    // Closes the text gathered so far under the style in force, so it must run before a tag
    // changes that style. Empty text makes no span, and size 0 means the base style's size.
    auto flush = [&] {
        if (pending.empty()) return;
        RichSpan s;
        s.text = std::move(pending);
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.hasColor = !colors.empty();
        if (s.hasColor) s.color = colors.back();
        s.size = sizes.empty() ? 0 : sizes.back();
        _out.push_back(std::move(s));
        pending.clear();
    };
    std::size_t i = 0;
    while (i < _utf8.size()) {
        if (_utf8[i] != '<') {
            pending += _utf8[i++];
            continue;
        }
        const std::size_t close = _utf8.find('>', i + 1);
        // With no closing bracket within 40 bytes, the '<' is ordinary text. Only that one
        // character is consumed, so a real tag shortly after it is still found.
        if (close == std::string::npos || close - i > 40) {
            pending += _utf8[i++];
            continue;
        }
        const std::string tag = _utf8.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        // Tag names must match exactly. A closing tag with nothing open counts as unknown, which
        // keeps the counters from going negative and the stacks from being popped empty. A size
        // takes one to four digits, so std::stoi cannot overflow, and zero is refused because it
        // already means the base size.
        if (tag == "b") flush(), ++bold;
        else if (tag == "/b" && bold > 0) flush(), --bold;
        else if (tag == "i") flush(), ++italic;
        else if (tag == "/i" && italic > 0) flush(), --italic;
        else if (tag.rfind("color=", 0) == 0 && (ParseHexColor(tag.substr(6), c) || NamedColor(tag.substr(6), c))) flush(), colors.push_back(c);
        else if (tag == "/color" && !colors.empty()) flush(), colors.pop_back();
        else if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() < 10 &&
                 std::all_of(tag.begin() + 5, tag.end(), [](char _ch) { return _ch >= '0' && _ch <= '9'; }) && std::stoi(tag.substr(5)) > 0)
            flush(), sizes.push_back(std::stoi(tag.substr(5)));
        else if (tag == "/size" && !sizes.empty()) flush(), sizes.pop_back();
        else known = false;
        // Unknown tags stay visible as text. In "a < b <b>c" the first bracket pairs with the only
        // '>', giving the tag " b <b"; just its '<' is emitted, and the scan then reaches the real
        // bold tag.
        if (!known) {
            pending += _utf8[i++];
            continue;
        }
        anyTag = true;
        i = close + 1;
    }
    flush();
    return anyTag;
}

// Gives the path of the font's styled sibling file, or an empty string when there is none. Misses
// are cached too, so a font file added while the program runs is not noticed once its style was
// asked for.
std::string VariantFont(const std::string& _regular, bool _bold, bool _italic) {
    if (!_bold && !_italic) return _regular;
    static std::map<std::pair<std::string, int>, std::string> cache;
    const int key = (_bold ? 1 : 0) | (_italic ? 2 : 0);
    auto it = cache.find({_regular, key});
    if (it != cache.end()) return it->second;
    std::string stem = _regular, ext;
    // The dot must come after the first character of the file name, so dots in folder names and
    // leading dots do not count as an extension. Without a slash, rfind gives npos and adding 1
    // wraps to 0, which makes the test dot > 0. "fonts/Body.ttf" splits into "fonts/Body" and
    // ".ttf".
    if (const std::size_t dot = _regular.rfind('.'); dot != std::string::npos && dot > _regular.rfind('/') + 1) {
        stem = _regular.substr(0, dot);
        ext = _regular.substr(dot);
    }
    std::vector<std::string> suffixes;
    // The first existing name wins. Bold italic does not settle for a bold-only file; it returns
    // empty.
    if (_bold && _italic) suffixes = {"-BoldOblique", "-BoldItalic"};
    else if (_bold) suffixes = {"-Bold"};
    else suffixes = {"-Oblique", "-Italic"};
    std::string found;
    for (const auto& s : suffixes) {
        std::error_code ec;
        // The error_code overload reports failure as false instead of throwing, so an unreadable
        // path counts as a missing font.
        if (std::filesystem::exists(SpriteLibrary::AssetPath(stem + s + ext), ec)) {
            found = stem + s + ext;
            break;
        }
    }
    cache[{_regular, key}] = found;
    return found;
}

// Run positions start at the top left, with y growing downwards. A _wrapPx of zero or less turns
// wrapping off. Span sizes are multiplied by _pixelScale while the size in _base is used as it is,
// so that one must already be in pixels. An empty span list still gives one line of the base
// height.
RichLayout LayoutRichText(const std::vector<RichSpan>& _spans, const TextStyle& _base, int _wrapPx, float _pixelScale) {
    RichLayout out;
    // Style of each span once.
    struct SpanStyle {
        TextStyle style;
        bool fauxBold, fauxItalic;
        int spaceWidth, height, lineHeight;
    };
    std::vector<SpanStyle> styles;
    styles.reserve(_spans.size());
    for (const RichSpan& s : _spans) {
        SpanStyle st{_base, false, false, 0, 0, 0};
        // Wrapping and alignment happen here across all spans, so the style handed on for a single
        // run must ask for neither.
        st.style.wrapWidth = 0;
        st.style.align = TextAlign::Left;
        if (s.size > 0) st.style.size = std::max(1, static_cast<int>(std::lround(s.size * _pixelScale)));
        if (s.bold || s.italic) {
            const std::string v = VariantFont(_base.font, s.bold, s.italic);
            if (!v.empty()) st.style.font = v;
            else st.fauxBold = s.bold, st.fauxItalic = s.italic;
        }
        st.spaceWidth = TextRenderer::Measure(" ", st.style).x;
        st.height = TextRenderer::Measure("Ag", st.style).y;
        // Negative line spacing counts as zero, and the minimum of 1 makes every line advance. It
        // also lets a step of 0 further down mean a line without runs.
        st.lineHeight = std::max(1, static_cast<int>(std::lround(TextRenderer::LineHeight(st.style) * std::max(0.f, _base.lineSpacing))));
        styles.push_back(st);
    }
    std::vector<Piece> pieces;
    for (std::size_t si = 0; si < _spans.size(); ++si) {
        const std::string& t = _spans[si].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                pieces.push_back({"\n", si, Piece::Newline});
                ++i;
            } else if (t[i] == ' ') {
                // Every space is its own piece, so repeated spaces keep their full width and can
                // be dropped together at a wrap.
                pieces.push_back({" ", si, Piece::Space});
                ++i;
            } else {
                // Scanning bytes is fine for UTF-8, as the bytes for space and newline never occur
                // inside a multi-byte character. A word that crosses a span boundary becomes two
                // pieces, and a wrap may fall between them.
                std::size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
                pieces.push_back({t.substr(i, j - i), si, Piece::Word});
                i = j;
            }
        }
    }
    // Greedy wrap into lines of pieces.
    std::vector<std::vector<Piece>> lines(1);
    int x = 0;
    // Blanks wait here until a word follows on the same line. A wrap or a newline discards them,
    // so they do not widen the line they would have ended.
    std::vector<Piece> spaces;
    int spaceWidth = 0;
    for (Piece& p : pieces) {
        if (p.kind == Piece::Newline) {
            lines.emplace_back();
            x = 0;
            spaces.clear();
            spaceWidth = 0;
            continue;
        }
        if (p.kind == Piece::Space) {
            spaceWidth += styles[p.span].spaceWidth;
            spaces.push_back(p);
            continue;
        }
        const int w = TextRenderer::Measure(p.text, styles[p.span].style).x;
        // With a limit of 100, two words of 60 and a space of 5, the sum 125 starts a new line and
        // the space is lost. A word wider than the limit stays whole, and the empty-line test
        // keeps it from leaving a blank line above itself. Leading spaces take the else branch and
        // survive as an indent.
        if (_wrapPx > 0 && !lines.back().empty() && x + spaceWidth + w > _wrapPx) {
            lines.emplace_back();
            x = 0;
        } else {
            for (auto& s : spaces) lines.back().push_back(s);
            x += spaceWidth;
        }
        spaces.clear();
        spaceWidth = 0;
        lines.back().push_back(p);
        x += w;
    }
    // Blanks at the very end of the text are kept and count towards the last line's width.
    for (auto& s : spaces) lines.back().push_back(s);
    // Runs: neighbours of one span on one line render as one texture.
    int y = 0;
    const int baseLine = std::max(1, static_cast<int>(std::lround(TextRenderer::LineHeight(_base) * std::max(0.f, _base.lineSpacing))));
    const int baseHeight = TextRenderer::Measure("Ag", _base).y;
    std::vector<std::pair<std::size_t, int>> lineRuns;  // first run, width
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::size_t first = out.runs.size();
        int step = 0, height = 0, lx = 0;
        for (std::size_t k = 0; k < lines[li].size();) {
            const std::size_t span = lines[li][k].span;
            std::string text;
            while (k < lines[li].size() && lines[li][k].span == span) text += lines[li][k++].text;
            RichRun run;
            run.text = std::move(text);
            run.style = styles[span].style;
            run.fauxBold = styles[span].fauxBold;
            run.fauxItalic = styles[span].fauxItalic;
            run.hasColor = _spans[span].hasColor;
            run.color = _spans[span].color;
            // The joined text is measured afresh and this width places the next run; the sum of
            // the word widths served only to choose the breaks.
            run.size = TextRenderer::Measure(run.text, run.style);
            run.position = {lx, y};
            lx += run.size.x;
            step = std::max(step, styles[span].lineHeight);
            height = std::max(height, styles[span].height);
            out.runs.push_back(std::move(run));
        }
        // Only a line without pieces gets here with step 0, such as one between two newlines, and
        // it takes the base style's metrics.
        if (step == 0) step = baseLine, height = baseHeight;
        // Runs of different sizes share a baseline. One family scales ascent and height together, so a fixed share
        // of each run's height stands in for its ascent.
        constexpr float kAscent = 0.8f;
        int ascent = 0, descent = 0;
        // Finds the highest ascent on the line, then lowers each run by the difference to its own.
        // Runs 20 and 40 high have ascents 16 and 32, so the smaller one starts 16 lower and both
        // baselines lie at y + 32.
        for (std::size_t r = first; r < out.runs.size(); ++r) {
            ascent = std::max(ascent, static_cast<int>(std::lround(out.runs[r].size.y * kAscent)));
            descent = std::max(descent, out.runs[r].size.y - static_cast<int>(std::lround(out.runs[r].size.y * kAscent)));
        }
        if (first < out.runs.size()) height = std::max(height, ascent + descent);
        for (std::size_t r = first; r < out.runs.size(); ++r)
            out.runs[r].position.y = y + ascent - static_cast<int>(std::lround(out.runs[r].size.y * kAscent));
        lineRuns.emplace_back(first, lx);
        out.size.x = std::max(out.size.x, lx);
        // Overwritten for each line, so the last one decides: two lines of height 20 with a step
        // of 24 give 44, not 48.
        out.size.y = y + height;
        y += step;
    }
    // Horizontal alignment per line.
    for (std::size_t li = 0; li < lineRuns.size(); ++li) {
        // A line's runs end where the next line's begin. These are indices into out.runs, so blank
        // runs can be erased only after this loop.
        const std::size_t end = li + 1 < lineRuns.size() ? lineRuns[li + 1].first : out.runs.size();
        int shift = 0;
        // Lines align within the widest line, not within _wrapPx. If the widest is 100 and this
        // one is 60, centring shifts it by 20.
        if (_base.align == TextAlign::Center) shift = (out.size.x - lineRuns[li].second) / 2;
        else if (_base.align == TextAlign::Right) shift = out.size.x - lineRuns[li].second;
        for (std::size_t r = lineRuns[li].first; r < end; ++r) out.runs[r].position.x += shift;
    }
    // Runs of blanks only draw nothing.
    out.runs.erase(std::remove_if(out.runs.begin(), out.runs.end(),
                                  [](const RichRun& _r) { return _r.text.find_first_not_of(' ') == std::string::npos; }),
                   out.runs.end());
    // Counts empty lines too, so it is at least 1 even when no runs remain.
    out.lines = static_cast<int>(lines.size());
    return out;
}

}  // namespace engine
