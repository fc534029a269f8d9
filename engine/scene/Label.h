// A text label from a TrueType file (bare name, looked up in the asset folder).
// UTF-8, "\n" breaks lines, each line aligned on its own and laid out on the
// label's line height. The colour (setColor) tints white glyphs. The content size
// is the rendered size; the text is rasterised once per change of text or style.
#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace lum {

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontFile, float size);
    Label(std::string text, std::string fontFile, float size);
    ~Label() override;
    bool init() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // Font file and size together (the struck-through word style sets both).
    void setFont(const std::string& fontFile, float size);
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return style_.size; }
    void setLineHeight(float h);  // 0: the font's own
    float lineHeight() const { return style_.lineHeight; }
    void setAlignment(TextAlign a);
    TextAlign alignment() const { return style_.align; }
    void setStrikethrough(bool on);
    bool isStrikethrough() const { return style_.strikethrough; }

    // Where the bytes [begin, end) of the text, all on one line, stand: a box in
    // the label's own space (origin bottom left), the height of a line of the
    // font. Empty when the font cannot be opened or the range is not one line's.
    Rect textBox(size_t begin, size_t end) const;

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Label"; }
    std::string dumpContent() const override { return text_; }

private:
    void relayout();  // measures; the texture is rebuilt lazily at the next draw
    std::string text_;
    std::string fontFile_;
    TextStyle style_;
    TextureInfo texture_;
    bool textureDirty_ = true;
    bool fontOk_ = true;
};

}  // namespace lum
