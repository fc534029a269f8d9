// Engine unit tests: fake backends that answer like real ones (picture sizes
// from the file name, text sizes from the string) and record what is drawn,
// plus a fixture that starts every test from a fresh director and a captured trace.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

// "w40h20.png" is a 40 x 20 picture; any other name is missing.
class FakeRenderer : public lum::Renderer {
public:
    // The arguments of one drawQuad call, copied so that a test can look at them after the frame
    // is over.
    struct DrawnQuad {
        lum::TextureInfo texture;
        lum::Quad quad;
        lum::BlendFunc blend;
    };
    // What drawsPixels() answers. It starts false, so a test that wants quads recorded sets it to
    // true before drawing.
    bool pixels = false;
    std::vector<DrawnQuad> quads;
    std::vector<std::pair<lum::Rect, lum::Color4>> rects;
    // `created` and `destroyed` count plain textures and render targets together; `created` also
    // supplies the ids.
    int frames = 0, created = 0, destroyed = 0, targetBegins = 0, targetEnds = 0;
    int liveTargets = 0;  // render targets made and not destroyed

    lum::TextureInfo loadTexture(const std::string& path, lum::ImageFailure&) override
    {
        int w = 0, h = 0;
        // The folder is cut off first, so the asset root in front of a name does not disturb the
        // parsing.
        auto slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Both numbers must be read. "Setting_5.png" already fails at the "w" and gives the empty
        // info, which stands for a missing picture.
        if (std::sscanf(name.c_str(), "w%dh%d.png", &w, &h) != 2) return {};
        return make(w, h);
    }
    lum::TextureInfo createTexture(int w, int h, const uint8_t*) override { return make(w, h); }
    void destroyTexture(const lum::TextureInfo&) override { ++destroyed; }
    lum::TextureInfo createRenderTarget(int w, int h) override
    {
        ++liveTargets;
        return make(w, h);
    }
    void destroyRenderTarget(const lum::TextureInfo&) override
    {
        --liveTargets;
        ++destroyed;
    }
    void beginTarget(const lum::TextureInfo&, bool, lum::Color4) override { ++targetBegins; }
    void endTarget() override { ++targetEnds; }
    void beginFrame(lum::Color4) override { ++frames; }
    void drawQuad(const lum::TextureInfo& t, const lum::Quad& q, lum::BlendFunc b) override
    {
        quads.push_back({t, q, b});
    }
    void drawRect(const lum::Rect& r, lum::Color4 c) override { rects.emplace_back(r, c); }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    lum::RenderStats stats() const override { return {}; }
    bool drawsPixels() const override { return pixels; }

private:
    // The counter is raised before it is used, so ids start at 1 and do not repeat within one
    // renderer, whether for a texture or a target.
    lum::TextureInfo make(int w, int h)
    {
        ++created;
        lum::TextureInfo t;
        t.id = static_cast<uint32_t>(created);
        t.width = w;
        t.height = h;
        return t;
    }
};

// Each character is half the size wide, each line one size high; a font path
// containing "missing" does not open.
class FakeText : public lum::TextRasterizer {
public:
    int renders = 0;
    bool measure(const lum::TextStyle& s, const std::string& text, lum::Size& out) override
    {
        if (s.fontPath.find("missing") != std::string::npos) return false;
        // Starting at one line makes an empty string one line high and zero wide.
        size_t lines = 1, longest = 0, cur = 0;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                cur = 0;
            } else {
                // Counts bytes, so a character of several UTF-8 bytes is that much wider.
                // "abcd\nef" at size 20 has a longest line of 4 and two lines: 40 x 40.
                longest = std::max(longest, ++cur);
            }
        }
        out = {s.size * 0.5f * static_cast<float>(longest), s.size * static_cast<float>(lines)};
        return true;
    }
    // A font that cannot be measured fails before the counter, so `renders` holds successful
    // renders alone.
    bool render(const lum::TextStyle& s, const std::string& text, lum::TextImage& out) override
    {
        lum::Size sz;
        if (!measure(s, text, sz)) return false;
        ++renders;
        out.width = static_cast<int>(sz.width);
        out.height = static_cast<int>(sz.height);
        out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
        return true;
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Borrowed pointers: the backends given to the director own both fakes, so use them only
    // between SetUp and TearDown.
    FakeRenderer* renderer = nullptr;
    FakeText* text = nullptr;

    void SetUp() override
    {
        lum::Director& d = lum::Director::get();
        d.reset();
        lum::Backends b;
        auto r = std::make_unique<FakeRenderer>();
        auto t = std::make_unique<FakeText>();
        // Taken before the moves below, which leave both unique_ptrs empty.
        renderer = r.get();
        text = t.get();
        b.renderer = std::move(r);
        b.text = std::move(t);
        d.setBackends(std::move(b));
        d.setAssetRoot("/assets");
        // Without this, a message already logged by an earlier test could be missing from this
        // test's trace.
        lum::resetLogOnce();
        traceFile_ = open_memstream(&traceBuf_, &traceLen_);
        lum::Trace::get().setSink(traceFile_);
    }

    void TearDown() override
    {
        // The reset comes while the sink is still open, so whatever it traces has somewhere to go.
        // The sink is then detached before the stream is closed, and the buffer freed last because
        // fclose still writes to it.
        lum::Director::get().reset();
        lum::Trace::get().setSink(nullptr);
        std::fclose(traceFile_);
        std::free(traceBuf_);
        lum::Director::get().setBackends({});
    }

    // Steps of a sixtieth of a second: 30 frames make half a second, 150 make 2.5.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) lum::Director::get().mainLoop(1.0 / 60);
    }

    std::string trace()
    {
        // A memory stream brings its buffer pointer and length up to date on a flush, so reading
        // them without one could give old values.
        std::fflush(traceFile_);
        return std::string(traceBuf_, traceLen_);
    }

    int traceCount(const std::string& s)
    {
        std::string t = trace();
        int n = 0;
        for (size_t p = t.find(s); p != std::string::npos; p = t.find(s, p + 1)) ++n;
        return n;
    }

    // A running scene whose tree a test builds.
    static lum::Scene* runScene()
    {
        lum::Scene* s = lum::Scene::create();
        lum::Director::get().runWithScene(s);
        return s;
    }

private:
    std::FILE* traceFile_ = nullptr;
    char* traceBuf_ = nullptr;
    size_t traceLen_ = 0;
};

}  // namespace enginetest
