/*
 * Smooths the renderer's frame time on each draw, but turns the figures into a text texture only
 * when half a second has passed or no texture exists; the strip and the text quad are then sized
 * from that texture.
 */
#include "engine/StatsDisplay.h"

#include <cstdio>

namespace lum {

void StatsDisplay::draw(Renderer& r, TextRasterizer& text, const std::string& fontPath, double now)
{
    double ms = r.stats().frameMs;
    // A running average with a tenth of the weight on the newest frame: 10 ms followed by 20 ms
    // gives 11. Zero counts as no sample yet.
    smoothedMs_ = smoothedMs_ == 0 ? ms : smoothedMs_ * 0.9 + ms * 0.1;
    if (now - builtAt_ >= 0.5 || !texture_) {
        builtAt_ = now;
        char line[128];
        std::snprintf(line, sizeof line, "%.1f fps  %d draws  %.2f ms  overdraw %.2f",
                      smoothedMs_ > 0 ? 1000.0 / smoothedMs_ : 0.0, r.stats().drawCalls, smoothedMs_,
                      r.stats().overdraw);
        TextStyle style;
        style.fontPath = fontPath;
        style.size = 18;
        style.align = TextAlign::Left;
        TextImage img;
        // The old texture goes first, so a failed render leaves none and the next draw tries
        // again.
        release(r);
        if (!fontPath.empty() && text.render(style, line, img))
            texture_ = r.createTexture(img.width, img.height, img.rgba.data());
    }
    if (!texture_) return;
    const TextureInfo& t = texture_;
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    r.drawRect({0, 0, w + 8, h + 4}, {0, 0, 0, 160});
    Quad q;
    q.v[0] = {4, 2, t.u0, t.v1};
    q.v[1] = {4 + w, 2, t.u1, t.v1};
    q.v[2] = {4, 2 + h, t.u0, t.v0};
    q.v[3] = {4 + w, 2 + h, t.u1, t.v0};
    q.color = {255, 255, 255, 255};
    r.drawQuad(t, q, kBlendNormal);
}

void StatsDisplay::release(Renderer& r)
{
    if (texture_) r.destroyTexture(texture_);
    texture_ = {};
}

}  // namespace lum
