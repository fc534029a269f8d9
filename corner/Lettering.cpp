/*
 * Turns strings into textures on first use and draws them as centred quads. Both width() and
 * draw() go through label(), so measuring a text also prepares it for drawing.
 */
#include "corner/Lettering.h"

namespace lumora::corner {

namespace {

constexpr const char* kGameFont = "Heavitas.ttf";
// The desktop's own fallback (a phone always has the game's fonts).
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

const lum::TextureInfo& Lettering::label(lum::Renderer& r, const std::string& text, float size)
{
    // The size is cut to a whole number: 40 and 40.5 share the key "40:text" and whichever texture
    // was made first.
    std::string key = std::to_string(static_cast<int>(size)) + ":" + text;
    if (auto it = labels_.find(key); it != labels_.end()) return it->second;
    lum::TextureInfo t;
    lum::TextStyle style;
    style.size = size;
    lum::TextImage image;
    for (const std::string& font : {lum::Director::get().assetPath(kGameFont), std::string(kSystemFont)}) {
        style.fontPath = font;
        // An empty path, a failed render or an empty image moves on to the next font.
        if (font.empty() || !lum::Director::get().text().render(style, text, image) || image.width <= 0) continue;
        t = r.createTexture(image.width, image.height, image.rgba.data());
        break;
    }
    // A failure is stored too, as an empty texture, so a text no font can render is not tried
    // again every frame.
    return labels_.emplace(key, t).first->second;
}

float Lettering::width(lum::Renderer& r, const std::string& text, float size)
{
    return static_cast<float>(label(r, text, size).width);
}

void Lettering::draw(lum::Renderer& r, const std::string& text, float size, lum::Vec2 centre, lum::Color4 ink)
{
    const lum::TextureInfo& t = label(r, text, size);
    if (!t) return;
    float x0 = centre.x - t.width / 2.0f, x1 = centre.x + t.width / 2.0f;
    float y0 = centre.y - t.height / 2.0f, y1 = centre.y + t.height / 2.0f;
    lum::Quad q;
    // The lower corners take v1 and the upper ones v0; swapped, the text would stand on its head.
    q.v[0] = {x0, y0, t.u0, t.v1};
    q.v[1] = {x1, y0, t.u1, t.v1};
    q.v[2] = {x0, y1, t.u0, t.v0};
    q.v[3] = {x1, y1, t.u1, t.v0};
    q.color = ink;
    r.drawQuad(t, q, lum::kBlendNormal);
}

}  // namespace lumora::corner
