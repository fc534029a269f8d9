// A renderer that hands every call on to another one. The runner's decorators
// derive from it and override only what they watch or change.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"

namespace lumora::desktop {

// Owns the wrapped renderer and calls it without a null check, so a real one must be passed in. An
// override in a derived class has to call inner_ itself, or the call stops there.
class ForwardingRenderer : public lum::Renderer {
public:
    explicit ForwardingRenderer(std::unique_ptr<lum::Renderer> inner) : inner_(std::move(inner)) {}

    void useFiles(std::shared_ptr<lum::FileSystem> f) override
    {
        // The base class takes the files first, because sharedFiles() is then read back to give
        // the inner renderer the same ones.
        lum::Renderer::useFiles(f);
        inner_->useFiles(sharedFiles());
    }

    lum::TextureInfo loadTexture(const std::string& p, lum::ImageFailure& f) override
    {
        return inner_->loadTexture(p, f);
    }
    lum::TextureInfo createTexture(int w, int h, const uint8_t* px) override { return inner_->createTexture(w, h, px); }
    void destroyTexture(const lum::TextureInfo& t) override { inner_->destroyTexture(t); }
    lum::TextureInfo createRenderTarget(int w, int h) override { return inner_->createRenderTarget(w, h); }
    void destroyRenderTarget(const lum::TextureInfo& t) override { inner_->destroyRenderTarget(t); }
    void beginTarget(const lum::TextureInfo& t, bool clear, lum::Color4 c) override
    {
        inner_->beginTarget(t, clear, c);
    }
    void endTarget() override { inner_->endTarget(); }
    void beginFrame(lum::Color4 c) override { inner_->beginFrame(c); }
    void drawQuad(const lum::TextureInfo& t, const lum::Quad& q, lum::BlendFunc b) override
    {
        inner_->drawQuad(t, q, b);
    }
    void drawRect(const lum::Rect& r, lum::Color4 c) override { inner_->drawRect(r, c); }
    void endFrame() override { inner_->endFrame(); }
    bool readPixels(std::vector<uint8_t>& px, int& w, int& h) override { return inner_->readPixels(px, w, h); }
    lum::RenderStats stats() const override { return inner_->stats(); }
    // Answered by the inner renderer, so a decorator does not change how the chain describes
    // itself unless it overrides this.
    bool drawsPixels() const override { return inner_->drawsPixels(); }

protected:
    // Swaps the wrapped renderer during a run. The old one is destroyed by the assignment, and the
    // new one is given the files at once, since it missed the earlier useFiles call. Textures are
    // not carried over here.
    void setInner(std::unique_ptr<lum::Renderer> r)
    {
        inner_ = std::move(r);
        inner_->useFiles(sharedFiles());
    }

    std::unique_ptr<lum::Renderer> inner_;
};

}  // namespace lumora::desktop
