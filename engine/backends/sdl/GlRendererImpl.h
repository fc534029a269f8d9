// The batching GL renderer's class, shared by its three files:
//   GlRenderer.cpp          passes, batching and the shortcuts a draw may take
//   GlRendererTextures.cpp  textures, atlas pictures and render targets
//   GlRendererPresent.cpp   the held frame drawn where it changed, presents, reads
// What it decides without GL lives in engine/render/ (the atlas packer, the
// tile masks, the hidden background, the held frame), each with its own tests.
#pragma once
#include <GLES2/gl2.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/sdl/GlState.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/CoverCull.h"
#include "engine/render/FrameRetention.h"
#include "engine/render/TileMask.h"

struct SDL_Window;

namespace lum::sdl {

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
    void exposed() { retention_.expose(); }

private:
    struct Target {
        GLuint fbo = 0, texture = 0;
        int width = 0, height = 0;
        InkedTiles inked;
    };
    struct Pass {
        Target* target;  // none for the window
        GLuint fbo;
        int width, height;     // viewport
        float unitsX, unitsY;  // canvas units across the viewport
        int x = 0, y = 0;      // the viewport's corner (the window's canvas beside its bars)
    };
    // What is known of the texture drawn last: most quads share the one before's.
    struct Known {
        GLuint texture = 0;
        bool opaque = false;
        bool uniform = false;  // one colour throughout
        const TileMask* mask = nullptr;
        const TileMask* opaqueTiles = nullptr;   // a large image's wholly opaque tiles
        const TileMask* blendedTiles = nullptr;  // and the others that are drawn
        const InkedBox* inked = nullptr;         // a picture drawn whole: the part that holds anything
        Target* target = nullptr;
        bool page = false;  // an atlas page: each picture on it has its own box
    };
    // An atlas picture, by its page and corner.
    struct Region {
        GLuint page;
        float u0, v0;
        bool operator==(const Region&) const = default;
    };
    struct RegionHash {
        size_t operator()(const Region& r) const
        {
            return std::hash<GLuint>()(r.page) ^ (std::hash<float>()(r.u0) * 31) ^ (std::hash<float>()(r.v0) * 961);
        }
    };
    // The copy of the picture shown, when the back buffer keeps nothing.
    struct KeptCopy {
        GLuint texture = 0;
        GLenum format = GL_RGBA;
        int width = 0, height = 0;
    };

    // --- passes and batching (GlRenderer.cpp)
    const Pass& pass() const { return passes_.empty() ? windowPass_ : passes_.back(); }
    Target* currentTarget() const { return passes_.empty() ? nullptr : passes_.back().target; }
    void applyPass(const Pass& p);
    void drawNow(const TextureInfo& t, const Quad& q, BlendFunc blend);
    BlendState blendFor(const TextureInfo& t, const Quad& q, BlendFunc blend);
    static bool besidePass(const Quad& q, const Pass& p);
    bool coversCanvas(const Quad& q) const;
    void noteCover(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest);
    bool drawMasked(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest);
    bool drawOpaqueTilesUnblended(const TextureInfo& t, const Quad& q, const BlendState& b);
    bool drawInked(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest);
    void queueQuad(GLuint texture, const BlendState& b, const QuadVertex (&v)[4], Color4 c, bool nearest = false);
    void cutUnderlay();
    void cullHidden();
    void clearIfPending(bool evenIfEmpty);
    void flushPass();
    // Overdraw: the pixels shaded since the figures were last taken.
    void countShaded();
    double overdraw() const;
    void takeFigures();

    // --- textures and targets (GlRendererTextures.cpp)
    const Known& known(GLuint t);
    TextureInfo uploadStandalone(int w, int h, const uint8_t* rgba, bool opaque, bool uniform = false);
    TextureInfo atlasAllocate(int w, int h, const uint8_t* rgba);
    uint64_t contentOf(const TextureInfo& t) const;

    // --- drawing only what changed (GlRendererPresent.cpp)
    void letGo(const TextureInfo& t);
    bool drawHeld(bool whole);
    void drawChanges(const FrameRetention::Plan& p);
    void drawRecorded(const std::vector<DrawnQuad>& quads, const std::vector<TextureInfo>& textures, Color4 clear,
                      const PixelBox* only);
    void keepCopy(const Damage* only);
    void restoreKept();
    void clearBars();
    PixelBox onWindow(const PixelBox& canvas) const;
    bool backBufferIs(int w, int h);
    void checkAgainstWhole();
    void readBackBuffer(std::vector<uint8_t>& out);

    SDL_Window* window_;
    const bool skipBlank_, nearestOnCentres_, hideCovered_, redrawChanges_, checkFrames_;
    ShowBoxes showBoxes_;
    GlState gl_;

    std::vector<Vertex> verts_;
    std::vector<Command> cmds_;
    std::vector<Pass> passes_;  // targets begun, innermost last
    Pass windowPass_{nullptr, 0, 768, 1024, kDesignSize.width, kDesignSize.height};
    std::function<PixelBox(int, int)> canvasIn_;
    int windowWidth_ = 768, windowHeight_ = 1024;  // the whole drawable: canvas and bars
    bool pendingClear_ = false;
    bool frameOpen_ = false;
    Color4 clearColor_{};
    CoverCull cover_;
    std::vector<Quad> split_;   // scratch: a quad cut along the runs of its tiles
    std::vector<Quad> pieces_;  // scratch: the background, or quads beneath covers, cut around them
    LaterCovers later_;
    // Scratch of cullHidden: each queued quad's fate, and where its pieces are.
    struct QuadFate {
        LaterCovers::Fate fate;
        int first, count;  // into pieces_
    };
    std::vector<QuadFate> fates_;
    std::vector<Vertex> culled_;

    std::unordered_set<GLuint> standalone_;
    std::unordered_set<GLuint> opaque_;
    std::unordered_set<GLuint> uniform_;
    std::unordered_map<GLuint, TileMask> masks_;
    std::unordered_map<GLuint, TileMask> opaqueTiles_;   // large images with fully opaque tiles
    std::unordered_map<GLuint, TileMask> blendedTiles_;  // their tiles drawn but not wholly opaque
    std::unordered_map<GLuint, InkedBox> inkedBoxes_;    // pictures of their own drawn whole, with clear margins
    std::unordered_map<Region, InkedBox, RegionHash> regionBoxes_;  // atlas pictures with clear margins
    std::unordered_map<GLuint, Target> targets_;
    AtlasPacker atlas_;
    Known known_;
    TextureInfo white_;
    uint64_t contentSerial_ = 0;
    bool texturesWent_ = false;                     // their pages are handed back at the next frame
    std::unordered_map<GLuint, uint64_t> content_;  // standalone textures and targets

    RenderStats stats_;
    int drawCalls_ = 0, quads_ = 0;
    double shaded_ = 0;
    std::optional<PixelBox> scissor_;  // the changed box being drawn
    double lastFrameEnd_ = 0;

    FrameRetention retention_;
    KeptCopy kept_;
    // The window and its canvas as the picture shown has them.
    int shownWidth_ = 0, shownHeight_ = 0;
    PixelBox shownCanvas_;
    // Shown without swaps: whether the back buffer may not be the window's size
    // (at the start, and after a swap) until a present finds that it is.
    bool sizeUnsure_ = true;
};

}  // namespace lum::sdl
