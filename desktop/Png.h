// Screenshots as PNG files: RGBA8 rows in a zlib stream, nothing more.
#pragma once
#include <string>
#include <vector>

namespace lumora::desktop {

// Writes RGBA8 pixels (top row first) as a PNG file. False on any failure.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace lumora::desktop
