// The batching GL renderer: one shader (texel x colour), one streamed vertex
// buffer, GLES2 calls only so the same code runs on a phone.
//
// Quads are queued per pass (the window frame, or one begin/end of a render
// target) and sent with one buffer upload when the pass ends; consecutive quads
// with the same texture and blend share one draw call. Label pictures are packed
// into shared atlas pages, so a screen full of labels costs one draw call, not
// one per label.
//
// Shortcuts that leave every pixel as it would be:
//  - a quad of a fully opaque image, drawn at full opacity with normal blending,
//    is drawn with blending off (its result is the source either way);
//  - when a frame's first quad is such a quad covering the whole canvas (the
//    usual full-screen background), the frame's clear is skipped;
//  - a quad that blends to nothing (no opacity) is not drawn;
//  - the pixels of a background that later opaque pixels cover are not drawn
//    (see noteCover);
//  - a quad whose pixel centres fall on texel centres is sampled nearest, not
//    linearly (see onTexelCentres);
//  - a large image with wide transparent areas (a frame around a window, an
//    outline picture) is drawn, under normal blending, as the runs of its
//    tiles that hold any alpha. A skipped tile, grown by the texel that linear
//    filtering reaches, is transparent throughout, so its pixels would have
//    blended to the destination unchanged. On a software rasteriser the fill
//    rate is the frame's cost; a phone's GPU is spared the bandwidth;
//  - a render target likewise keeps which of its tiles anything was drawn into
//    since it was last cleared to transparent black (erasing adds none), and
//    is shown as those tiles: a child's canvas is mostly blank paper.
//
// A window frame is held as the list of its quads until it is presented (or
// read back), then compared with the list of the picture shown: the same list
// over the same texture contents is the same picture, so nothing is drawn and
// nothing presented; otherwise only the boxes around the quads that differ
// are drawn again, scissored, each by the quads that reach into it, in order.
// The rest of the picture is in the back buffer where the platform shows
// boxes of it without a swap (X11's copy-sub-buffer: only the changed boxes
// are then sent to the screen) or says how old it is (buffer age); elsewhere a
// copy of it is kept and put back first.
// Either way every pixel is drawn in the window's own buffer, so it blends
// exactly as a whole frame there would.
#include "engine/backends/sdl/GlRenderer.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/image/PngImage.h"
#include "engine/core/FrameDamage.h"

namespace lum::sdl {

namespace {

constexpr int kPageSize = 1024;          // atlas page edge, pixels
constexpr int kMaxAtlasEdge = 512;       // bigger pictures get their own texture
constexpr int kMaxQuadsPerPass = 16384;  // 16-bit indices: 65536 vertices

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// Blending state of a draw: a factor pair, or off.
struct BlendState {
    uint32_t src = blend::kSrcAlpha, dst = blend::kOneMinusSrcAlpha;
    bool off = false;
    bool operator==(const BlendState&) const = default;
};

struct Command {
    GLuint texture;
    BlendState blend;
    bool nearest;  // sampled on texel centres: nearest filtering (see onTexelCentres)
    int firstQuad, quads;
};

const char* kVertexShader = R"(#version 100
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    v_uv = a_uv;
    v_col = a_col;
    gl_Position = vec4(a_pos * u_scale - 1.0, 0.0, 1.0);
}
)";

// Full precision where the GPU has it: measurably faster on Mesa's software
// rasteriser, and free on a phone's GPU.
const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_col;
}
)";

GLuint compileShader(GLenum kind, const char* src)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        SDL_Log("renderer: shader does not compile: %s", log);
    }
    return s;
}

// A quad of no opacity whose source counts by its alpha (or not at all) over
// a destination its factor keeps whole there: every pixel, alpha too, stays
// as it is (the word search's hidden squares, a sprite faded out).
bool blendsToNothing(const Quad& q, BlendFunc blend)
{
    return q.color.a == 0 && (blend.src == blend::kSrcAlpha || blend.src == blend::kZero) &&
           (blend.dst == blend::kOneMinusSrcAlpha || blend.dst == blend::kOne);
}

void setTextureParams()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

double nowMs()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// --- atlas pages -------------------------------------------------------------

// A slot holds one picture with a one-pixel transparent border, so linear
// filtering at a picture's edge never reaches its neighbour.
struct Slot {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Shelf {
    int y, h, x;
};

struct Page {
    GLuint texture = 0;
    std::vector<Shelf> shelves;
    std::vector<Slot> freeSlots;
    int nextY = 0;
    int live = 0;  // pictures in use; at 0 the page starts over
    bool permanent = false;

    bool allocate(int w, int h, Slot& out)
    {
        for (size_t i = 0; i < freeSlots.size(); ++i) {
            Slot s = freeSlots[i];
            if (s.w >= w && s.h >= h && s.w * s.h <= 2 * w * h + 64) {
                freeSlots.erase(freeSlots.begin() + static_cast<long>(i));
                out = s;
                return true;
            }
        }
        for (auto& sh : shelves) {
            if (sh.h >= h && sh.h <= h + h / 2 + 2 && sh.x + w <= kPageSize) {
                out = {sh.x, sh.y, w, sh.h};
                sh.x += w;
                return true;
            }
        }
        if (nextY + h <= kPageSize) {
            shelves.push_back({nextY, h, w});
            out = {0, nextY, w, h};
            nextY += h;
            return true;
        }
        return false;
    }
    void reset()
    {
        shelves.clear();
        freeSlots.clear();
        nextY = 0;
    }
};

// Small pictures are shared by content: a grid of letters uploads each letter once.
constexpr int kMaxSharedPixels = 128 * 128;

uint64_t pictureHash(int w, int h, const uint8_t* rgba)
{
    uint64_t hash = 1469598103934665603ull ^ (static_cast<uint64_t>(w) << 32 | static_cast<uint64_t>(h));
    size_t n = static_cast<size_t>(w) * h * 4, i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, rgba + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    for (; i < n; ++i) hash = (hash ^ rgba[i]) * 1099511628211ull;
    return hash;
}

uint64_t regionKey(GLuint tex, int x, int y)
{
    return (static_cast<uint64_t>(tex) << 32) | (static_cast<uint64_t>(y) << 16) | static_cast<uint64_t>(x);
}

// Tiles of a large image, as runs along each row of tiles: those holding any
// alpha (only they are drawn), or those wholly opaque (they hide what is beneath).
constexpr int kTile = 32;
constexpr int kMinMaskedPixels = 256 * 256;

struct TileMask {
    int width = 0, height = 0, rows = 0;
    std::vector<std::vector<std::pair<int, int>>> runs;  // per tile row: [first, last) tile columns
};

void maskRuns(const std::vector<uint8_t>& inked, int cols, int rows, TileMask& out)
{
    out.rows = rows;
    out.runs.resize(static_cast<size_t>(rows));
    for (int ty = 0; ty < rows; ++ty) {
        auto& runs = out.runs[static_cast<size_t>(ty)];
        runs.clear();
        for (int tx = 0; tx < cols;) {
            if (!inked[static_cast<size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            int first = tx;
            while (tx < cols && inked[static_cast<size_t>(ty) * cols + tx]) ++tx;
            runs.emplace_back(first, tx);
        }
    }
}

// Both masks of a large image in one pass over its texels: the tiles holding
// any alpha in them or a texel around (`inked`, none when every tile does),
// and the tiles whose every texel is opaque (`opaque`, none when no tile is).
void buildTileMasks(int w, int h, const uint8_t* rgba, TileMask* inkedOut, TileMask* opaqueOut)
{
    if (w * h < kMinMaskedPixels) return;
    const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<uint8_t> inked(static_cast<size_t>(cols) * rows, 0), opaque(inked.size(), 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = row[x * 4 + 3];
            if (alpha != 255) opaque[static_cast<size_t>(y / kTile) * cols + x / kTile] = 0;
            if (!alpha) continue;
            const int ty0 = std::max(y - 1, 0) / kTile, ty1 = std::min(y + 1, h - 1) / kTile;
            const int tx0 = std::max(x - 1, 0) / kTile, tx1 = std::min(x + 1, w - 1) / kTile;
            for (int ty = ty0; ty <= ty1; ++ty)
                for (int tx = tx0; tx <= tx1; ++tx) inked[static_cast<size_t>(ty) * cols + tx] = 1;
        }
    }
    auto keep = [&](const std::vector<uint8_t>& tiles, uint8_t missing, TileMask* out) {
        if (!out || std::find(tiles.begin(), tiles.end(), missing) == tiles.end()) return;
        out->width = w;
        out->height = h;
        maskRuns(tiles, cols, rows, *out);
    };
    keep(inked, 0, inkedOut);
    keep(opaque, 1, opaqueOut);
}

// --- the renderer --------------------------------------------------------------

class GlRenderer;

// The renderer drawing into each window, for its presents.
std::unordered_map<SDL_Window*, GlRenderer*>& drawingInto()
{
    static std::unordered_map<SDL_Window*, GlRenderer*> renderers;
    return renderers;
}

class GlRenderer : public Renderer {
public:
    GlRenderer(SDL_Window* w, const RendererOptions& o);
    ~GlRenderer() override;

    TextureInfo loadTexture(const std::string& path, ImageFailure& failure) override;
    TextureInfo createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(const TextureInfo& t) override;
    TextureInfo createRenderTarget(int width, int height) override;
    void destroyRenderTarget(const TextureInfo& t) override;
    void beginTarget(const TextureInfo& target, bool clear, Color4 clearColor) override;
    void endTarget() override;
    void beginFrame(Color4 clearColor) override;
    void drawQuad(const TextureInfo& t, const Quad& q, BlendFunc blend) override;
    void drawRect(const Rect& r, Color4 color) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    RenderStats stats() const override { return stats_; }
    bool drawsPixels() const override { return true; }

    // The held frame drawn where it changed and, where the platform shows
    // boxes itself, shown; true when the window is to swap.
    bool present();
    // The window was exposed: the next present shows the whole picture again.
    void exposed() { exposed_ = true; }

private:
    struct Target {
        GLuint fbo = 0, texture = 0;
        int width = 0, height = 0;
        // Tiles drawn into since the last clear to transparent black; texture
        // rows, so row 0 is the bottom of the target.
        int cols = 0, rows = 0;
        std::vector<uint8_t> inked;
        bool whole = false;  // cleared to a colour: every tile counts
        TileMask shown;      // the runs of `inked`, remade when a tile changes
        bool shownStale = true;
        void blank(bool all)
        {
            std::fill(inked.begin(), inked.end(), 0);
            whole = all;
            shownStale = true;
        }
        void mark(const QuadVertex (&v)[4]);
        const TileMask& runs()
        {
            if (shownStale) maskRuns(inked, cols, rows, shown);
            shownStale = false;
            return shown;
        }
    };
    struct Pass {
        Target* target;  // none for the window
        GLuint fbo;
        int width, height;     // viewport
        float unitsX, unitsY;  // canvas units across the viewport
    };

    void flushPass();
    void applyPass(const Pass& p);
    void bindTexture(GLuint t);
    void applyBlend(const BlendState& b);
    bool isOpaque(GLuint t);
    const TileMask* maskOf(GLuint t);
    Target* targetOf(GLuint t);
    bool drawMasked(const TileMask& m, const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest);
    void noteCover(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest);
    void cutUnderlay();
    void queueQuad(GLuint texture, const BlendState& b, const QuadVertex (&v)[4], Color4 c, bool nearest = false);
    void applyFilter(GLuint texture, bool nearest);
    Target* currentTarget() const { return passes_.empty() ? nullptr : passes_.back().target; }
    TextureInfo uploadStandalone(int w, int h, const uint8_t* rgba, bool opaque);
    TextureInfo atlasAllocate(int w, int h, const uint8_t* rgba);
    void drawNow(const TextureInfo& t, const Quad& q, BlendFunc blend);

    // Drawing only what changed.
    void holdOnTopOfShown();
    uint64_t contentOf(const TextureInfo& t) const;
    void letGo(const TextureInfo& t);
    bool drawHeld(bool whole);
    void drawRecorded(const std::vector<DrawnQuad>& quads, const std::vector<TextureInfo>& textures,
                      const PixelBox* only);
    void keepCopy(const Damage* only);
    void restoreKept();
    void checkAgainstWhole();
    void readBackBuffer(std::vector<uint8_t>& out);

    SDL_Window* window_;
    bool skipBlank_;
    bool nearestOnCentres_;
    GLuint program_ = 0, vbo_ = 0, ibo_ = 0;
    GLint scaleLoc_ = -1;
    std::vector<Vertex> verts_;
    std::vector<Command> cmds_;
    std::vector<Pass> passes_;  // targets begun, innermost last
    Pass window_pass_{nullptr, 0, 768, 1024, kDesignSize.width, kDesignSize.height};
    bool pendingClear_ = false;
    bool frameOpen_ = false;
    Color4 clearColor_{};

    GLuint boundTexture_ = 0;
    std::unordered_set<GLuint> nearest_;  // textures set to nearest filtering (all others linear)
    BlendState blend_;
    bool blendKnown_ = false;

    std::unordered_set<GLuint> opaque_;
    std::unordered_map<GLuint, TileMask> masks_;
    std::unordered_map<GLuint, TileMask> opaqueTiles_;  // large images with fully opaque tiles
    // The window pass's first quad when it is an opaque picture drawn one texel
    // to a pixel (the background), and the boxes later opaque pixels of the same
    // pass cover: the background is drawn only outside them.
    struct Underlay {
        bool valid = false;
        Quad quad;
    } underlay_;
    std::vector<PixelBox> covered_;
    GLuint lastTex_ = 0;
    bool lastOpaque_ = false;
    const TileMask* lastMask_ = nullptr;
    Target* lastTarget_ = nullptr;
    std::vector<Page> pages_;
    struct Region {
        Slot slot;
        TextureInfo info;
        int refs = 1;
        uint64_t hash = 0;
        std::vector<uint8_t> pixels;  // kept for small pictures, to match a new one exactly
        uint64_t content = 0;
    };
    std::unordered_map<uint64_t, Region> regions_;        // live atlas pictures by page and slot corner
    std::unordered_multimap<uint64_t, uint64_t> shared_;  // picture hash -> region
    std::unordered_map<GLuint, Target> targets_;
    std::unordered_set<GLuint> standalone_;
    TextureInfo white_;

    RenderStats stats_;
    int drawCalls_ = 0, quads_ = 0;
    double lastFrameEnd_ = 0;

    // The frame held until present, and the picture shown: quads in order,
    // and the textures they were drawn with.
    bool redrawChanges_;
    std::function<int()> bufferAge_;
    ShowBoxes showBoxes_;
    bool checkFrames_;
    bool holding_ = false;
    std::vector<DrawnQuad> frame_, shown_;
    std::vector<TextureInfo> frameTextures_, shownTextures_;
    size_t frameBegun_ = 0, shownBegun_ = 0;  // quads of the frame itself, before any drawn on top
    Color4 shownClear_{};
    bool shownValid_ = false;
    bool exposed_ = false;
    // Drawn into the back buffer since the last present: nothing, all of it
    // (`unpresentedWhole_`), or `unpresentedDamage_`.
    bool unpresented_ = false;
    bool unpresentedWhole_ = false;
    Damage unpresentedDamage_;
    DamageHistory history_;
    int keptWidth_ = 0, keptHeight_ = 0;  // the window size of the picture shown
    GLuint keptTexture_ = 0;              // its copy, when the back buffer keeps nothing
    GLenum keptFormat_ = GL_RGBA;
    int keptTextureWidth_ = 0, keptTextureHeight_ = 0;
    bool keptValid_ = false;
    uint64_t contentSerial_ = 0;
    std::unordered_map<GLuint, uint64_t> content_;  // standalone textures and targets
};

GlRenderer::GlRenderer(SDL_Window* w, const RendererOptions& o)
    : window_(w),
      skipBlank_(o.skipBlankTiles),
      nearestOnCentres_(o.nearestOnTexelCentres),
      redrawChanges_(o.redrawChangesOnly),
      bufferAge_(o.bufferAge),
      showBoxes_(o.showBoxes),
      checkFrames_(o.checkFrames)
{
    program_ = glCreateProgram();
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_col");
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) SDL_Log("renderer: shader program does not link");
    glDeleteShader(vs);
    glDeleteShader(fs);
    drawingInto()[window_] = this;
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_tex"), 0);
    scaleLoc_ = glGetUniformLocation(program_, "u_scale");

    std::vector<uint16_t> idx(kMaxQuadsPerPass * 6);
    for (int q = 0; q < kMaxQuadsPerPass; ++q) {
        auto b = static_cast<uint16_t>(q * 4);
        uint16_t* p = &idx[q * 6];
        // corners: bottom-left, bottom-right, top-left, top-right
        p[0] = b;
        p[1] = b + 1;
        p[2] = b + 2;
        p[3] = b + 2;
        p[4] = b + 1;
        p[5] = b + 3;
    }
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    verts_.reserve(4096);

    // Solid rectangles sample a white block kept on the first atlas page.
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    white_ = createTexture(4, 4, white.data());
    for (auto& p : pages_) p.permanent = true;
    float cu = (white_.u0 + white_.u1) / 2, cv = (white_.v0 + white_.v1) / 2;
    white_.u0 = white_.u1 = cu;
    white_.v0 = white_.v1 = cv;
    lastFrameEnd_ = nowMs();
}

GlRenderer::~GlRenderer()
{
    for (auto& p : pages_) glDeleteTextures(1, &p.texture);
    for (GLuint t : standalone_) glDeleteTextures(1, &t);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
    }
    if (keptTexture_) glDeleteTextures(1, &keptTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteProgram(program_);
    if (auto it = drawingInto().find(window_); it != drawingInto().end() && it->second == this) drawingInto().erase(it);
}

// --- textures ----------------------------------------------------------------

void GlRenderer::bindTexture(GLuint t)
{
    if (t != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, t);
        boundTexture_ = t;
    }
}

bool GlRenderer::isOpaque(GLuint t)
{
    if (t != lastTex_) {
        lastTex_ = t;
        lastOpaque_ = opaque_.count(t) != 0;
        auto it = masks_.find(t);
        lastMask_ = it == masks_.end() ? nullptr : &it->second;
        auto target = targets_.find(t);
        lastTarget_ = target == targets_.end() ? nullptr : &target->second;
    }
    return lastOpaque_;
}

GlRenderer::Target* GlRenderer::targetOf(GLuint t)
{
    isOpaque(t);
    return lastTarget_;
}

void GlRenderer::Target::mark(const QuadVertex (&v)[4])
{
    if (whole) return;
    float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    if (!(x1 >= 0 && y1 >= 0 && x0 < static_cast<float>(width) && y0 < static_cast<float>(height))) {
        // Off the target, or not a number: only the first can be ignored.
        if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) whole = true;
        return;
    }
    // One pixel more on each side: what linear filtering reaches when shown.
    auto tile = [](float p, int limit) {  // clamped as a float: a huge quad must not overflow the cast
        return static_cast<int>(std::clamp(std::floor(p), 0.0f, static_cast<float>(limit - 1))) / kTile;
    };
    const int tx0 = tile(x0 - 1, width), tx1 = tile(x1 + 1, width);
    const int ty0 = tile(y0 - 1, height), ty1 = tile(y1 + 1, height);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            uint8_t& cell = inked[static_cast<size_t>(ty) * cols + tx];
            shownStale = shownStale || !cell;
            cell = 1;
        }
}

const TileMask* GlRenderer::maskOf(GLuint t)
{
    isOpaque(t);
    return lastMask_;
}

TextureInfo GlRenderer::uploadStandalone(int w, int h, const uint8_t* rgba, bool opaque)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    bindTexture(t);
    setTextureParams();
    nearest_.erase(t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    standalone_.insert(t);
    content_[t] = ++contentSerial_;
    if (opaque) opaque_.insert(t);
    lastTex_ = 0;
    TextureInfo info;
    info.id = t;
    info.width = w;
    info.height = h;
    return info;
}

TextureInfo GlRenderer::loadTexture(const std::string& path, ImageFailure& failure)
{
    image::Picture picture;
    failure = image::loadPng(files(), path, picture);
    if (failure != ImageFailure::None) return {};
    const uint8_t* px = picture.rgba.data();
    int w = picture.width, h = picture.height;
    bool opaque = true;
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n && opaque; ++i) opaque = px[i * 4 + 3] == 255;
    TextureInfo info = uploadStandalone(w, h, px, opaque);
    if (!opaque) {
        TileMask inked, cover;
        buildTileMasks(w, h, px, skipBlank_ ? &inked : nullptr, &cover);
        if (inked.rows) masks_[info.id] = std::move(inked);
        if (cover.rows) opaqueTiles_[info.id] = std::move(cover);
    }
    return info;
}

TextureInfo GlRenderer::atlasAllocate(int w, int h, const uint8_t* rgba)
{
    int sw = w + 2, sh = h + 2;
    Slot slot;
    Page* page = nullptr;
    for (auto& p : pages_)
        if (p.allocate(sw, sh, slot)) {
            page = &p;
            break;
        }
    if (!page) {
        Page p;
        glGenTextures(1, &p.texture);
        bindTexture(p.texture);
        setTextureParams();
        nearest_.erase(p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        pages_.push_back(std::move(p));
        page = &pages_.back();
        page->allocate(sw, sh, slot);
    }
    // The picture inside a border of transparent white (labels are white, so
    // filtering into the border fades alpha without darkening).
    std::vector<uint8_t> buf(static_cast<size_t>(sw) * sh * 4);
    for (size_t i = 0; i < buf.size(); i += 4) {
        buf[i] = buf[i + 1] = buf[i + 2] = 255;
        buf[i + 3] = 0;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(&buf[(static_cast<size_t>(y + 1) * sw + 1) * 4], rgba + static_cast<size_t>(y) * w * 4, w * 4);
    bindTexture(page->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    page->live++;
    // A slot may be one that another picture left: its quads must not pass
    // for the same as that picture's.
    const uint64_t content = ++contentSerial_;

    TextureInfo info;
    info.id = page->texture;
    info.width = w;
    info.height = h;
    info.u0 = static_cast<float>(slot.x + 1) / kPageSize;
    info.v0 = static_cast<float>(slot.y + 1) / kPageSize;
    info.u1 = static_cast<float>(slot.x + 1 + w) / kPageSize;
    info.v1 = static_cast<float>(slot.y + 1 + h) / kPageSize;
    uint64_t key = regionKey(page->texture, slot.x, slot.y);
    Region& r = regions_[key];
    r = Region{};
    r.slot = slot;
    r.info = info;
    r.content = content;
    if (w * h <= kMaxSharedPixels) {
        r.hash = pictureHash(w, h, rgba);
        r.pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        shared_.emplace(r.hash, key);
    }
    return info;
}

TextureInfo GlRenderer::createTexture(int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba) return {};
    if (width > kMaxAtlasEdge || height > kMaxAtlasEdge) return uploadStandalone(width, height, rgba, false);
    if (width * height <= kMaxSharedPixels) {
        uint64_t hash = pictureHash(width, height, rgba);
        size_t bytes = static_cast<size_t>(width) * height * 4;
        auto [first, last] = shared_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            Region& r = regions_.at(it->second);
            if (r.info.width == width && r.info.height == height && std::memcmp(r.pixels.data(), rgba, bytes) == 0) {
                r.refs++;
                return r.info;
            }
        }
    }
    return atlasAllocate(width, height, rgba);
}

void GlRenderer::destroyTexture(const TextureInfo& t)
{
    if (!t.id) return;
    if (standalone_.erase(t.id)) {
        flushPass();  // queued quads may still sample it
        letGo(t);
        content_.erase(t.id);
        glDeleteTextures(1, &t.id);
        opaque_.erase(t.id);
        masks_.erase(t.id);
        opaqueTiles_.erase(t.id);
        if (boundTexture_ == t.id) boundTexture_ = 0;
        lastTex_ = 0;
        return;
    }
    for (auto& p : pages_) {
        if (p.texture != t.id) continue;
        int x = static_cast<int>(std::lround(t.u0 * kPageSize)) - 1;
        int y = static_cast<int>(std::lround(t.v0 * kPageSize)) - 1;
        auto it = regions_.find(regionKey(p.texture, x, y));
        if (it == regions_.end() || --it->second.refs > 0) return;
        letGo(it->second.info);
        if (!it->second.pixels.empty()) {
            auto [first, last] = shared_.equal_range(it->second.hash);
            for (auto s = first; s != last; ++s)
                if (s->second == it->first) {
                    shared_.erase(s);
                    break;
                }
        }
        p.freeSlots.push_back(it->second.slot);
        regions_.erase(it);
        if (--p.live == 0 && !p.permanent) p.reset();
        return;
    }
}

// --- render targets --------------------------------------------------------------

TextureInfo GlRenderer::createRenderTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
    flushPass();
    Target t;
    t.width = width;
    t.height = height;
    t.cols = (width + kTile - 1) / kTile;
    t.rows = (height + kTile - 1) / kTile;
    t.inked.assign(static_cast<size_t>(t.cols) * t.rows, 0);
    t.shown.width = width;
    t.shown.height = height;
    glGenTextures(1, &t.texture);
    bindTexture(t.texture);
    setTextureParams();
    nearest_.erase(t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, passes_.empty() ? 0 : passes_.back().fbo);
    if (!complete) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
        boundTexture_ = 0;
        return {};
    }
    content_[t.texture] = ++contentSerial_;
    targets_[t.texture] = std::move(t);
    lastTex_ = 0;
    TextureInfo info;
    info.id = t.texture;
    info.width = width;
    info.height = height;
    // Row 0 of the texture is the bottom row of the target.
    info.v0 = 1;
    info.v1 = 0;
    return info;
}

void GlRenderer::destroyRenderTarget(const TextureInfo& t)
{
    auto it = targets_.find(t.id);
    if (it == targets_.end()) return;
    flushPass();
    letGo(t);
    content_.erase(t.id);
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteTextures(1, &it->second.texture);
    if (boundTexture_ == t.id) boundTexture_ = 0;
    for (Pass& p : passes_)
        if (p.target == &it->second) p.target = nullptr;
    targets_.erase(it);
    lastTex_ = 0;
}

void GlRenderer::applyPass(const Pass& p)
{
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glViewport(0, 0, p.width, p.height);
    glUniform2f(scaleLoc_, 2.0f / p.unitsX, 2.0f / p.unitsY);
}

void GlRenderer::beginTarget(const TextureInfo& target, bool clear, Color4 c)
{
    auto it = targets_.find(target.id);
    if (it == targets_.end()) return;
    flushPass();
    Target& t = it->second;
    content_[target.id] = ++contentSerial_;  // whatever the pass draws
    passes_.push_back({&t, t.fbo, t.width, t.height, static_cast<float>(t.width), static_cast<float>(t.height)});
    applyPass(passes_.back());
    if (clear) {
        t.blank(c.r || c.g || c.b || c.a);
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlRenderer::endTarget()
{
    if (passes_.empty()) return;
    flushPass();
    passes_.pop_back();
    applyPass(passes_.empty() ? window_pass_ : passes_.back());
}

// --- frames --------------------------------------------------------------------

void GlRenderer::beginFrame(Color4 clearColor)
{
    flushPass();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    window_pass_.width = std::max(w, 1);
    window_pass_.height = std::max(h, 1);
    if (redrawChanges_) {
        // A frame begun and never presented is simply dropped: the picture is as it was.
        holding_ = true;
        frame_.clear();
        frameTextures_.clear();
        frameBegun_ = 0;
        clearColor_ = clearColor;
        frameOpen_ = true;
        return;
    }
    if (passes_.empty()) applyPass(window_pass_);
    pendingClear_ = true;
    clearColor_ = clearColor;
    frameOpen_ = true;
}

void GlRenderer::drawQuad(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    if (!t.id || blendsToNothing(q, blend)) return;
    if (redrawChanges_ && passes_.empty()) {
        if (!holding_) holdOnTopOfShown();
        frame_.push_back({t.id, 0, blend, q});
        frameTextures_.push_back(t);
        return;
    }
    drawNow(t, q, blend);
}

void GlRenderer::drawNow(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    if (!t.id) return;  // a texture gone since the quad was held
    BlendState b{blend.src, blend.dst, false};
    const Pass& pass = passes_.empty() ? window_pass_ : passes_.back();
    const bool nearest = nearestOnCentres_ && onTexelCentres(t, q, static_cast<float>(pass.width) / pass.unitsX,
                                                             static_cast<float>(pass.height) / pass.unitsY);
    if (blend == kBlendNormal && q.color.a == 255 && isOpaque(t.id)) {
        b.off = true;
        // A full-canvas opaque first quad paints every pixel: no clear needed.
        if (pendingClear_ && cmds_.empty() && passes_.empty()) {
            float x0 = std::min({q.v[0].x, q.v[1].x, q.v[2].x, q.v[3].x});
            float x1 = std::max({q.v[0].x, q.v[1].x, q.v[2].x, q.v[3].x});
            float y0 = std::min({q.v[0].y, q.v[1].y, q.v[2].y, q.v[3].y});
            float y1 = std::max({q.v[0].y, q.v[1].y, q.v[2].y, q.v[3].y});
            bool axisAligned = q.v[0].y == q.v[1].y && q.v[0].x == q.v[2].x;
            if (axisAligned && x0 <= 0 && y0 <= 0 && x1 >= window_pass_.unitsX && y1 >= window_pass_.unitsY)
                pendingClear_ = false;
        }
    }
    noteCover(t, q, b, nearest);
    // Blending that leaves the destination as it is where the source is
    // transparent: for images only where the factor takes alpha (their clear
    // texels keep any colour), for a target's blank tiles (all zero) always.
    if (skipBlank_ && !b.off && (b.dst == blend::kOneMinusSrcAlpha || b.dst == blend::kOne)) {
        if (b.src == blend::kSrcAlpha || b.src == blend::kZero)
            if (const TileMask* m = maskOf(t.id); m && drawMasked(*m, t, q, b, nearest)) return;
        if (b.src == blend::kSrcAlpha || b.src == blend::kZero || b.src == blend::kOne)
            if (Target* target = targetOf(t.id); target && !target->whole && target != currentTarget()) {
                if (drawMasked(target->runs(), t, q, b, nearest)) return;
            }
    }
    queueQuad(t.id, b, q.v, q.color, nearest);
}

void GlRenderer::queueQuad(GLuint texture, const BlendState& b, const QuadVertex (&v)[4], Color4 c, bool nearest)
{
    int quads = static_cast<int>(verts_.size() / 4);
    if (quads >= kMaxQuadsPerPass) {
        flushPass();
        quads = 0;
    }
    // A run of one texture stays one draw call: linear filtering draws its
    // quads on texel centres the same, so a run holding any other is linear.
    if (!cmds_.empty() && cmds_.back().texture == texture && cmds_.back().blend == b) {
        cmds_.back().quads++;
        cmds_.back().nearest = cmds_.back().nearest && nearest;
    } else {
        cmds_.push_back({texture, b, nearest, quads, 1});
    }
    for (const QuadVertex& p : v) verts_.push_back({p.x, p.y, p.u, p.v, c.r, c.g, c.b, c.a});
    // A zero source factor only scales what is there: blank stays blank.
    if (Target* into = currentTarget(); into && (b.off || b.src != blend::kZero)) into->mark(v);
}

// The quad as sub-quads over the runs of inked tiles. Only for quads upright
// on the screen (any scale and flip, turns by right angles): their seams then
// lie on the same lines as their neighbours' edges exactly, and the outline is
// the quad's own, so every pixel is covered as the whole quad covers it. A
// tilted quad would split its edges at snapped points and shift a pixel here
// and there; it is drawn whole. The texture must map u along the first edge
// (corner 0 to 1) and v along the second (corner 0 to 2).
bool GlRenderer::drawMasked(const TileMask& m, const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest)
{
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2], &c3 = q.v[3];
    if (c0.u != c2.u || c1.u != c3.u || c0.v != c1.v || c2.v != c3.v) return false;
    const float du = c1.u - c0.u, dv = c2.v - c0.v;
    if (du == 0 || dv == 0) return false;
    const bool upright = c0.y == c1.y && c2.y == c3.y && c0.x == c2.x && c1.x == c3.x;
    const bool sideways = c0.x == c1.x && c2.x == c3.x && c0.y == c2.y && c1.y == c3.y;
    if (!upright && !sideways) return false;
    auto lerp = [](float from, float to, float f) { return from * (1 - f) + to * f; };
    // fa along the first edge, fb along the second; each screen axis follows one.
    auto at = [&](float fa, float fb) {
        float u = lerp(c0.u, c1.u, fa), v = lerp(c0.v, c2.v, fb);
        if (upright) return QuadVertex{lerp(c0.x, c1.x, fa), lerp(c0.y, c2.y, fb), u, v};
        return QuadVertex{lerp(c0.x, c2.x, fb), lerp(c0.y, c1.y, fa), u, v};
    };
    // Texel edge k of the image, as a fraction along each side of the quad.
    auto alongU = [&](int texel) { return std::clamp((static_cast<float>(texel) / m.width - c0.u) / du, 0.0f, 1.0f); };
    auto alongV = [&](int texel) { return std::clamp((static_cast<float>(texel) / m.height - c0.v) / dv, 0.0f, 1.0f); };
    for (int ty = 0; ty < m.rows; ++ty) {
        const float b0 = alongV(ty * kTile), b1 = alongV(std::min((ty + 1) * kTile, m.height));
        if (b0 == b1) continue;  // outside the part of the image the quad shows
        for (auto [first, last] : m.runs[static_cast<size_t>(ty)]) {
            const float a0 = alongU(first * kTile), a1 = alongU(std::min(last * kTile, m.width));
            if (a0 == a1) continue;
            QuadVertex v[4] = {at(a0, b0), at(a1, b0), at(a0, b1), at(a1, b1)};
            queueQuad(t.id, b, v, q.color, nearest);
        }
    }
    return true;
}

// Hidden background: on the window, pixels that a later quad of the same pass
// paints opaque (an opaque picture, or the opaque tiles of a large one, drawn
// one texel to a pixel at full opacity) show nothing of the background beneath,
// whatever was drawn between; the background is drawn around them. Both are
// drawn on texel centres, so the covered boxes are whole pixels and the
// background's pieces sample exactly as the whole quad would.
void GlRenderer::noteCover(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest)
{
    if (!passes_.empty() || !nearest || window_pass_.width != window_pass_.unitsX ||
        window_pass_.height != window_pass_.unitsY)
        return;
    if (cmds_.empty()) {
        underlay_.valid = b.off;
        underlay_.quad = q;
        covered_.clear();
        return;
    }
    if (!underlay_.valid || q.color.a != 255) return;
    const float x0 = std::min(q.v[0].x, q.v[1].x), x1 = std::max(q.v[0].x, q.v[1].x);
    const float y0 = std::min(q.v[0].y, q.v[2].y), y1 = std::max(q.v[0].y, q.v[2].y);
    // The whole pixels inside [a, b].
    auto inside = [](float a0, float a1, float b0, float b1) {
        return PixelBox{static_cast<int>(std::ceil(a0)), static_cast<int>(std::ceil(b0)),
                        static_cast<int>(std::floor(a1)), static_cast<int>(std::floor(b1))};
    };
    if (b.off) {
        covered_.push_back(inside(x0, x1, y0, y1));
        return;
    }
    // Over an opaque texel, straight or premultiplied blending gives the texel.
    const bool keepsNothingBeneath =
        b.dst == blend::kOneMinusSrcAlpha && (b.src == blend::kSrcAlpha || b.src == blend::kOne);
    auto tiles = opaqueTiles_.find(t.id);
    if (!keepsNothingBeneath || tiles == opaqueTiles_.end()) return;
    const TileMask& m = tiles->second;
    // Texel (tu, tv) of the image is at unit x(tu), y(tv) on the screen.
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
    auto xAt = [&](float tu) { return c0.x + (tu / m.width - c0.u) / (c1.u - c0.u) * (c1.x - c0.x); };
    auto yAt = [&](float tv) { return c0.y + (tv / m.height - c0.v) / (c2.v - c0.v) * (c2.y - c0.y); };
    for (int ty = 0; ty < m.rows; ++ty) {
        const float ya = yAt(static_cast<float>(ty * kTile)),
                    yb = yAt(static_cast<float>(std::min((ty + 1) * kTile, m.height)));
        for (auto [first, last] : m.runs[static_cast<size_t>(ty)]) {
            const float xa = xAt(static_cast<float>(first * kTile)),
                        xb = xAt(static_cast<float>(std::min(last * kTile, m.width)));
            PixelBox box = inside(std::max(std::min(xa, xb), x0), std::min(std::max(xa, xb), x1),
                                  std::max(std::min(ya, yb), y0), std::min(std::max(ya, yb), y1));
            if (!box.empty()) covered_.push_back(box);
        }
    }
}

// The background's quad, the pass's first, as the pieces of it outside the
// covered boxes: band by band between the boxes' top and bottom edges.
void GlRenderer::cutUnderlay()
{
    if (!underlay_.valid || covered_.empty() || cmds_.empty() || cmds_[0].quads != 1 || cmds_[0].firstQuad != 0) return;
    const Quad& q = underlay_.quad;
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
    const float x0 = std::min(c0.x, c1.x), x1 = std::max(c0.x, c1.x);
    const float y0 = std::min(c0.y, c2.y), y1 = std::max(c0.y, c2.y);
    std::vector<float> edges = {y0, y1};
    for (const PixelBox& b : covered_)
        for (float e : {static_cast<float>(b.y0), static_cast<float>(b.y1)})
            if (e > y0 && e < y1) edges.push_back(e);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    struct Piece {
        float x0, x1, y0, y1;
    };
    std::vector<Piece> pieces;
    double shown = 0;
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const float ya = edges[i], yb = edges[i + 1];
        spans.clear();
        for (const PixelBox& b : covered_)
            if (b.y0 <= ya && b.y1 >= yb && b.x1 > x0 && b.x0 < x1)
                spans.emplace_back(std::max(static_cast<float>(b.x0), x0), std::min(static_cast<float>(b.x1), x1));
        std::sort(spans.begin(), spans.end());
        float at = x0;
        auto open = [&](float from, float to) {
            if (to <= from) return;
            shown += double(to - from) * (yb - ya);
            // The same span just below grows upward instead of starting a piece.
            for (Piece& p : pieces)
                if (p.y1 == ya && p.x0 == from && p.x1 == to) {
                    p.y1 = yb;
                    return;
                }
            pieces.push_back({from, to, ya, yb});
        };
        for (auto [from, to] : spans) {
            open(at, from);
            at = std::max(at, to);
        }
        open(at, x1);
    }
    // Not worth the pieces when little is hidden.
    if (shown > 0.95 * double(x1 - x0) * (y1 - y0)) return;
    const int first = static_cast<int>(verts_.size() / 4);
    if (first + static_cast<int>(pieces.size()) > kMaxQuadsPerPass) return;
    auto uAt = [&](float x) { return c0.u + (x - c0.x) / (c1.x - c0.x) * (c1.u - c0.u); };
    auto vAt = [&](float y) { return c0.v + (y - c0.y) / (c2.y - c0.y) * (c2.v - c0.v); };
    // The outer edges are the quad's own, so its rim covers the same pixels.
    for (const Piece& p : pieces) {
        const QuadVertex v[4] = {{p.x0, p.y0, uAt(p.x0), vAt(p.y0)},
                                 {p.x1, p.y0, uAt(p.x1), vAt(p.y0)},
                                 {p.x0, p.y1, uAt(p.x0), vAt(p.y1)},
                                 {p.x1, p.y1, uAt(p.x1), vAt(p.y1)}};
        for (const QuadVertex& c : v)
            verts_.push_back({c.x, c.y, c.u, c.v, q.color.r, q.color.g, q.color.b, q.color.a});
    }
    cmds_[0].firstQuad = first;
    cmds_[0].quads = static_cast<int>(pieces.size());
}

void GlRenderer::drawRect(const Rect& r, Color4 color)
{
    Quad q;
    q.v[0] = {r.minX(), r.minY(), white_.u0, white_.v0};
    q.v[1] = {r.maxX(), r.minY(), white_.u0, white_.v0};
    q.v[2] = {r.minX(), r.maxY(), white_.u0, white_.v0};
    q.v[3] = {r.maxX(), r.maxY(), white_.u0, white_.v0};
    q.color = color;
    drawQuad(white_, q, kBlendNormal);
}

void GlRenderer::applyBlend(const BlendState& b)
{
    if (blendKnown_ && b == blend_) return;
    if (b.off) {
        if (!blendKnown_ || !blend_.off) glDisable(GL_BLEND);
    } else {
        if (!blendKnown_ || blend_.off) glEnable(GL_BLEND);
        if (!blendKnown_ || blend_.off || blend_.src != b.src || blend_.dst != b.dst) {
            // Straight-alpha images accumulate alpha as ONE, ONE_MINUS_SRC_ALPHA;
            // any other pair applies to all four channels, as GL defines it.
            if (b.src == blend::kSrcAlpha && b.dst == blend::kOneMinusSrcAlpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFunc(b.src, b.dst);
        }
    }
    blend_ = b;
    blendKnown_ = true;
}

void GlRenderer::applyFilter(GLuint texture, bool nearest)
{
    if (nearest_.count(texture) == (nearest ? 1u : 0u)) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (nearest) nearest_.insert(texture);
    else nearest_.erase(texture);
}

void GlRenderer::flushPass()
{
    if (pendingClear_ && passes_.empty() && !cmds_.empty()) {
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pendingClear_ = false;
    }
    if (passes_.empty()) cutUnderlay();
    underlay_.valid = false;
    covered_.clear();
    if (cmds_.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
                 GL_STREAM_DRAW);
    for (const Command& c : cmds_) {
        if (c.quads == 0) continue;  // a background covered whole
        bindTexture(c.texture);
        applyFilter(c.texture, c.nearest);
        applyBlend(c.blend);
        glDrawElements(GL_TRIANGLES, c.quads * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(c.firstQuad) * 6 * sizeof(uint16_t)));
        drawCalls_++;
        quads_ += c.quads;
    }
    cmds_.clear();
    verts_.clear();
}

void GlRenderer::endFrame()
{
    if (!frameOpen_) {
        if (redrawChanges_) return;  // what was drawn on top is held with the frame
        // Drawing added on top of a finished frame (the desktop's banner strip):
        // it belongs to that frame's figures.
        flushPass();
        stats_.drawCalls += drawCalls_;
        stats_.quads += quads_;
        drawCalls_ = quads_ = 0;
        return;
    }
    frameOpen_ = false;
    if (redrawChanges_) {
        // Drawn when presented; the frame time is still the loop's.
        double now = nowMs();
        stats_.frameMs = now - lastFrameEnd_;
        lastFrameEnd_ = now;
        frameBegun_ = frame_.size();
        return;
    }
    // A frame with nothing drawn still shows its clear colour.
    if (pendingClear_ && passes_.empty()) {
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pendingClear_ = false;
    }
    flushPass();
    double now = nowMs();
    stats_.drawCalls = drawCalls_;
    stats_.quads = quads_;
    stats_.frameMs = now - lastFrameEnd_;
    lastFrameEnd_ = now;
    drawCalls_ = quads_ = 0;
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    flushPass();
    drawHeld(true);  // a picture read is always drawn whole
    int dw = window_pass_.width, dh = window_pass_.height;
    std::vector<uint8_t> raw;
    readBackBuffer(raw);
    width = static_cast<int>(kDesignSize.width);
    height = static_cast<int>(kDesignSize.height);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // GL rows run bottom-up; a resized window is sampled back to the design size.
    for (int y = 0; y < height; ++y) {
        int sy = dh - 1 - static_cast<int>((static_cast<int64_t>(y) * dh) / height);
        const uint8_t* src = &raw[static_cast<size_t>(sy) * dw * 4];
        uint8_t* dst = &rgba[static_cast<size_t>(y) * width * 4];
        if (dw == width) {
            std::memcpy(dst, src, static_cast<size_t>(width) * 4);
        } else {
            for (int x = 0; x < width; ++x) {
                int sx = static_cast<int>((static_cast<int64_t>(x) * dw) / width);
                std::memcpy(dst + x * 4, src + sx * 4, 4);
            }
        }
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 255;  // the window shows no alpha
    }
    return true;
}

// --- drawing only what changed -----------------------------------------------------

// Drawing with no frame begun goes on top of the picture shown (the desktop's
// banner strip): the frame held is that picture's own quads and what follows,
// so a strip drawn again each frame is the same picture, not a darker one.
void GlRenderer::holdOnTopOfShown()
{
    holding_ = true;
    frame_.assign(shown_.begin(), shown_.begin() + static_cast<long>(shownBegun_));
    frameTextures_.assign(shownTextures_.begin(), shownTextures_.begin() + static_cast<long>(shownBegun_));
    frameBegun_ = shownBegun_;
    clearColor_ = shownClear_;
}

uint64_t GlRenderer::contentOf(const TextureInfo& t) const
{
    if (auto it = content_.find(t.id); it != content_.end()) return it->second;
    // An atlas picture: its region, found by the slot corner its uv starts from.
    int x = static_cast<int>(std::lround(t.u0 * kPageSize)) - 1;
    int y = static_cast<int>(std::lround(t.v0 * kPageSize)) - 1;
    auto r = regions_.find(regionKey(t.id, x, y));
    return r == regions_.end() ? 0 : r->second.content;
}

// A texture going away: a held frame that draws it is drawn now, while it
// still exists, and the picture shown no longer draws it.
void GlRenderer::letGo(const TextureInfo& t)
{
    auto same = [&t](const TextureInfo& o) {
        return o.id == t.id && o.u0 == t.u0 && o.v0 == t.v0 && o.u1 == t.u1 && o.v1 == t.v1;
    };
    if (holding_ && std::any_of(frameTextures_.begin(), frameTextures_.end(), same)) drawHeld(true);
    for (size_t i = 0; i < shownTextures_.size(); ++i)
        if (same(shownTextures_[i])) {
            shownTextures_[i] = {};
            shown_[i].content = 0;
        }
}

// `quads` in order with the frame's clear, into the back buffer; with `only`,
// just those that reach into it (the scissor keeps to it).
void GlRenderer::drawRecorded(const std::vector<DrawnQuad>& quads, const std::vector<TextureInfo>& textures,
                              const PixelBox* only)
{
    const Size units{window_pass_.unitsX, window_pass_.unitsY};
    pendingClear_ = true;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (only && !pixelsOf(quads[i].quad, units, window_pass_.width, window_pass_.height).intersects(*only))
            continue;
        drawNow(textures[i], quads[i].quad, quads[i].blend);
    }
    if (pendingClear_ && cmds_.empty()) {
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pendingClear_ = false;
    }
    flushPass();
}

// The held frame, drawn where it differs from the picture shown (all of it
// when `whole`); false when it is that picture. Always into the back buffer,
// so every pixel is blended exactly as a whole frame there blends it.
bool GlRenderer::drawHeld(bool whole)
{
    if (!holding_) return false;
    holding_ = false;
    const int w = window_pass_.width, h = window_pass_.height;
    if (keptWidth_ != w || keptHeight_ != h) {
        keptWidth_ = w;
        keptHeight_ = h;
        shownValid_ = false;
        keptValid_ = false;
    }
    for (size_t i = 0; i < frame_.size(); ++i) frame_[i].content = contentOf(frameTextures_[i]);
    // The back buffer keeps the picture shown, or tells how old its picture is,
    // or a copy of the picture is kept aside.
    const bool copied = !showBoxes_ && !bufferAge_;
    bool all = whole || !shownValid_ || !(clearColor_ == shownClear_) || (copied && !keptValid_);
    Damage damage;
    if (!all) addChanges(shown_, frame_, {window_pass_.unitsX, window_pass_.unitsY}, w, h, damage);
    const bool changed = all || !damage.empty();
    Damage redraw = damage;
    if (changed && !all && !showBoxes_ && bufferAge_ && !unpresented_) {
        // The back buffer is older than the picture shown: what changed since then too.
        std::optional<Damage> since = history_.since(bufferAge_(), damage);
        if (since) redraw = *since;
        else all = true;
    }
    // Most of the window changed: one pass costs less than many boxes.
    if (!all && redraw.area() * 2 > static_cast<long long>(w) * h) all = true;
    if (changed) {
        applyPass(window_pass_);
        if (all) {
            drawRecorded(frame_, frameTextures_, nullptr);
        } else {
            // After a swap the back buffer holds nothing known: the kept copy first.
            if (copied && !unpresented_) restoreKept();
            glEnable(GL_SCISSOR_TEST);
            for (const PixelBox& b : redraw.boxes()) {
                glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
                drawRecorded(frame_, frameTextures_, &b);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        if (copied) keepCopy(all ? nullptr : &redraw);
        stats_.drawCalls = drawCalls_;
        stats_.quads = quads_;
        drawCalls_ = quads_ = 0;
        unpresented_ = true;
        unpresentedWhole_ = unpresentedWhole_ || all;
        unpresentedDamage_.add(damage);
    }
    shown_.swap(frame_);
    shownTextures_.swap(frameTextures_);
    shownBegun_ = frameOpen_ ? shown_.size() : frameBegun_;
    shownClear_ = clearColor_;
    shownValid_ = true;
    return changed;
}

bool GlRenderer::present()
{
    if (!redrawChanges_) return true;  // drawn whole as it came
    bool whole = false;
    if (exposed_) {
        // The window lost what it showed: the picture again, whole.
        exposed_ = false;
        if (!holding_) holdOnTopOfShown();
        whole = true;
    }
    drawHeld(whole);
    // A frame drawn early (read back, or for a texture let go) is shown now.
    const bool changed = unpresented_;
    // A skipped frame is checked too: the buffer of an off-screen window still
    // shows the last picture.
    if (checkFrames_ && (changed || stats_.framesShown > 0)) checkAgainstWhole();
    if (!changed) {
        ++stats_.framesSkipped;
        return false;
    }
    const int w = window_pass_.width, h = window_pass_.height;
    if (showBoxes_) showBoxes_(unpresentedWhole_ ? std::vector<PixelBox>{{0, 0, w, h}} : unpresentedDamage_.boxes());
    else if (bufferAge_) history_.presented(unpresentedWhole_ ? std::nullopt : std::optional(unpresentedDamage_));
    unpresented_ = unpresentedWhole_ = false;
    unpresentedDamage_.clear();
    ++stats_.framesShown;
    return !showBoxes_;  // the window swaps
}

// The kept copy of the picture: the back buffer's pixels as they were drawn,
// copied where they changed; the window's own format (no alpha to copy when
// the window has none).
void GlRenderer::keepCopy(const Damage* only)
{
    const int w = window_pass_.width, h = window_pass_.height;
    if (!keptTexture_ || keptTextureWidth_ != w || keptTextureHeight_ != h) {
        if (!keptTexture_) glGenTextures(1, &keptTexture_);
        bindTexture(keptTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        nearest_.insert(keptTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        keptFormat_ = alphaBits > 0 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(keptFormat_), w, h, 0, keptFormat_, GL_UNSIGNED_BYTE,
                     nullptr);
        keptTextureWidth_ = w;
        keptTextureHeight_ = h;
        only = nullptr;
    }
    bindTexture(keptTexture_);
    if (!only) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    } else {
        for (const PixelBox& b : only->boxes())
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, b.x0, b.y0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    keptValid_ = true;
}

// The kept copy into the back buffer, 1:1 and unblended.
void GlRenderer::restoreKept()
{
    const float w = window_pass_.unitsX, h = window_pass_.unitsY;
    const QuadVertex v[4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}, {w, h, 1, 1}};
    BlendState off;
    off.off = true;
    queueQuad(keptTexture_, off, v, {255, 255, 255, 255}, true);
    flushPass();
}

void GlRenderer::readBackBuffer(std::vector<uint8_t>& out)
{
    const int w = window_pass_.width, h = window_pass_.height;
    out.resize(static_cast<size_t>(w) * h * 4);
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (!passes_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, passes_.back().fbo);
}

// The picture about to be shown beside the whole frame drawn afresh in the
// same buffer, colour by colour (the window shows no alpha); the whole frame
// is what is then shown.
void GlRenderer::checkAgainstWhole()
{
    std::vector<uint8_t> shownPixels, wholePixels;
    readBackBuffer(shownPixels);
    const int calls = drawCalls_, quads = quads_;
    drawRecorded(shown_, shownTextures_, nullptr);
    drawCalls_ = calls;
    quads_ = quads;
    readBackBuffer(wholePixels);
    int worst = 0;
    for (size_t i = 0; i < shownPixels.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(shownPixels[i]) - int(wholePixels[i])));
    ++stats_.framesChecked;
    stats_.worstDifference = std::max(stats_.worstDifference, worst);
}

}  // namespace

// An upright quad showing its texels one to a pixel (flipped or not) at
// whole-texel offsets. Sampled nearest it costs less: on a software rasteriser
// filtering is most of a pixel's cost, and most of the game's pixels
// (backgrounds, panels, a child's canvas) are drawn so.
bool onTexelCentres(const TextureInfo& t, const Quad& q, float pixelsPerUnitX, float pixelsPerUnitY)
{
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2], &c3 = q.v[3];
    if (c0.y != c1.y || c2.y != c3.y || c0.x != c2.x || c1.x != c3.x) return false;
    if (c0.u != c2.u || c1.u != c3.u || c0.v != c1.v || c2.v != c3.v) return false;
    if (t.u1 == t.u0 || t.v1 == t.v0) return false;
    // The whole texture's size in texels (an atlas page, or the picture itself).
    const double texW = std::round(t.width / std::fabs(double(t.u1) - t.u0));
    const double texH = std::round(t.height / std::fabs(double(t.v1) - t.v0));
    constexpr double kSlack = 1.0 / 1024;  // of a texel, across the whole quad
    auto axis = [](double t0, double t1, double p0, double p1) {
        if (p1 == p0) return false;
        const double step = (t1 - t0) / (p1 - p0);  // texels per pixel, +-1 when one to one
        if (std::fabs(std::fabs(t1 - t0) - std::fabs(p1 - p0)) > kSlack) return false;
        const double offset = t0 - p0 * (step > 0 ? 1 : -1);
        return std::fabs(offset - std::round(offset)) <= kSlack;
    };
    return axis(c0.u * texW, c1.u * texW, c0.x * pixelsPerUnitX, c1.x * pixelsPerUnitX) &&
           axis(c0.v * texH, c2.v * texH, c0.y * pixelsPerUnitY, c2.y * pixelsPerUnitY);
}

bool presentFrame(SDL_Window* window)
{
    auto it = drawingInto().find(window);
    return it == drawingInto().end() || it->second->present();
}

void frameExposed(SDL_Window* window)
{
    if (auto it = drawingInto().find(window); it != drawingInto().end()) it->second->exposed();
}

std::unique_ptr<Renderer> createGlRenderer(SDL_Window* window, const RendererOptions& o)
{
    return std::make_unique<GlRenderer>(window, o);
}

}  // namespace lum::sdl
