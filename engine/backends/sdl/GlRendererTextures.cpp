// The renderer's textures: pictures of their own, pictures on atlas pages,
// and render targets; and what is known of each (opaque, tile masks, the
// number that changes with its pixels).
#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/backends/image/PngImage.h"
#include "engine/backends/sdl/GlRendererImpl.h"

namespace lum::sdl {

// Creates and deletes GL textures and keeps the tables keyed by texture id in step with them.
// Loaded pictures and those too large for a page go through uploadStandalone, the rest share or
// take a slot on an atlas page, and a render target adds a framebuffer. known() gathers one
// texture's entries and keeps them until another id is asked for; as it holds pointers into the
// tables, known_ is reset when standalone textures, targets or pages come or go. Deleting flushes
// queued quads first, then drops the entries, since GL may hand the same id out again.
const GlRenderer::Known& GlRenderer::known(GLuint t)
{
    if (t != known_.texture) {
        known_.texture = t;
        known_.opaque = opaque_.count(t) != 0;
        known_.uniform = uniform_.count(t) != 0;
        auto mask = masks_.find(t);
        known_.mask = mask == masks_.end() ? nullptr : &mask->second;
        auto cover = opaqueTiles_.find(t);
        auto blended = blendedTiles_.find(t);
        known_.opaqueTiles = cover == opaqueTiles_.end() ? nullptr : &cover->second;
        known_.blendedTiles = blended == blendedTiles_.end() ? nullptr : &blended->second;
        auto target = targets_.find(t);
        known_.target = target == targets_.end() ? nullptr : &target->second;
        auto inked = inkedBoxes_.find(t);
        known_.inked = inked == inkedBoxes_.end() ? nullptr : &inked->second;
        // Whatever is neither a target nor standalone counts as a page, so an id found in no table
        // does too.
        known_.page = !known_.target && standalone_.count(t) == 0;
    }
    return known_;
}

TextureInfo GlRenderer::uploadStandalone(int w, int h, const uint8_t* rgba, bool opaque, bool uniform)
{
    // newTexture leaves the texture bound, so the upload below lands on it.
    const GLuint t = gl_.newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    standalone_.insert(t);
    // A fresh number even when GL reuses a deleted id, so the new pixels never pass for the old
    // ones.
    content_[t] = ++contentSerial_;
    if (opaque) opaque_.insert(t);
    if (uniform) uniform_.insert(t);
    known_ = {};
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
    const int w = picture.width, h = picture.height;
    bool opaque = true;
    const size_t n = static_cast<size_t>(w) * h;
    // The first alpha below 255 ends the scan; a picture without pixels stays opaque.
    for (size_t i = 0; i < n && opaque; ++i) opaque = px[i * 4 + 3] == 255;
    bool uniform = n > 0;
    // Each pixel is compared with the first, so a 1 x 1 picture is uniform and an empty one is
    // not.
    for (size_t i = 1; i < n && uniform; ++i) uniform = std::memcmp(px + i * 4, px, 4) == 0;
    TextureInfo info = uploadStandalone(w, h, px, opaque, uniform);
    if (!opaque) {
        TileMask inked, cover, blended;
        buildTileMasks(w, h, px, skipBlank_ ? &inked : nullptr, &cover, &blended);
        if (inked.rows) masks_[info.id] = std::move(inked);
        if (cover.rows) opaqueTiles_[info.id] = std::move(cover);
        if (blended.rows) blendedTiles_[info.id] = std::move(blended);
        // The box is the fallback where no tile mask of inked parts was kept. A whole box is not
        // stored, so known() reports null for it.
        if (!masks_.count(info.id))
            if (InkedBox box = inkedBox(w, h, px); !box.whole) inkedBoxes_[info.id] = box;
    }
    return info;
}

TextureInfo GlRenderer::createTexture(int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba) return {};
    if (!AtlasPacker::fits(width, height)) {
        // Passed as not opaque without a look at its pixels, so even a solid picture of this size
        // is not marked opaque.
        TextureInfo info = uploadStandalone(width, height, rgba, false);
        if (InkedBox box = inkedBox(width, height, rgba); !box.whole) inkedBoxes_[info.id] = box;
        return info;
    }
    // A match comes back with no upload and no new content number.
    if (std::optional<TextureInfo> shared = atlas_.findShared(width, height, rgba)) return *shared;
    return atlasAllocate(width, height, rgba);
}

TextureInfo GlRenderer::atlasAllocate(int w, int h, const uint8_t* rgba)
{
    std::optional<AtlasPacker::Place> place = atlas_.place(w, h);
    if (!place) {
        const int edge = AtlasPacker::kPageSize;
        const GLuint page = gl_.newTexture();
        // Storage only: the texels stay undefined until a slot is written.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        atlas_.addPage(page);
        place = atlas_.place(w, h);
        if (!place) return {};  // a picture past kMaxEdge never comes here
    }
    const std::vector<uint8_t> bordered = AtlasPacker::withBorder(w, h, rgba);
    // The slot may lie on an older page than the one bound last.
    gl_.bind(place->page);
    // The bordered copy is two texels wider and higher than the picture: 30 x 20 uploads as 32 x
    // 22.
    glTexSubImage2D(GL_TEXTURE_2D, 0, place->slot.x, place->slot.y, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE,
                    bordered.data());
    // A slot may be one that another picture left: its quads must not pass
    // for the same as that picture's.
    const TextureInfo kept = atlas_.keep(*place, w, h, rgba, ++contentSerial_);
    // The slot may have held another picture, with a box of its own.
    const Region region{kept.id, kept.u0, kept.v0};
    if (InkedBox box = inkedBox(w, h, rgba, kept.u0, kept.v0, kept.u1, kept.v1); !box.whole) regionBoxes_[region] = box;
    else regionBoxes_.erase(region);
    return kept;
}

void GlRenderer::destroyTexture(const TextureInfo& t)
{
    if (!t.id) return;
    // The erase is also the test: an id that is not standalone is tried as an atlas region below.
    if (standalone_.erase(t.id)) {
        flushPass();  // queued quads may still sample it
        letGo(t);
        content_.erase(t.id);
        glDeleteTextures(1, &t.id);
        texturesWent_ = true;
        opaque_.erase(t.id);
        uniform_.erase(t.id);
        masks_.erase(t.id);
        opaqueTiles_.erase(t.id);
        blendedTiles_.erase(t.id);
        inkedBoxes_.erase(t.id);
        gl_.forget(t.id);
        known_ = {};
        return;
    }
    // The region still counts as drawn while it is let go.
    if (std::optional<TextureInfo> region = atlas_.release(t)) {
        letGo(*region);
        // A non-zero result is a page to delete; on 0 the page stays and only the region is let
        // go.
        if (const GLuint page = atlas_.forget(*region)) {
            flushPass();  // queued quads may still sample it
            glDeleteTextures(1, &page);
            // Boxes are keyed by page and corner, so those left by any picture of this page must
            // go before its id is reused.
            std::erase_if(regionBoxes_, [page](const auto& r) { return r.first.page == page; });
            texturesWent_ = true;
            gl_.forget(page);
            known_ = {};
        }
    }
}

uint64_t GlRenderer::contentOf(const TextureInfo& t) const
{
    // Standalone textures and targets have one number each; the regions of a page differ, so the
    // atlas answers for them.
    if (auto it = content_.find(t.id); it != content_.end()) return it->second;
    return atlas_.contentOf(t);
}

// --- render targets --------------------------------------------------------------

TextureInfo GlRenderer::createRenderTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
    // Queued quads belong to the framebuffer bound now, so they are drawn before the switch.
    flushPass();
    const GLuint texture = gl_.newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    gl_.framebuffer(fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // New storage holds undefined texels; the target starts out transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Back to the innermost open pass, or to the default framebuffer when none is open.
    gl_.framebuffer(passes_.empty() ? 0 : passes_.back().fbo);
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
        // newTexture recorded this id as bound; a later texture given the same id would otherwise
        // never be bound.
        gl_.forget(texture);
        return {};
    }
    targets_[texture] = Target{fbo, texture, width, height, InkedTiles(width, height)};
    content_[texture] = ++contentSerial_;
    known_ = {};
    TextureInfo info;
    info.id = texture;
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
    gl_.forget(t.id);
    // Open passes point at the table's entry, so the pointers are cleared before the erase leaves
    // them dangling.
    for (Pass& p : passes_)
        if (p.target == &it->second) p.target = nullptr;
    targets_.erase(it);
    known_ = {};
}

}  // namespace lum::sdl
