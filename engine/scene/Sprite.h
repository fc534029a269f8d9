// A picture from an image file, by bare file name ("MS_Btn_1.png"), looked up in
// the asset folder. An empty name shows nothing; a missing file is logged once
// and the sprite has content size zero (nothing drawn, nothing hit).
// A sprite made with createInView holds its picture only while it reaches into
// the canvas (a card on a strip of pages, a page waiting beyond the edge): its
// size comes from the file's header, and the director loads the picture
// before any frame that shows it and lets it go, not kept, once it is out.
#pragma once
#include <string>

#include "engine/Director.h"
#include "engine/scene/Node.h"

namespace lum {

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file = "");
    // A sprite over an existing texture (a render target's picture).
    static Sprite* createWithTexture(const TextureInfo& texture);
    // Held only in view (above), and kept, or loaded ahead, while within
    // `reach` points of the canvas; a file whose header cannot be read is
    // loaded at once, as by create, and says why as create does.
    static Sprite* createInView(const std::string& file, float reach = 0);
    explicit Sprite(std::string file = "", bool inView = false);
    ~Sprite() override;
    bool init() override;

    // Changes the picture (frame animations); the content size follows it.
    void setTexture(const std::string& file);
    // A texture the caller keeps alive (a render target's picture).
    void setTexture(const TextureInfo& texture);
    const std::string& file() const { return file_; }
    const TextureInfo& texture() const { return texture_; }
    // Whether its file's picture is loaded (for one made with createInView,
    // while it is in view).
    bool holdsPicture() const { return static_cast<bool>(texture_); }
    // The director's: takes or lets go of the picture of one made in view.
    void holdPicture(bool hold);
    float reach() const { return reach_; }
    // Kept, or loaded ahead, wherever it lies, as if within reach: for one
    // that waits off the canvas where its screen knows it comes in next.
    void setNear(bool near) { near_ = near; }
    bool isNear() const { return near_; }
    // Seen only through `window` (in the cover's own units) of `cover`, a
    // picture drawn above it and opaque everywhere else: in view only while
    // it reaches into that window (or within reach of it), for as long as the
    // cover shows its picture. Null: the whole canvas.
    void setSeenThrough(Sprite* cover, Rect window);
    const Sprite* cover() const { return cover_.get(); }
    Rect coverWindow() const { return coverWindow_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }
    // Mirror the picture inside its box (the box itself does not move).
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Sprite"; }
    std::string dumpContent() const override { return file_; }

private:
    std::string file_;
    TextureInfo texture_;
    TextureCache::Use picture_;  // keeps the file's texture loaded
    BlendFunc blend_ = kBlendNormal;
    bool flipX_ = false, flipY_ = false;
    bool inView_ = false;  // made with createInView and sized from the header
    float reach_ = 0;
    bool near_ = false;
    Ref<Sprite> cover_;
    Rect coverWindow_;
};

}  // namespace lum
