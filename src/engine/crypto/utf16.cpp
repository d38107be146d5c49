/*
 * Converts text between UTF-8 and UTF-16LE by way of whole code points. Each direction validates a
 * sequence while decoding it, then writes it in the other form, and one bad sequence makes the
 * whole call answer nullopt.
 */
#include "engine/crypto/utf16.hpp"

namespace engine {

namespace {

// Low byte first: 0x20AC is stored as AC 20.
void PutUnit(Bytes& _out, std::uint32_t _unit) {
    _out.push_back(static_cast<std::uint8_t>(_unit & 0xFF));
    _out.push_back(static_cast<std::uint8_t>(_unit >> 8));
}

// Expects a valid code point; both callers in ToUtf8 have dealt with surrogates before. 0x20AC
// takes the three-byte branch and gives E2 82 AC.
void PutUtf8(std::string& _out, std::uint32_t _cp) {
    if (_cp < 0x80) {
        _out.push_back(static_cast<char>(_cp));
    } else if (_cp < 0x800) {
        _out.push_back(static_cast<char>(0xC0 | (_cp >> 6)));
        _out.push_back(static_cast<char>(0x80 | (_cp & 0x3F)));
    } else if (_cp < 0x10000) {
        _out.push_back(static_cast<char>(0xE0 | (_cp >> 12)));
        _out.push_back(static_cast<char>(0x80 | ((_cp >> 6) & 0x3F)));
        _out.push_back(static_cast<char>(0x80 | (_cp & 0x3F)));
    } else {
        _out.push_back(static_cast<char>(0xF0 | (_cp >> 18)));
        _out.push_back(static_cast<char>(0x80 | ((_cp >> 12) & 0x3F)));
        _out.push_back(static_cast<char>(0x80 | ((_cp >> 6) & 0x3F)));
        _out.push_back(static_cast<char>(0x80 | (_cp & 0x3F)));
    }
}

}  // namespace

std::optional<Bytes> Utf16::FromUtf8(std::string_view _utf8) {
    Bytes out;
    // An upper bound: 1 to 3 input bytes give one unit of 2 bytes, and 4 input bytes give two
    // units.
    out.reserve(_utf8.size() * 2);
    std::size_t i = 0;
    while (i < _utf8.size()) {
        const auto b0 = static_cast<std::uint8_t>(_utf8[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        // Smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        std::uint32_t min = 0;
        if (b0 < 0x80) {
            cp = b0, len = 1, min = 0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F, len = 2, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F, len = 3, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07, len = 4, min = 0x10000;
        } else {
            // Stray continuation bytes (80 to BF) and lead bytes from F8 up end here.
            return std::nullopt;
        }
        // Must come before the loop, which reads up to len - 1 bytes ahead.
        if (i + len > _utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<std::uint8_t>(_utf8[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp < 0x10000) {
            PutUnit(out, cp);
        } else {
            // Splits the remaining 20 bits into two halves of 10: U+1F600 gives v = 0xF600, then
            // D83D and DE00.
            const std::uint32_t v = cp - 0x10000;
            PutUnit(out, 0xD800 | (v >> 10));
            PutUnit(out, 0xDC00 | (v & 0x3FF));
        }
        i += len;
    }
    return out;
}

std::optional<std::string> Utf16::ToUtf8(ByteView _utf16le) {
    if (_utf16le.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(_utf16le.size() / 2);
    const std::size_t units = _utf16le.size() / 2;
    auto unitAt = [&](std::size_t _k) { return static_cast<std::uint32_t>(_utf16le[2 * _k]) | (static_cast<std::uint32_t>(_utf16le[2 * _k + 1]) << 8); };
    for (std::size_t k = 0; k < units; ++k) {
        const std::uint32_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 >= units) return std::nullopt;
            const std::uint32_t low = unitAt(k + 1);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Joins the halves again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            // Steps over the low half, which the loop would otherwise meet alone and refuse.
            ++k;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            PutUtf8(out, u);
        }
    }
    return out;
}

}  // namespace engine
