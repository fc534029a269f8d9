// Sprites: one textured quad through the node's world transform.
#include "engine/scene/Sprite.h"

#include "engine/Director.h"
#include "engine/scene/DrawQuad.h"

namespace lum {

Sprite::Sprite(std::string file) : file_(std::move(file)) { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create(const std::string& file) { return makeNode<Sprite>(file); }

Sprite* Sprite::createWithTexture(const TextureInfo& texture)
{
    Sprite* s = makeNode<Sprite>();
    if (s) s->setTexture(texture);
    return s;
}

bool Sprite::init()
{
    if (!file_.empty()) setTexture(file_);
    return true;
}

void Sprite::setTexture(const std::string& file)
{
    file_ = file;
    // The new picture is held before the old one is let go: the same file stays loaded.
    TextureCache::Use picture = Director::get().textures().use(file);
    texture_ = picture.texture();  // "" and a missing file: no texture, no size
    picture_ = std::move(picture);
    setContentSize({static_cast<float>(texture_.width), static_cast<float>(texture_.height)});
}

void Sprite::setTexture(const TextureInfo& texture)
{
    picture_ = {};
    texture_ = texture;
    setContentSize({static_cast<float>(texture.width), static_cast<float>(texture.height)});
}

void Sprite::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    if (!texture_) return;
    Size s = contentSize();
    float u0 = texture_.u0, u1 = texture_.u1, v0 = texture_.v0, v1 = texture_.v1;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    Color3 c = color();
    r.drawQuad(texture_, makeQuad(world, {0, 0, s.width, s.height}, u0, v0, u1, v1, {c.r, c.g, c.b, opacity}), blend_);
}

}  // namespace lum
