// PNG decoding through libpng's simplified reader: it checks the chunks' CRCs
// and the whole image stream, so a damaged body is refused, not half drawn.
#include "engine/backends/image/PngImage.h"

#include <png.h>

namespace lum::image {

ImageFailure decodePng(const std::string& bytes, Picture& out)
{
    out = {};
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
