// PNG decoding through libpng's simplified reader: it checks the chunks' CRCs
// and the whole image stream, so a damaged body is refused, not half drawn.
#include "engine/backends/image/PngImage.h"

#include <png.h>

namespace lum::image {

namespace {

// The sides the header names, read before libpng: it refuses sides past its
// own limit (a million pixels) as an error, which would read as damaged.
bool headerSides(const std::string& bytes, uint32_t& width, uint32_t& height)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace

ImageFailure decodePng(const std::string& bytes, Picture& out)
{
    out = {};
    uint32_t width = 0, height = 0;
    if (headerSides(bytes, width, height) &&
        (width > static_cast<uint32_t>(kMaxTextureSide) || height > static_cast<uint32_t>(kMaxTextureSide)))
        return ImageFailure::TooLarge;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return ImageFailure::Unreadable;
    if (image.width > static_cast<png_uint_32>(kMaxTextureSide) ||
        image.height > static_cast<png_uint_32>(kMaxTextureSide)) {
        png_image_free(&image);
        return ImageFailure::TooLarge;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return ImageFailure::Unreadable;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return ImageFailure::None;
}

ImageFailure readPicture(FileSystem& files, const std::string& path, std::string& bytes)
{
    switch (files.read(path, bytes, kMaxImageFileBytes)) {
    case ReadResult::Ok:
        return ImageFailure::None;
    case ReadResult::Missing:
        return ImageFailure::Missing;
    case ReadResult::TooLarge:
        return ImageFailure::TooLarge;
    case ReadResult::Failed:
        break;
    }
    return ImageFailure::Unreadable;
}

ImageFailure loadPng(FileSystem& files, const std::string& path, Picture& out)
{
    std::string bytes;
    ImageFailure failure = readPicture(files, path, bytes);
    return failure == ImageFailure::None ? decodePng(bytes, out) : failure;
}

}  // namespace lum::image
