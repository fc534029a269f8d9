// Text through SDL_ttf: see SdlText.h for the layout rules.
//
// SDL_ttf shapes with HarfBuzz but leaves the script unknown unless told, and
// HarfBuzz then skips Arabic joining; a line with Arabic letters is therefore
// shaped as Arabic, right to left.
#include "engine/backends/sdl/SdlText.h"

#include "engine/backends/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

namespace lum::sdl {

namespace {

// Decodes one UTF-8 code point at s[i] (advancing i); malformed bytes give U+FFFD.
uint32_t nextCodePoint(std::string_view s, size_t& i)
{
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; a continuation byte (0x80 to 0xBF)
    // in its place gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: five for a two-byte sequence, four for three,
    // three for four. D8 A7 gives 0x18, then 0x18 << 6 | 0x27 = 0x627, an Arabic letter.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts at it and a
        // good character there is kept.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool hasArabic(std::string_view line)
{
    // No step in the loop head: nextCodePoint takes at least one byte per call, so the loop ends
    // on malformed text too.
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = nextCodePoint(line, i);
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
    }
    return false;
}

// Direction and script stay set on the font, which labels share, so both branches set both, and
// this must run before each line is sized or rendered.
void prepareLine(TTF_Font* f, std::string_view line)
{
    if (hasArabic(line)) {
        TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(f, "Arab");
    } else {
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, "Zzzz");  // unknown: HarfBuzz's default shaping
    }
}

}  // namespace

constexpr size_t kMaxFontFileBytes = size_t(1) << 26;

// The result of layout(): widths runs parallel to lines, width is the widest of them, and font is
// borrowed from fonts_.
struct SdlText::Layout {
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0;
    int advance = 0, lineBox = 0;
};

SdlText::SdlText() { ok_ = TTF_Init() == 0; }  // counted: every instance inits and quits once

// Fonts close before TTF_Quit, and fontFiles_ is destroyed only after this body, so no open font
// outlives its bytes.
SdlText::~SdlText()
{
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ok_) TTF_Quit();  // reference counted by SDL_ttf
}

// Fonts are kept per path and whole size: 23.6 and 24.4 both use the font opened at 24. A null
// result is kept too, so a failed font is not tried again.
TTF_Font* SdlText::font(const TextStyle& style)
{
    // Written as !(size > 0) so that NaN is refused as well.
    if (!ok_ || style.fontPath.empty() || !(style.size > 0) || style.size > 2000) return nullptr;
    auto key = std::make_pair(style.fontPath, static_cast<int>(std::lround(style.size)));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A font reads its file as it goes: the bytes stay for as long as the text does.
    auto file = fontFiles_.find(key.first);
    // Sizes of one font share these bytes. Map entries do not move when others are added, so the
    // pointer given to SDL stays valid.
    if (file == fontFiles_.end()) {
        std::string bytes;
        if (files().read(key.first, bytes, kMaxFontFileBytes) != ReadResult::Ok) bytes.clear();
        file = fontFiles_.emplace(key.first, std::move(bytes)).first;
    }
    TTF_Font* f = nullptr;
    if (!file->second.empty())
        f = TTF_OpenFontRW(SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size())), 1,
                           key.second);
    fonts_.emplace(key, f);
    return f;
}

// Appends to out, so it needs a fresh Layout. Empty text is one empty line, and a trailing newline
// adds another.
bool SdlText::layout(const TextStyle& style, const std::string& utf8, Layout& out)
{
    TTF_Font* f = font(style);
    if (!f) return false;
    // The style also stays on the shared font; draw() relies on it being set here.
    TTF_SetFontStyle(f, style.strikethrough ? TTF_STYLE_STRIKETHROUGH : TTF_STYLE_NORMAL);
    out.font = f;
    out.lineBox = TTF_FontHeight(f);
    out.advance = style.lineHeight > 0 ? static_cast<int>(std::lround(style.lineHeight)) : TTF_FontLineSkip(f);
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string line = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int w = 0, h = 0;
        if (!line.empty()) {
            prepareLine(f, line);
            if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) w = 0;
        }
        out.lines.push_back(std::move(line));
        out.widths.push_back(w);
        out.width = std::max(out.width, w);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int n = static_cast<int>(out.lines.size());
    // Three lines with an advance of 40 and a box of 48 are 2 * 40 + 48 = 128 high.
    out.height = (n - 1) * out.advance + out.lineBox;
    return true;
}

bool SdlText::measure(const TextStyle& style, const std::string& utf8, Size& out)
{
    Layout l;
    if (!layout(style, utf8, l)) return false;
    out = {static_cast<float>(l.width), static_cast<float>(l.height)};
    return true;
}

// Whatever changes the pixels must be compared here, or two different labels would share one
// picture.
bool SdlText::CacheKey::operator<(const CacheKey& o) const
{
    auto tie = [](const CacheKey& k) {
        return std::tie(k.text, k.style.fontPath, k.style.size, k.style.lineHeight, k.style.align,
                        k.style.strikethrough);
    };
    return tie(*this) < tie(o);
}

bool SdlText::render(const TextStyle& style, const std::string& utf8, TextImage& out)
{
    constexpr size_t kCacheBytes = 8 << 20;
    CacheKey key{style, utf8};
    if (auto it = made_.find(key); it != made_.end()) {
        out = it->second;
        return true;
    }
    if (!draw(style, utf8, out)) return false;
    // Only pictures up to 512 KiB are kept, so one large label cannot push out many small ones;
    // when the total would pass 8 MiB, the whole cache is emptied.
    if (out.rgba.size() <= kCacheBytes / 16) {
        if (madeBytes_ + out.rgba.size() > kCacheBytes) {
            made_.clear();
            madeBytes_ = 0;
        }
        madeBytes_ += out.rgba.size();
        made_.emplace(std::move(key), out);
    }
    return true;
}

bool SdlText::draw(const TextStyle& style, const std::string& utf8, TextImage& out)
{
    Layout l;
    if (!layout(style, utf8, l)) return false;
    out.width = l.width;
    out.height = std::max(l.height, 0);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Transparent pixels are white as well: the glyphs' shape lies in alpha alone.
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    if (out.width == 0 || out.height == 0) return true;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (l.widths[i] == 0) continue;
        // Needed again, because layout() left the font set for the last non-empty line.
        prepareLine(l.font, l.lines[i]);
        SDL_Surface* s = TTF_RenderUTF8_Blended(l.font, l.lines[i].c_str(), white);
        if (!s) continue;
        // Blended surfaces are ARGB8888: alpha is the top byte of each pixel.
        int x0 = style.align == TextAlign::Left    ? 0
                 : style.align == TextAlign::Right ? out.width - s->w
                                                   : (out.width - s->w) / 2;
        int y0 = static_cast<int>(i) * l.advance;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            int oy = y0 + y;
            if (oy < 0 || oy >= out.height) continue;
            // pitch counts bytes and may exceed four per pixel of width, so the row is found
            // before the cast.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                int ox = x0 + x;
                if (ox < 0 || ox >= out.width) continue;
                uint8_t a = static_cast<uint8_t>(row[x] >> 24);
                uint8_t& dst = out.rgba[(static_cast<size_t>(oy) * out.width + ox) * 4 + 3];
                dst = std::max(dst, a);  // overlapping lines (a small line height) keep both
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return true;
}

std::unique_ptr<TextRasterizer> createTextRasterizer() { return std::make_unique<SdlText>(); }

}  // namespace lum::sdl
