// Labels: measured at once (the content size is known for layout), rasterised
// lazily at the next draw, so a run of changes costs one texture.
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/DrawQuad.h"

namespace lum {

Label::Label(std::string text, std::string fontFile, float size)
    : text_(std::move(text)), fontFile_(std::move(fontFile))
{
    style_.size = size;
    setAnchorPoint({0.5f, 0.5f});
}

Label* Label::create(const std::string& text, const std::string& fontFile, float size)
{
    return makeNode<Label>(text, fontFile, size);
}

Label::~Label()
{
    // The renderer is reached through the director, so a label that outlives it must leave the
    // texture alone.
    if (texture_ && Director::isAlive()) Director::get().renderer().destroyTexture(texture_);
}

bool Label::init()
{
    // The constructor only stores text and style; the content size is first measured here.
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFont(const std::string& fontFile, float size)
{
    if (fontFile == fontFile_ && size == style_.size) return;
    fontFile_ = fontFile;
    style_.size = size;
    relayout();
}

void Label::setLineHeight(float h)
{
    if (h == style_.lineHeight) return;
    style_.lineHeight = h;
    relayout();
}

void Label::setAlignment(TextAlign a)
{
    if (a == style_.align) return;
    style_.align = a;
    relayout();
}

void Label::setStrikethrough(bool on)
{
    if (on == style_.strikethrough) return;
    style_.strikethrough = on;
    relayout();
}

// Each setter that changes the text or style ends here. The content size is right on return, while
// the old texture stays until draw sees the dirty flag.
void Label::relayout()
{
    Director& d = Director::get();
    style_.fontPath = d.assetPath(fontFile_);
    Size s;
    fontOk_ = !style_.fontPath.empty() && d.text().measure(style_, text_, s);
    if (!fontOk_) {
        // A file that is there but cannot be opened as a font is damaged, not missing.
        bool there = !style_.fontPath.empty() && d.files().info(style_.fontPath).exists;
        logOnce("asset", there ? "unreadable" : "missing", fontFile_);
        // Without a usable font the label takes no room, and draw and textBox give up early on
        // fontOk_.
        s = {};
    }
    setContentSize(s);
    textureDirty_ = true;
}

// Laid out as the rasteriser draws it: line i's box begins i line heights below
// the top, each line aligned within the widest.
Rect Label::textBox(size_t begin, size_t end) const
{
    if (!fontOk_ || begin >= end || end > text_.size()) return {};
    // find returns npos, never below end, when no break follows, so only a range holding a break
    // is refused.
    if (text_.find('\n', begin) < end) return {};
    size_t lineStart = text_.rfind('\n', begin);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t lineEnd = std::min(text_.find('\n', begin), text_.size());
    int line = static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(begin), '\n'));
    TextStyle one = style_;
    TextRasterizer& text = Director::get().text();
    Size lineSize, upToEnd, piece;
    if (!text.measure(one, text_.substr(lineStart, lineEnd - lineStart), lineSize) ||
        !text.measure(one, text_.substr(lineStart, end - lineStart), upToEnd) ||
        !text.measure(one, text_.substr(begin, end - begin), piece))
        return {};
    Size all = contentSize();
    float x0 = style_.align == TextAlign::Left    ? 0
               : style_.align == TextAlign::Right ? all.width - lineSize.width
                                                  : std::floor((all.width - lineSize.width) / 2);
    float advance = style_.lineHeight > 0 ? std::round(style_.lineHeight) : lineSize.height;
    float top = all.height - static_cast<float>(line) * advance;
    // The left edge is found backwards from where the text up to end stops, so the box ends
    // exactly there.
    return {x0 + upToEnd.width - piece.width, top - lineSize.height, piece.width, lineSize.height};
}

void Label::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    if (!fontOk_) return;
    if (textureDirty_) {
        // Cleared before rendering, so a failed attempt is not repeated every frame: the label
        // draws nothing until its next change.
        textureDirty_ = false;
        if (texture_) r.destroyTexture(texture_);
        texture_ = {};
        TextImage img;
        // createTexture gets a bare pointer, so the buffer must first prove to hold four bytes for
        // each pixel.
        if (Director::get().text().render(style_, text_, img) && img.width > 0 && img.height > 0 &&
            img.rgba.size() >= static_cast<size_t>(img.width) * img.height * 4)
            texture_ = r.createTexture(img.width, img.height, img.rgba.data());
    }
    if (!texture_) return;
    Color3 c = color();
    Size s = contentSize();
    r.drawQuad(texture_, makeQuad(world, {0, 0, s.width, s.height}, texture_, {c.r, c.g, c.b, opacity}), kBlendNormal);
}

}  // namespace lum
