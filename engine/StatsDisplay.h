// The statistics display: frames a second, draw calls and frame time of the
// renderer's last frame, white on a dark strip in the bottom left corner. Its
// picture is remade twice a second, so the figures can be read, and it costs
// two quads (counted in the next frame's figures).
#pragma once
#include <string>

#include "engine/Backend.h"

namespace lum {

class StatsDisplay {
public:
    // `now` in seconds; fontPath a full path (nothing is drawn without a font).
    void draw(Renderer& r, TextRasterizer& text, const std::string& fontPath, double now);
    // Gives the picture back to the renderer that made it.
    void release(Renderer& r);

private:
    TextureInfo texture_;
    double builtAt_ = -1e9;
    double smoothedMs_ = 0;
};

}  // namespace lum
