// The bar-type progress display: the part of the picture between min and max,
// where both grow out of the midpoint along the change rate.
#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/scene/DrawQuad.h"

namespace lum {

ProgressBar::ProgressBar(std::string file) : file_(std::move(file)) { setAnchorPoint({0.5f, 0.5f}); }

ProgressBar* ProgressBar::create(const std::string& file) { return makeNode<ProgressBar>(file); }

bool ProgressBar::init()
{
    picture_ = Director::get().textures().use(file_);
    texture_ = picture_.texture();  // "": no texture, no size
    setContentSize({static_cast<float>(texture_.width), static_cast<float>(texture_.height)});
    return true;
}

void ProgressBar::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressBar::shownRect() const
{
    // A rate of 0 on an axis keeps that axis whole; 1 makes it follow the percentage.
    float alpha = percentage_ / 100.0f;
    Vec2 offset{(1 - changeRate_.x) + alpha * changeRate_.x, (1 - changeRate_.y) + alpha * changeRate_.y};
    Vec2 lo{midpoint_.x - offset.x * midpoint_.x, midpoint_.y - offset.y * midpoint_.y};
    Vec2 hi{midpoint_.x + offset.x * (1 - midpoint_.x), midpoint_.y + offset.y * (1 - midpoint_.y)};
    Size s = contentSize();
    return {lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height};
}

void ProgressBar::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    Rect shown = shownRect();
    Size s = contentSize();
    if (!texture_ || shown.size.width <= 0 || shown.size.height <= 0 || s.width <= 0 || s.height <= 0) return;
    const TextureInfo& t = texture_;
    // Node y grows upwards, texture v downwards from the top row.
    float fx0 = shown.minX() / s.width, fx1 = shown.maxX() / s.width;
    float fy0 = shown.minY() / s.height, fy1 = shown.maxY() / s.height;
    float u0 = t.u0 + (t.u1 - t.u0) * fx0, u1 = t.u0 + (t.u1 - t.u0) * fx1;
    float vTop = t.v1 - (t.v1 - t.v0) * fy1, vBottom = t.v1 - (t.v1 - t.v0) * fy0;
    Color3 c = color();
    r.drawQuad(t, makeQuad(world, shown, u0, vTop, u1, vBottom, {c.r, c.g, c.b, opacity}), kBlendNormal);
}

}  // namespace lum
