// Off-screen targets. Without a renderer that draws pixels the stamps are only
// counted, so the colouring and tracing screens run headless at full speed.
#include "engine/scene/RenderTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/core/Assert.h"
#include "engine/scene/DrawQuad.h"

namespace lum {

namespace {
uint8_t toByte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

size_t RenderTarget::diagonalPoints() const
{
    return static_cast<size_t>(std::ceil(std::hypot(static_cast<double>(width_), static_cast<double>(height_))));
}

RenderTarget::RenderTarget(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0))
{
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width_), static_cast<float>(height_)});
}

RenderTarget* RenderTarget::create(int width, int height) { return makeNode<RenderTarget>(width, height); }

RenderTarget::~RenderTarget()
{
    if (!Director::isAlive()) return;
    Renderer& r = Director::get().renderer();
    if (drawing_ && texture_ && r.drawsPixels()) r.endTarget();
    letGoPixels();
}

bool RenderTarget::holdPixels(Renderer& r)
{
    if (!r.drawsPixels() || width_ <= 0 || height_ <= 0) return false;
    // A new target is cleared to transparent by the renderer.
    if (!texture_) texture_ = r.createRenderTarget(width_, height_);
    return static_cast<bool>(texture_);
}

void RenderTarget::letGoPixels()
{
    if (texture_) Director::get().renderer().destroyRenderTarget(texture_);
    texture_ = {};
}

void RenderTarget::begin()
{
    LUM_ASSERT(!drawing_, "RenderTarget::begin: already drawing; call end() first");
    if (drawing_) return;
    drawing_ = true;
    Renderer& r = Director::get().renderer();
    if (holdPixels(r)) r.beginTarget(texture_, false, {0, 0, 0, 0});
}

void RenderTarget::beginWithClear(float rd, float g, float b, float a)
{
    LUM_ASSERT(!drawing_, "RenderTarget::beginWithClear: already drawing; call end() first");
    if (drawing_) return;
    drawing_ = true;
    Renderer& r = Director::get().renderer();
    if (holdPixels(r)) r.beginTarget(texture_, true, {toByte(rd), toByte(g), toByte(b), toByte(a)});
}

void RenderTarget::drawNode(Node& node)
{
    LUM_ASSERT(drawing_, "RenderTarget::drawNode: call begin() first");
    if (!drawing_) return;
    ++drawCount_;
    Renderer& r = Director::get().renderer();
    // The identity as the parent: the node's position is in target pixels.
    if (texture_ && r.drawsPixels()) node.visit(r, Affine{}, 255);
}

void RenderTarget::end()
{
    LUM_ASSERT(drawing_, "RenderTarget::end: no begin() to end");
    if (!drawing_) return;
    drawing_ = false;
    Renderer& r = Director::get().renderer();
    if (texture_ && r.drawsPixels()) r.endTarget();
}

void RenderTarget::clear(float rd, float g, float b, float a)
{
    LUM_ASSERT(!drawing_, "RenderTarget::clear: call it outside begin()/end()");
    if (drawing_) return;
    const Color4 c{toByte(rd), toByte(g), toByte(b), toByte(a)};
    // Transparent throughout is what a target without pixels shows. A colour
    // with no alpha is not: premultiplied, it adds to what lies beneath.
    if (c == Color4{0, 0, 0, 0}) {
        letGoPixels();
        return;
    }
    Renderer& r = Director::get().renderer();
    if (!holdPixels(r)) return;
    r.beginTarget(texture_, true, c);
    r.endTarget();
}

void RenderTarget::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    if (!texture_) return;
    // Premultiplied content: the tint and the opacity are premultiplied too.
    Color3 c = color();
    auto pm = [opacity](uint8_t v) { return static_cast<uint8_t>(unsigned(v) * opacity / 255); };
    Color4 col{pm(c.r), pm(c.g), pm(c.b), opacity};
    r.drawQuad(texture_, makeQuad(world, {0, 0, float(width_), float(height_)}, texture_, col), kBlendPremultiplied);
}

}  // namespace lum
