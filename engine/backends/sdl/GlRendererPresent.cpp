// The held window frame drawn where it differs from the picture shown, the
// present, and reading the picture back. FrameRetention says what to draw and
// show; this draws it, always into the back buffer, so every pixel is blended
// exactly as a whole frame there blends it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/backends/sdl/GlRendererImpl.h"

namespace lum::sdl {

bool GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    flushPass();
    drawHeld(true);  // a picture read is always drawn whole
    // The canvas, without the bars beside it.
    const int dw = windowPass_.width, dh = windowPass_.height, stride = windowWidth_;
    width = static_cast<int>(kDesignSize.width);
    height = static_cast<int>(kDesignSize.height);
    const size_t row = static_cast<size_t>(width) * 4;
    if (dw == width && dh == height && stride == width && windowHeight_ == height && windowPass_.x == 0 &&
        windowPass_.y == 0) {
        // The window is the canvas: read in place and turn the rows over, so
        // a shot holds the picture once.
        readBackBuffer(rgba);
        std::vector<uint8_t> swap(row);
        for (int y = 0; y < height / 2; ++y) {
            uint8_t* top = &rgba[static_cast<size_t>(y) * row];
            uint8_t* bottom = &rgba[static_cast<size_t>(height - 1 - y) * row];
            std::memcpy(swap.data(), top, row);
            std::memcpy(top, bottom, row);
            std::memcpy(bottom, swap.data(), row);
        }
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no alpha
        gl_.releaseDrawnTextures();  // headless, nothing may draw again until the next shot
        return true;
    }
    std::vector<uint8_t> raw;
    readBackBuffer(raw);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // GL rows run bottom-up; a resized window is sampled back to the design size.
    for (int y = 0; y < height; ++y) {
        int sy = windowPass_.y + dh - 1 - static_cast<int>((static_cast<int64_t>(y) * dh) / height);
        const uint8_t* src = &raw[(static_cast<size_t>(sy) * stride + windowPass_.x) * 4];
        uint8_t* dst = &rgba[static_cast<size_t>(y) * width * 4];
        if (dw == width) {
            std::memcpy(dst, src, row);
        } else {
            for (int x = 0; x < width; ++x) {
                int sx = static_cast<int>((static_cast<int64_t>(x) * dw) / width);
                std::memcpy(dst + x * 4, src + sx * 4, 4);
            }
        }
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 255;  // the window shows no alpha
    }
    gl_.releaseDrawnTextures();
    return true;
}

// A texture going away: a held frame that draws it is drawn now, while it
// still exists, and the picture shown no longer draws it.
void GlRenderer::letGo(const TextureInfo& t)
{
    if (retention_.holds(t)) drawHeld(true);
    retention_.forget(t);
}

// The held frame, drawn where it differs from the picture shown (all of it
// when `whole`); false when it is that picture.
bool GlRenderer::drawHeld(bool whole)
{
    const PixelBox canvas = onWindow({0, 0, windowPass_.width, windowPass_.height});
    if (retention_.holding() &&
        (shownWidth_ != windowWidth_ || shownHeight_ != windowHeight_ || !(shownCanvas_ == canvas))) {
        // A new size: the whole picture, bars and all.
        shownWidth_ = windowWidth_;
        shownHeight_ = windowHeight_;
        shownCanvas_ = canvas;
        whole = true;
        // Shown without swaps, the GL drawable keeps the size it had at the
        // last swap (Mesa's software GLX reads the window's size only after
        // one). A swap of the picture shown lets it take the new size before
        // this frame is drawn into it.
        if (showBoxes_) {
            SDL_GL_SwapWindow(window_);
            sizeUnsure_ = true;
        }
    }
    const Size units{windowPass_.unitsX, windowPass_.unitsY};
    std::optional<FrameRetention::Plan> plan = retention_.plan(whole, windowPass_.width, windowPass_.height, units,
                                                               [this](const TextureInfo& t) { return contentOf(t); });
    if (!plan) return false;
    if (plan->changed) {
        drawChanges(*plan);
        takeFigures();
    }
    retention_.settle(*plan, frameOpen_);
    return plan->changed;
}

void GlRenderer::drawChanges(const FrameRetention::Plan& p)
{
    applyPass(windowPass_);
    const auto& quads = retention_.heldQuads();
    const auto& textures = retention_.heldTextures();
    if (p.whole) {
        clearColor_ = retention_.heldClear();
        clearBars();
        drawRecorded(quads, textures, retention_.heldClear(), nullptr);
    } else {
        if (p.restoreKept) restoreKept();
        glEnable(GL_SCISSOR_TEST);
        for (const PixelBox& b : p.boxes.boxes()) {
            const PixelBox on = onWindow(b);
            glScissor(on.x0, on.y0, on.x1 - on.x0, on.y1 - on.y0);
            scissor_ = b;
            drawRecorded(quads, textures, retention_.heldClear(), &b);
        }
        scissor_.reset();
        glDisable(GL_SCISSOR_TEST);
    }
    if (p.keepCopy) keepCopy(p.whole ? nullptr : &p.boxes);
}

// `quads` in order after the frame's clear, into the back buffer; with `only`,
// just those that reach into it (the scissor keeps to it).
void GlRenderer::drawRecorded(const std::vector<DrawnQuad>& quads, const std::vector<TextureInfo>& textures,
                              Color4 clear, const PixelBox* only)
{
    const Size units{windowPass_.unitsX, windowPass_.unitsY};
    clearColor_ = clear;
    pendingClear_ = true;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (only && !pixelsOf(quads[i].quad, units, windowPass_.width, windowPass_.height).intersects(*only)) continue;
        drawNow(textures[i], quads[i].quad, quads[i].blend);
    }
    clearIfPending(true);
    flushPass();
}

bool GlRenderer::present()
{
    if (!redrawChanges_) return true;  // drawn whole as it came
    drawHeld(retention_.takeExposed());
    // A skipped frame is checked too: the buffer of an off-screen window still
    // shows the last picture. A frame drawn early (read back, or for a texture
    // let go) is shown now.
    if (checkFrames_ && (retention_.unpresented() || stats_.framesShown > 0)) checkAgainstWhole();
    const int cw = windowPass_.width, ch = windowPass_.height;
    std::optional<std::vector<PixelBox>> boxes = retention_.present(cw, ch);
    if (!boxes) {
        ++stats_.framesSkipped;
        return false;
    }
    ++stats_.framesShown;
    if (!showBoxes_) return true;  // the window swaps
    if (sizeUnsure_ && !backBufferIs(windowWidth_, windowHeight_)) {
        // The window changed size again before the drawable took the last
        // one: boxes of this size would lie outside it (X refuses them). A
        // swap shows it as it is and lets it take the size; then the whole
        // picture again.
        retention_.expose();
        return true;
    }
    sizeUnsure_ = false;
    // On the window; the whole canvas is the whole window, bars and all.
    for (PixelBox& b : *boxes)
        b = b == PixelBox{0, 0, cw, ch} ? PixelBox{0, 0, windowWidth_, windowHeight_} : onWindow(b);
    showBoxes_(*boxes);
    return false;
}

// Whether the back buffer is w x h pixels: of the 2 x 2 pixels read from its
// corner (w - 1, h - 1), only the first lies inside it. A read leaves the
// pixels outside the buffer as they were (Mesa, whose GLX alone shows boxes
// without a swap, clips it), so each is read over two fillings that no pixel
// can match both of.
bool GlRenderer::backBufferIs(int w, int h)
{
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool inside[4] = {false, false, false, false};
    for (uint8_t fill : {uint8_t{0}, uint8_t{255}}) {
        uint8_t px[16];
        std::memset(px, fill, sizeof px);
        glReadPixels(w - 1, h - 1, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, px);
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c) inside[i] = inside[i] || px[i * 4 + c] != fill;
    }
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, passes_.back().fbo);
    return inside[0] && !inside[1] && !inside[2] && !inside[3];
}

// The kept copy of the picture: the back buffer's pixels as they were drawn,
// copied where they changed; the window's own format (no alpha to copy when
// the window has none).
void GlRenderer::keepCopy(const Damage* only)
{
    const int w = windowWidth_, h = windowHeight_;
    if (!kept_.texture || kept_.width != w || kept_.height != h) {
        if (!kept_.texture) kept_.texture = gl_.newTexture(true);
        gl_.bind(kept_.texture);
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        kept_.format = alphaBits > 0 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kept_.format), w, h, 0, kept_.format, GL_UNSIGNED_BYTE,
                     nullptr);
        kept_.width = w;
        kept_.height = h;
        only = nullptr;
    }
    gl_.bind(kept_.texture);
    if (!only) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    } else {
        for (const PixelBox& canvas : only->boxes()) {
            const PixelBox b = onWindow(canvas);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, b.x0, b.y0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
    }
}

// The kept copy into the back buffer, 1:1 and unblended, bars and all.
void GlRenderer::restoreKept()
{
    const float w = static_cast<float>(windowWidth_), h = static_cast<float>(windowHeight_);
    applyPass({nullptr, 0, windowWidth_, windowHeight_, w, h});
    const QuadVertex v[4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}, {w, h, 1, 1}};
    BlendState off;
    off.off = true;
    queueQuad(kept_.texture, off, v, {255, 255, 255, 255}, true);
    flushPass();
    applyPass(windowPass_);
}

// Beside a canvas that keeps its proportions: the bars, in the frame's clear colour.
void GlRenderer::clearBars()
{
    const PixelBox c = onWindow({0, 0, windowPass_.width, windowPass_.height});
    if (c == PixelBox{0, 0, windowWidth_, windowHeight_}) return;
    const PixelBox bars[4] = {{0, 0, c.x0, windowHeight_},
                              {c.x1, 0, windowWidth_, windowHeight_},
                              {c.x0, 0, c.x1, c.y0},
                              {c.x0, c.y1, c.x1, windowHeight_}};
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& b : bars)
        if (!b.empty()) {
            glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glDisable(GL_SCISSOR_TEST);
}

// Canvas pixels -> window pixels.
PixelBox GlRenderer::onWindow(const PixelBox& canvas) const
{
    const int x = windowPass_.x, y = windowPass_.y;
    return {canvas.x0 + x, canvas.y0 + y, canvas.x1 + x, canvas.y1 + y};
}

void GlRenderer::readBackBuffer(std::vector<uint8_t>& out)
{
    const int w = windowWidth_, h = windowHeight_;
    out.resize(static_cast<size_t>(w) * h * 4);
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, passes_.back().fbo);
}

// The picture about to be shown beside the whole frame drawn afresh in the
// same buffer, colour by colour (the window shows no alpha); the whole frame
// is what is then shown.
void GlRenderer::checkAgainstWhole()
{
    std::vector<uint8_t> shownPixels, wholePixels;
    readBackBuffer(shownPixels);
    const int calls = drawCalls_, quads = quads_;
    const double shaded = shaded_;
    drawRecorded(retention_.shownQuads(), retention_.shownTextures(), retention_.shownClear(), nullptr);
    drawCalls_ = calls;
    quads_ = quads;
    shaded_ = shaded;
    readBackBuffer(wholePixels);
    int worst = 0;
    for (size_t i = 0; i < shownPixels.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(shownPixels[i]) - int(wholePixels[i])));
    ++stats_.framesChecked;
    stats_.worstDifference = std::max(stats_.worstDifference, worst);
}

}  // namespace lum::sdl
