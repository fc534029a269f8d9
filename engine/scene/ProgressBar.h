// A bar-type progress display over a sprite's picture: shows the part of the
// picture that the percentage uncovers, growing from the midpoint along the
// change rate (1, 0: in x only; midpoint (0, y): from the left side).
#pragma once
#include "engine/scene/Sprite.h"

namespace lum {

class ProgressBar : public Node {
public:
    static ProgressBar* create(const std::string& file);
    explicit ProgressBar(std::string file);
    bool init() override;

    void setPercentage(float p);  // 0 ... 100
    float percentage() const { return percentage_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 barChangeRate() const { return changeRate_; }
    // The uncovered part of the picture, in node space (0, 0, w, h at 100 %).
    Rect shownRect() const;

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "ProgressBar"; }
    std::string dumpContent() const override { return file_; }

private:
    std::string file_;
    TextureCache::Use picture_;
    TextureInfo texture_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
};

}  // namespace lum
