// PNG chunks around a zlib stream of filtered rows (filter 0 on every row),
// written atomically.
#include "desktop/Png.h"

#include <zlib.h>

#include <cstdint>

#include "engine/Backend.h"

namespace lumora::desktop {

namespace {

void putBE32(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBE32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBE32(out, static_cast<uint32_t>(
                     ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    const size_t stride = size_t(width) * 4;
    std::string ihdr;
    putBE32(ihdr, static_cast<uint32_t>(width));
    putBE32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", ihdr);

    // The rows go through zlib one at a time, straight into the IDAT chunk:
    // a shot holds the picture once, plus what it packs to (a filtered copy
    // and a buffer for the worst case would each be another picture's size).
    const size_t idat = png.size();
    png.append(4, '\0');  // the length, once known
    png += "IDAT";
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) return false;
    bool ok = true;
    auto feed = [&](const unsigned char* bytes, size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(bytes);
        z.avail_in = static_cast<uInt>(n);
        int status = Z_OK;
        do {
            unsigned char out[1 << 16];
            z.next_out = out;
            z.avail_out = sizeof out;
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR || (flush == Z_FINISH && status == Z_BUF_ERROR)) ok = false;
            png.append(reinterpret_cast<const char*>(out), sizeof out - z.avail_out);
        } while (ok && (flush == Z_FINISH ? status != Z_STREAM_END : z.avail_out == 0));
    };
    const unsigned char filterNone = 0;
    for (int y = 0; y < height && ok; ++y) {
        feed(&filterNone, 1, Z_NO_FLUSH);
        feed(rgba.data() + size_t(y) * stride, stride, Z_NO_FLUSH);
    }
    if (ok) feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    if (!ok) return false;
    const size_t packed = png.size() - idat - 8;
    std::string length;
    putBE32(length, static_cast<uint32_t>(packed));
    png.replace(idat, 4, length);
    putBE32(png, static_cast<uint32_t>(
                     ::crc32(0, reinterpret_cast<const Bytef*>(png.data() + idat + 4), static_cast<uInt>(packed + 4))));
    putChunk(png, "IEND", "");

    // Whole or not at all: a full disk leaves no cut picture behind, and
    // the temporary file of a failed write is removed.
    lum::FileError error;
    return lum::localFiles()->writeAtomically(path, png, error);
}

}  // namespace lumora::desktop
