// Lines of text drawn straight onto the frame by the platform side (the
// corner, the desktop's cards): each string rasterised once, in the game's
// own bold font, or the system's when the game's fonts are missing.
#pragma once
#include <map>
#include <string>

#include "engine/Engine.h"

namespace lumora::corner {

class Lettering {
public:
    // Centred on `centre` (design units); nothing when no font renders it.
    void draw(lum::Renderer& r, const std::string& text, float size, lum::Vec2 centre, lum::Color4 ink);
    // Width of the text as drawn (0 when it cannot be).
    float width(lum::Renderer& r, const std::string& text, float size);

private:
    const lum::TextureInfo& label(lum::Renderer& r, const std::string& text, float size);

    std::map<std::string, lum::TextureInfo> labels_;
};

}  // namespace lumora::corner
