// Text through SDL_ttf (FreeType, HarfBuzz shaping): private to the SDL backend,
// handed out by createTextRasterizer().
//
// Layout: every line is shaped and rendered by SDL_ttf on its own; the label
// stacks the lines itself, one line advance apart (its line height, or the
// font's line skip when that is 0). A line's box is SDL_ttf's: advance width by
// TTF_FontHeight, so a one-line label is exactly the rendered surface.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "engine/Backend.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf names its type so

namespace lum::sdl {

class SdlText : public TextRasterizer {
public:
    SdlText();
    ~SdlText() override;
    bool measure(const TextStyle& style, const std::string& utf8, Size& out) override;
    bool render(const TextStyle& style, const std::string& utf8, TextImage& out) override;

private:
    struct Layout;
    TTF_Font* font(const TextStyle& style);
    bool layout(const TextStyle& style, const std::string& utf8, Layout& out);
    bool draw(const TextStyle& style, const std::string& utf8, TextImage& out);
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // failures stay as null
    std::map<std::string, std::string> fontFiles_;            // the bytes each open font reads from
    // Pictures already made: a grid of letters renders each letter once.
    struct CacheKey {
        TextStyle style;
        std::string text;
        bool operator<(const CacheKey& o) const;
    };
    std::map<CacheKey, TextImage> made_;
    size_t madeBytes_ = 0;
    bool ok_ = false;
};

}  // namespace lum::sdl
