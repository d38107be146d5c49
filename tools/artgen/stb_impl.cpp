#include <cstdlib>

#ifdef OZLA_ARTGEN_ZLIB
#include <zlib.h>

// zlib deflates the big map and sheet images several times faster than stb's own compressor.
static unsigned char* ZlibCompress(unsigned char* _data, int _len, int* _outLen, int /*_quality*/) {
    uLongf size = compressBound(static_cast<uLong>(_len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr || compress2(out, &size, _data, static_cast<uLong>(_len), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *_outLen = static_cast<int>(size);
    return out;
}
#define STBIW_ZLIB_COMPRESS ZlibCompress
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
