// Decodes a picture file's bytes. Every renderer loads through this, so a
// headless run takes and refuses exactly the pictures a window does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace lum::image {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // RGBA8 straight alpha, top row first
};

// A whole, valid PNG of at most kMaxTextureSide on a side: None and the
// picture. TooLarge is decided from the header, before any pixel is made.
ImageFailure decodePng(const std::string& bytes, Picture& out);

// A picture file's bytes through `files` (at most kMaxImageFileBytes).
ImageFailure readPicture(FileSystem& files, const std::string& path, std::string& bytes);

// readPicture, then decodePng.
ImageFailure loadPng(FileSystem& files, const std::string& path, Picture& out);

}  // namespace lum::image
