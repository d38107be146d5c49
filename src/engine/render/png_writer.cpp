/*
 * Encodes 8-bit RGBA pixels as a PNG file, through stb_image_write under Emscripten and through
 * zlib elsewhere. In the zlib build Write puts out the signature and header, then filters one row
 * at a time into a small buffer and feeds it to a single deflate stream. Compressed bytes collect
 * in a 64 KiB buffer, and Chunk wraps what is there in an IDAT chunk with length and checksum. The
 * IEND chunk must come last.
 */
#include "engine/render/png_writer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <stb_image_write.h>
#else
#include <zlib.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

bool PngWriter::Write(const std::string& _path, int _width, int _height, const std::uint8_t* _rgba, std::string* _why) {
    // The browser build has no system zlib; the page's screenshots are small.
    if (stbi_write_png(_path.c_str(), _width, _height, 4, _rgba, _width * 4)) return true;
    if (_why) *_why = "cannot write the PNG";
    return false;
}

#else

namespace {

struct FileCloser {
    void operator()(std::FILE* _f) const { std::fclose(_f); }
};

// PNG stores integers with the high byte first, whatever the host does: 300 becomes 00 00 01 2C.
void Put32(std::uint8_t* _p, std::uint32_t _v) {
    _p[0] = std::uint8_t(_v >> 24);
    _p[1] = std::uint8_t(_v >> 16);
    _p[2] = std::uint8_t(_v >> 8);
    _p[3] = std::uint8_t(_v);
}

// The checksum covers the type and the data but not the length, so it starts at head + 4. IEND has
// no data and passes null, which is why a zero size skips both the checksum and the write of
// _data.
bool Chunk(std::FILE* _f, const char* _type, const std::uint8_t* _data, std::size_t _size) {
    std::uint8_t head[8];
    Put32(head, std::uint32_t(_size));
    std::memcpy(head + 4, _type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (_size) crc = crc32(crc, _data, uInt(_size));
    std::uint8_t tail[4];
    Put32(tail, std::uint32_t(crc));
    return std::fwrite(head, 1, 8, _f) == 8 && (!_size || std::fwrite(_data, 1, _size, _f) == _size) && std::fwrite(tail, 1, 4, _f) == 4;
}

}  // namespace

bool PngWriter::Write(const std::string& _path, int _width, int _height, const std::uint8_t* _rgba, std::string* _why) {
    auto fail = [&](const std::string& _reason) {
        if (_why) *_why = _reason;
        return false;
    };
    if (_width <= 0 || _height <= 0 || !_rgba) return fail("no pixels");
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(_path.c_str(), "wb"));
    if (!file) return fail(std::strerror(errno));
    std::FILE* f = file.get();
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::uint8_t ihdr[13] = {};
    Put32(ihdr, std::uint32_t(_width));
    Put32(ihdr + 4, std::uint32_t(_height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    if (std::fwrite(kSignature, 1, 8, f) != 8 || !Chunk(f, "IHDR", ihdr, sizeof ihdr)) return fail("cannot write");

    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return fail("cannot start compressing");
    const std::size_t row = std::size_t(_width) * 4;
    std::vector<std::uint8_t> line(row + 1);
    std::vector<std::uint8_t> out(1 << 16);
    bool ok = true;
    auto drain = [&](int _flush) {
        // A full output buffer means deflate may hold more, so it is called again until it leaves
        // room.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            const int r = deflate(&z, _flush);
            if (r == Z_STREAM_ERROR) return false;
            const std::size_t n = out.size() - z.avail_out;
            if (n && !Chunk(f, "IDAT", out.data(), n)) return false;
        } while (z.avail_out == 0);
        return true;
    };
    for (int y = 0; y < _height && ok; ++y) {
        // Each row stored as its difference to the pixel on its left: screenshots are mostly smooth.
        const std::uint8_t* src = _rgba + std::size_t(y) * row;
        // Filter type 1 applies to the whole row. The first pixel has no left neighbour and is
        // stored as it is; differences wrap at 256, so 10 after 20 is stored as 246.
        line[0] = 1;
        for (std::size_t i = 0; i < row; ++i) line[i + 1] = std::uint8_t(src[i] - (i >= 4 ? src[i - 4] : 0));
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        ok = drain(Z_NO_FLUSH);
    }
    ok = ok && drain(Z_FINISH);
    deflateEnd(&z);
    if (!ok || !Chunk(f, "IEND", nullptr, 0)) return fail("cannot write");
    // Buffered bytes can still fail on their way to the disk, so they are flushed while the error
    // can be returned.
    if (std::fflush(f) != 0) return fail(std::strerror(errno));
    return true;
}

#endif

}  // namespace engine
