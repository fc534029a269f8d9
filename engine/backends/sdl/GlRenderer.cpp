// The batching GL renderer: passes, batching, and the shortcuts a draw takes.
//
// Quads are queued per pass (the window frame, or one begin/end of a render
// target) and sent with one buffer upload when the pass ends; consecutive quads
// with the same texture and blend share one draw call. Label pictures are packed
// into shared atlas pages (AtlasPacker), so a screen full of labels costs one
// draw call, not one per label.
//
// Shortcuts that leave every pixel as it would be:
//  - a quad of a fully opaque image, drawn at full opacity with normal blending,
//    is drawn with blending off (its result is the source either way);
//  - when a frame's first quad is such a quad covering the whole canvas (the
//    usual full-screen background), the frame's clear is skipped;
//  - a quad that blends to nothing (no opacity) is not drawn;
//  - the pixels of a background that later opaque pixels cover are not drawn
//    (CoverCull), nor any quad wholly beneath later ones drawn with blending
//    off, and one sampled on texel centres is drawn around them (LaterCovers);
//  - a quad whose pixel centres fall on texel centres is sampled nearest, not
//    linearly (onTexelCentres), and so is a picture of one colour at any size
//    (every texel linear filtering mixes is the same one);
//  - a large image with wide transparent areas (a frame around a window, an
//    outline picture) is drawn, under normal blending, as the runs of its
//    tiles that hold any alpha (TileMask). On a software rasteriser the fill
//    rate is the frame's cost; a phone's GPU is spared the bandwidth;
//  - a picture drawn whole (a label, a button) is drawn, under the same
//    blending, as the box of its texels that hold any alpha (InkedBox);
//  - drawn one texel to a pixel at full opacity, such an image's wholly
//    opaque tiles are drawn with blending off;
//  - a render target likewise keeps which of its tiles anything was drawn into
//    since it was last cleared to transparent black (erasing adds none), and
//    is shown as those tiles: a child's canvas is mostly blank paper.
//
// A window frame is held as the list of its quads until it is presented (or
// read back), and drawn only where it differs from the picture shown
// (FrameRetention; GlRendererPresent.cpp). Every pixel is drawn in the
// window's own buffer, so it blends exactly as a whole frame there would.
#include "engine/backends/sdl/GlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/backends/sdl/GlRendererImpl.h"
#include "engine/backends/sdl/PixelHeap.h"
#include "engine/render/Overdraw.h"
#include "engine/render/TexelCentres.h"

namespace lum::sdl {

namespace {

// A quad of no opacity whose source counts by its alpha (or not at all) over
// a destination its factor keeps whole there: every pixel, alpha too, stays
// as it is (the word search's hidden squares, a sprite faded out).
bool blendsToNothing(const Quad& q, BlendFunc blend)
{
    return q.color.a == 0 && (blend.src == blend::kSrcAlpha || blend.src == blend::kZero) &&
           (blend.dst == blend::kOneMinusSrcAlpha || blend.dst == blend::kOne);
}

double nowMs()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The renderer drawing into each window, for its presents.
std::unordered_map<SDL_Window*, GlRenderer*>& drawingInto()
{
    static std::unordered_map<SDL_Window*, GlRenderer*> renderers;
    return renderers;
}

FrameRetention::BackBuffer backBufferOf(const RendererOptions& o)
{
    if (o.showBoxes) return FrameRetention::BackBuffer::Kept;
    return o.bufferAge ? FrameRetention::BackBuffer::Aged : FrameRetention::BackBuffer::Copied;
}

}  // namespace

GlRenderer::GlRenderer(SDL_Window* w, const RendererOptions& o)
    : window_(w),
      skipBlank_(o.skipBlankTiles),
      nearestOnCentres_(o.nearestOnTexelCentres),
      hideCovered_(o.hideCovered),
      redrawChanges_(o.redrawChangesOnly),
      checkFrames_(o.checkFrames),
      showBoxes_(o.showBoxes),
      canvasIn_(o.canvasIn),
      retention_(backBufferOf(o), o.bufferAge)
{
    mapLargeBlocksApart();
    drawingInto()[window_] = this;
    verts_.reserve(4096);
    // Solid rectangles sample a white block kept on the first atlas page.
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    white_ = createTexture(4, 4, white.data());
    atlas_.makePagesPermanent();
    float cu = (white_.u0 + white_.u1) / 2, cv = (white_.v0 + white_.v1) / 2;
    white_.u0 = white_.u1 = cu;
    white_.v0 = white_.v1 = cv;
    lastFrameEnd_ = nowMs();
}

GlRenderer::~GlRenderer()
{
    for (GLuint p : atlas_.pages()) glDeleteTextures(1, &p);
    for (GLuint t : standalone_) glDeleteTextures(1, &t);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
    }
    if (kept_.texture) glDeleteTextures(1, &kept_.texture);
    if (auto it = drawingInto().find(window_); it != drawingInto().end() && it->second == this) drawingInto().erase(it);
}

// --- passes --------------------------------------------------------------------

void GlRenderer::applyPass(const Pass& p) { gl_.target(p.fbo, p.x, p.y, p.width, p.height, p.unitsX, p.unitsY); }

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
        t.inked.blank(c.r || c.g || c.b || c.a);
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlRenderer::endTarget()
{
    if (passes_.empty()) return;
    flushPass();
    passes_.pop_back();
    applyPass(pass());
}

// --- frames --------------------------------------------------------------------

void GlRenderer::beginFrame(Color4 clearColor)
{
    flushPass();
    if (texturesWent_) returnFreePages();  // once per frame, however many went
    texturesWent_ = false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    windowWidth_ = std::max(w, 1);
    windowHeight_ = std::max(h, 1);
    const PixelBox c = canvasIn_ ? canvasIn_(windowWidth_, windowHeight_) : PixelBox{0, 0, windowWidth_, windowHeight_};
    windowPass_.x = c.x0;
    windowPass_.y = c.y0;
    windowPass_.width = std::max(c.x1 - c.x0, 1);
    windowPass_.height = std::max(c.y1 - c.y0, 1);
    clearColor_ = clearColor;
    frameOpen_ = true;
    if (redrawChanges_) {
        // Drawn when presented (or read back), where it differs from the picture shown.
        retention_.begin(clearColor);
        return;
    }
    if (passes_.empty()) {
        applyPass(windowPass_);
        clearBars();
    }
    pendingClear_ = true;
}

void GlRenderer::drawQuad(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    if (!t.id || blendsToNothing(q, blend)) return;
    if (redrawChanges_ && passes_.empty()) {
        retention_.add(t, q, blend);
        return;
    }
    drawNow(t, q, blend);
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

void GlRenderer::endFrame()
{
    if (!frameOpen_) {
        if (redrawChanges_) return;  // what was drawn on top is held with the frame
        // Drawing added on top of a finished frame (the desktop's banner strip):
        // it belongs to that frame's figures.
        flushPass();
        stats_.drawCalls += drawCalls_;
        stats_.quads += quads_;
        stats_.overdraw += overdraw();
        drawCalls_ = quads_ = 0;
        shaded_ = 0;
        return;
    }
    frameOpen_ = false;
    if (redrawChanges_) {
        retention_.end();  // drawn when presented; the frame time is still the loop's
    } else {
        clearIfPending(true);  // a frame with nothing drawn still shows its clear colour
        flushPass();
        takeFigures();
    }
    double now = nowMs();
    stats_.frameMs = now - lastFrameEnd_;
    lastFrameEnd_ = now;
}

// --- one quad: blending, the clear, covers, tiles, sampling ------------------------

void GlRenderer::drawNow(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    if (!t.id) return;  // a texture gone since the quad was held
    const Pass& p = pass();
    if (besidePass(q, p)) return;
    const bool onCentres = nearestOnCentres_ && onTexelCentres(t, q, static_cast<float>(p.width) / p.unitsX,
                                                               static_cast<float>(p.height) / p.unitsY);
    const bool nearest = onCentres || (nearestOnCentres_ && known(t.id).uniform);
    const BlendState b = blendFor(t, q, blend);
    // A full-canvas opaque first quad paints every pixel: no clear needed.
    if (b.off && pendingClear_ && cmds_.empty() && passes_.empty() && coversCanvas(q)) pendingClear_ = false;
    noteCover(t, q, b, onCentres);
    if (onCentres && drawOpaqueTilesUnblended(t, q, b)) return;
    if (skipBlank_ && drawMasked(t, q, b, nearest)) return;
    if (skipBlank_ && drawInked(t, q, b, nearest)) return;
    queueQuad(t.id, b, q.v, q.color, nearest);
}

// A fully opaque image at full opacity under normal blending is its own
// source whether blended or not: blending off.
BlendState GlRenderer::blendFor(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    BlendState b{blend.src, blend.dst, false};
    b.off = blend == kBlendNormal && q.color.a == 255 && known(t.id).opaque;
    return b;
}

// Wholly beside the pass's viewport, the quad reaches no pixel centre: the
// pages of a strip or a pager off screen. Left out, they cost no draw call
// (each of its own texture) nor their vertices.
bool GlRenderer::besidePass(const Quad& q, const Pass& p)
{
    const auto [x0, y0, x1, y1] = boundsOf(q.v);
    return x1 <= 0 || y1 <= 0 || x0 >= p.unitsX || y0 >= p.unitsY;
}

bool GlRenderer::coversCanvas(const Quad& q) const
{
    const auto [x0, y0, x1, y1] = boundsOf(q.v);
    const bool axisAligned = q.v[0].y == q.v[1].y && q.v[0].x == q.v[2].x;
    return axisAligned && x0 <= 0 && y0 <= 0 && x1 >= windowPass_.unitsX && y1 >= windowPass_.unitsY;
}

// The window pass's first quad may be a background, and later ones drawn one
// texel to a pixel may hide parts of it (CoverCull).
void GlRenderer::noteCover(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest)
{
    if (!hideCovered_ || !passes_.empty() || !nearest || windowPass_.width != windowPass_.unitsX ||
        windowPass_.height != windowPass_.unitsY)
        return;
    if (cmds_.empty()) {
        cover_.first(q, b.off);
        return;
    }
    if (!cover_.active()) return;
    const TileMask* tiles = nullptr;
    if (!b.off)
        if (auto it = opaqueTiles_.find(t.id); it != opaqueTiles_.end()) tiles = &it->second;
    cover_.later(q, b.off, {b.src, b.dst}, tiles);
}

// The quad as the runs of its inked tiles, under blending that leaves the
// destination as it is where the source is transparent: for images only where
// the factor takes alpha (their clear texels keep any colour), for a target's
// blank tiles (all zero) always. False when it is to be drawn whole.
bool GlRenderer::drawMasked(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest)
{
    if (b.off || !(b.dst == blend::kOneMinusSrcAlpha || b.dst == blend::kOne)) return false;
    const bool byAlpha = b.src == blend::kSrcAlpha || b.src == blend::kZero;
    const Known k = known(t.id);
    const TileMask* runs = nullptr;
    if (byAlpha && k.mask) runs = k.mask;
    else if ((byAlpha || b.src == blend::kOne) && k.target && !k.target->inked.whole() && k.target != currentTarget())
        runs = &k.target->inked.runs();
    split_.clear();
    if (!runs || !splitOverRuns(*runs, q, split_)) return false;
    for (const Quad& piece : split_) queueQuad(t.id, b, piece.v, q.color, nearest);
    return true;
}

// A picture drawn whole as the part of it holding any alpha, under blending
// that keeps the destination where the source is transparent (as drawMasked).
bool GlRenderer::drawInked(const TextureInfo& t, const Quad& q, const BlendState& b, bool nearest)
{
    if (b.off || !(b.dst == blend::kOneMinusSrcAlpha || b.dst == blend::kOne) ||
        !(b.src == blend::kSrcAlpha || b.src == blend::kZero))
        return false;
    const Known& k = known(t.id);
    const InkedBox* box = k.inked;
    if (k.page)
        if (auto it = regionBoxes_.find({t.id, t.u0, t.v0}); it != regionBoxes_.end()) box = &it->second;
    split_.clear();
    if (!box || !cutToBox(*box, q, split_)) return false;
    for (const Quad& piece : split_) queueQuad(t.id, b, piece.v, q.color, nearest);
    return true;
}

// A large picture at full opacity under normal blending, one texel to a
// pixel: each pixel of a wholly opaque tile takes a texel of that tile alone,
// which is its own result blended or not, so those tiles are drawn with
// blending off (the cheaper fill) and the rest blended, as their runs.
bool GlRenderer::drawOpaqueTilesUnblended(const TextureInfo& t, const Quad& q, const BlendState& b)
{
    if (b.off || q.color.a != 255 || b.src != blend::kSrcAlpha || b.dst != blend::kOneMinusSrcAlpha) return false;
    const Known& k = known(t.id);
    if (!k.opaqueTiles || !k.blendedTiles) return false;
    split_.clear();
    if (!splitOverRuns(*k.opaqueTiles, q, split_)) return false;
    const size_t opaque = split_.size();
    if (!splitOverRuns(*k.blendedTiles, q, split_)) return false;
    const BlendState off{b.src, b.dst, true};
    for (size_t i = 0; i < split_.size(); ++i) queueQuad(t.id, i < opaque ? off : b, split_[i].v, q.color, true);
    return true;
}

// --- batching ------------------------------------------------------------------------

void GlRenderer::queueQuad(GLuint texture, const BlendState& b, const QuadVertex (&v)[4], Color4 c, bool nearest)
{
    if (static_cast<int>(verts_.size() / 4) >= kMaxQuadsPerPass) flushPass();
    const int quads = static_cast<int>(verts_.size() / 4);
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
    if (Target* into = currentTarget(); into && (b.off || b.src != blend::kZero)) into->inked.mark(v);
}

// The background's quad, the pass's first and alone in its draw call, as the
// pieces of it that nothing covers.
void GlRenderer::cutUnderlay()
{
    if (cmds_.empty() || cmds_[0].quads != 1 || cmds_[0].firstQuad != 0) return;
    pieces_.clear();
    if (!cover_.cut(pieces_)) return;
    const int first = static_cast<int>(verts_.size() / 4);
    if (first + static_cast<int>(pieces_.size()) > kMaxQuadsPerPass) return;
    for (const Quad& p : pieces_)
        for (const QuadVertex& c : p.v)
            verts_.push_back({c.x, c.y, c.u, c.v, p.color.r, p.color.g, p.color.b, p.color.a});
    cmds_[0].firstQuad = first;
    cmds_[0].quads = static_cast<int>(pieces_.size());
}

// The window pass's quads beneath later ones drawn with blending off, as
// LaterCovers decides, walking back from the last: left out, or drawn as the
// pieces that show, in the same place of their draw call.
void GlRenderer::cullHidden()
{
    if (!hideCovered_ || !passes_.empty() || windowPass_.width != windowPass_.unitsX ||
        windowPass_.height != windowPass_.unitsY)
        return;
    // Only what is drawn after an unblended draw call can hide anything.
    if (std::none_of(cmds_.begin() + (cmds_.empty() ? 0 : 1), cmds_.end(),
                     [](const Command& c) { return c.blend.off; }))
        return;
    later_.reset();
    pieces_.clear();
    fates_.assign(verts_.size() / 4, {LaterCovers::Fate::Kept, 0, 0});
    bool changed = false;
    int total = 0;
    for (size_t ci = cmds_.size(); ci-- > 0;) {
        const Command& c = cmds_[ci];
        for (int qi = c.firstQuad + c.quads; qi-- > c.firstQuad;) {
            const Vertex* v = &verts_[static_cast<size_t>(qi) * 4];
            const Quad q{{{v[0].x, v[0].y, v[0].u, v[0].v},
                          {v[1].x, v[1].y, v[1].u, v[1].v},
                          {v[2].x, v[2].y, v[2].u, v[2].v},
                          {v[3].x, v[3].y, v[3].u, v[3].v}},
                         {v[0].r, v[0].g, v[0].b, v[0].a}};
            QuadFate& f = fates_[static_cast<size_t>(qi)];
            f.first = static_cast<int>(pieces_.size());
            f.fate = later_.fate(q, c.nearest, pieces_);
            f.count = static_cast<int>(pieces_.size()) - f.first;
            changed = changed || f.fate != LaterCovers::Fate::Kept;
            total += f.fate == LaterCovers::Fate::Kept ? 1 : f.count;
            if (c.blend.off) later_.cover(q);
        }
    }
    if (!changed || total > kMaxQuadsPerPass) return;
    culled_.clear();
    for (Command& c : cmds_) {
        const int first = static_cast<int>(culled_.size() / 4);
        for (int qi = c.firstQuad; qi < c.firstQuad + c.quads; ++qi) {
            const QuadFate& f = fates_[static_cast<size_t>(qi)];
            const auto at = verts_.begin() + static_cast<std::ptrdiff_t>(qi) * 4;
            if (f.fate == LaterCovers::Fate::Kept) {
                culled_.insert(culled_.end(), at, at + 4);
                continue;
            }
            for (int p = f.first; p < f.first + f.count; ++p)
                for (const QuadVertex& corner : pieces_[static_cast<size_t>(p)].v)
                    culled_.push_back({corner.x, corner.y, corner.u, corner.v, at->r, at->g, at->b, at->a});
        }
        c.firstQuad = first;
        c.quads = static_cast<int>(culled_.size() / 4) - first;
    }
    verts_.swap(culled_);
}

// The window frame's clear, made once: before the frame's first draw call, or
// at its end when it drew nothing (`evenIfEmpty`).
void GlRenderer::clearIfPending(bool evenIfEmpty)
{
    if (!pendingClear_ || !passes_.empty() || (!evenIfEmpty && cmds_.empty())) return;
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    pendingClear_ = false;
}

void GlRenderer::flushPass()
{
    clearIfPending(false);
    if (passes_.empty()) {
        cutUnderlay();
        cullHidden();
    }
    cover_.reset();
    if (cmds_.empty()) return;
    countShaded();
    gl_.draw(verts_, cmds_, drawCalls_, quads_);
    cmds_.clear();
    verts_.clear();
}

// The pixels the pass's queued quads shade, inside its viewport (and the
// scissor of a changed box).
void GlRenderer::countShaded()
{
    const Pass& p = pass();
    const float sx = static_cast<float>(p.width) / p.unitsX, sy = static_cast<float>(p.height) / p.unitsY;
    PixelBox clip{0, 0, p.width, p.height};
    if (scissor_ && passes_.empty())
        clip = {std::max(clip.x0, scissor_->x0), std::max(clip.y0, scissor_->y0), std::min(clip.x1, scissor_->x1),
                std::min(clip.y1, scissor_->y1)};
    for (const Command& c : cmds_)
        for (int q = c.firstQuad; q < c.firstQuad + c.quads; ++q) {
            const Vertex* v = &verts_[static_cast<size_t>(q) * 4];
            const QuadVertex corners[4] = {
                {v[0].x, v[0].y, 0, 0}, {v[1].x, v[1].y, 0, 0}, {v[2].x, v[2].y, 0, 0}, {v[3].x, v[3].y, 0, 0}};
            shaded_ += shadedPixels(corners, sx, sy, clip);
        }
}

double GlRenderer::overdraw() const
{
    return shaded_ / (static_cast<double>(windowPass_.width) * static_cast<double>(windowPass_.height));
}

void GlRenderer::takeFigures()
{
    stats_.drawCalls = drawCalls_;
    stats_.quads = quads_;
    stats_.overdraw = overdraw();
    drawCalls_ = quads_ = 0;
    shaded_ = 0;
}

// --- the window's side -----------------------------------------------------------------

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
