// Sprites: one textured quad through the node's world transform.
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <optional>

#include "engine/Director.h"
#include "engine/scene/DrawQuad.h"

namespace lum {

// Only stores the name and the mode; no picture is touched until init(), which may still turn
// inView_ off.
Sprite::Sprite(std::string file, bool inView) : file_(std::move(file)), inView_(inView)
{
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& file) { return makeNode<Sprite>(file); }

Sprite* Sprite::createInView(const std::string& file, float reach)
{
    Sprite* s = makeNode<Sprite>(file, true);
    if (s) s->reach_ = std::max(reach, 0.0f);
    return s;
}

Sprite::~Sprite()
{
    // Once init() has run, inView_ is true only while the sprite is registered with the director,
    // so the flag decides whether there is anything to withdraw.
    if (inView_ && Director::isAlive()) Director::get().forgetInView(this);
}

Sprite* Sprite::createWithTexture(const TextureInfo& texture)
{
    Sprite* s = makeNode<Sprite>();
    if (s) s->setTexture(texture);
    return s;
}

bool Sprite::init()
{
    // Without a readable size inView_ drops to false before the fall-through, so setTexture()
    // loads at once and has no registration to undo.
    if (inView_) {
        std::optional<Size> size = file_.empty() ? std::nullopt : Director::get().textures().sizeOf(file_);
        inView_ = size.has_value();
        if (inView_) {
            setContentSize(*size);
            Director::get().holdInView(this);
            return true;
        }
    }
    if (!file_.empty()) setTexture(file_);
    return true;
}

void Sprite::holdPicture(bool hold)
{
    // picture_ doubles as the held state, so repeating a request does nothing, and sprites outside
    // this mode ignore it.
    if (!inView_ || hold == static_cast<bool>(picture_)) return;
    if (hold) {
        picture_ = Director::get().textures().use(file_);
        // The content size stays as init() set it from the header, so layout does not shift as the
        // picture comes and goes.
        texture_ = picture_.texture();
    } else {
        picture_.letGoAtOnce();
        // An empty texture_ makes draw() return early while the picture is out.
        texture_ = {};
    }
}

void Sprite::setSeenThrough(Sprite* cover, Rect window)
{
    cover_ = Ref<Sprite>(cover);
    coverWindow_ = window;
}

void Sprite::setTexture(const std::string& file)
{
    if (inView_) {
        // A picture chosen by hand is held as any other sprite's.
        inView_ = false;
        Director::get().forgetInView(this);
    }
    // init() passes file_ itself, which this self-assignment leaves intact.
    file_ = file;
    // The new picture is held before the old one is let go: the same file stays loaded.
    TextureCache::Use picture = Director::get().textures().use(file);
    texture_ = picture.texture();  // "" and a missing file: no texture, no size
    picture_ = std::move(picture);
    setContentSize({static_cast<float>(texture_.width), static_cast<float>(texture_.height)});
}

void Sprite::setTexture(const TextureInfo& texture)
{
    if (inView_) {
        inView_ = false;
        Director::get().forgetInView(this);
    }
    // Ends the hold on the file's picture; file_ keeps its earlier name.
    picture_ = {};
    texture_ = texture;
    setContentSize({static_cast<float>(texture.width), static_cast<float>(texture.height)});
}

void Sprite::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    if (!texture_) return;
    // The quad spans the content size, so a size set later stretches the picture.
    Size s = contentSize();
    float u0 = texture_.u0, u1 = texture_.u1, v0 = texture_.v0, v1 = texture_.v1;
    // Swapping the edges mirrors within the same texture region: 0.25 to 0.5 becomes 0.5 to 0.25.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    Color3 c = color();
    r.drawQuad(texture_, makeQuad(world, {0, 0, s.width, s.height}, u0, v0, u1, v1, {c.r, c.g, c.b, opacity}), blend_);
}

}  // namespace lum
