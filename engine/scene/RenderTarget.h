// An off-screen picture of w x h RGBA8 pixels (premultiplied), drawn on screen
// as a node (centred on its position, blended ONE, ONE_MINUS_SRC_ALPHA).
//
// How to use, in order:
//   canvas->begin();            // or beginWithClear(0, 0, 0, 0)
//   canvas->drawNode(*stamp);   // as often as needed: the node in the target's
//                               // pixels, with its own blend function
//   canvas->end();              // every begin has an end (asserted)
//   canvas->clear(0, 0, 0, 0);  // outside begin/end
// Draws run at once on a renderer that draws pixels; headless without one they
// are counted and dropped.
// A target holds its pixels only from the first draw or clear into it that can
// leave a mark, and gives them back at a clear to transparent: until then it
// is the transparent picture a new one is, and shows nothing. Layers of which
// one at a time is drawn into then hold one picture's pixels between them.
#pragma once
#include "engine/scene/Node.h"

namespace lum {

class RenderTarget : public Node {
public:
    static RenderTarget* create(int width, int height);
    RenderTarget(int width, int height);
    ~RenderTarget() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void drawNode(Node& node);
    void end();
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }
    // Stamps drawn into this target since creation (tests, benchmarks).
    uint64_t drawCount() const { return drawCount_; }
    // The renderer's target; none while nothing is drawn into it.
    const TextureInfo& texture() const { return texture_; }
    // The longest straight line on the target, in whole pixels: the most
    // stamps one point apart a stroke across it needs.
    size_t diagonalPoints() const;

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "RenderTarget"; }

private:
    // The renderer's target, made on the first draw that needs it; false
    // where there is none to draw into (headless, or the renderer refused).
    bool holdPixels(Renderer& r);
    void letGoPixels();

    int width_, height_;
    TextureInfo texture_;
    bool drawing_ = false;
    uint64_t drawCount_ = 0;
};

}  // namespace lum
