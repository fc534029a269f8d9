// Screenshot tests: the real GL renderer on SDL's offscreen driver (no display
// needed), fixtures written by the test itself into a fresh asset folder, and
// the frame read back as the window would show it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Png.h"
#include "engine/Engine.h"
#include "engine/backends/sdl/SdlPlatform.h"

namespace rendertest {

// The frame as read back: origin bottom left, as the design canvas.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    lum::Color4 at(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class RecordingLog : public lum::LogSink {
public:
    explicit RecordingLog(std::vector<std::string>* lines) : lines_(lines) {}
    void write(const char* tag, const char* text) override { lines_->push_back(std::string(tag) + ": " + text); }

private:
    std::vector<std::string>* lines_;
};

inline lum::sdl::Window& offscreenWindow()
{
    // One GL context for the whole test program; it outlives every renderer.
    static lum::sdl::Window* window = [] {
        std::string error;
        lum::sdl::WindowOptions o;
        o.offscreen = true;
        o.vsync = false;
        auto w = lum::sdl::Window::create(o, error);
        if (!w) {
            std::fprintf(stderr, "render tests: no offscreen GL window: %s\n", error.c_str());
            std::abort();
        }
        return w.release();
    }();
    return *window;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lum::Director& d = lum::Director::get();
        d.reset();
        lum::resetLogOnce();
        lum::Random::get().seed(1);
        char tmpl[] = "/tmp/lumora-render-test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        lum::Backends b;
        b.renderer = offscreenWindow().createRenderer();
        b.text = lum::sdl::createTextRasterizer();
        b.log = std::make_unique<RecordingLog>(&log_);
        d.setBackends(std::move(b));
        d.setAssetRoot(dir_);
    }

    void TearDown() override
    {
        lum::Director::get().reset();
        std::filesystem::remove_all(dir_);
    }

    // The director draws through a fresh GL renderer of these options from here on.
    void useRenderer(const lum::sdl::RendererOptions& o)
    {
        lum::Director& d = lum::Director::get();
        d.reset();
        lum::Backends b;
        b.renderer = offscreenWindow().createRenderer(o);
        b.text = lum::sdl::createTextRasterizer();
        d.setBackends(std::move(b));
        d.setAssetRoot(dir_);
    }

    // A w x h picture in the asset folder; pixel(x, y) with y from the top row.
    void writeImage(const std::string& name, int w, int h, const std::function<lum::Color4(int, int)>& pixel)
    {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                lum::Color4 c = pixel(x, y);
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        ASSERT_TRUE(lumora::desktop::writePng(dir_ + "/" + name, px, w, h)) << name;
    }
    void writeSolid(const std::string& name, int w, int h, lum::Color4 c)
    {
        writeImage(name, w, h, [c](int, int) { return c; });
    }
    void writeFile(const std::string& name, const std::string& content)
    {
        FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    // A system font under a bare asset name.
    void linkFont(const std::string& name, const std::string& systemPath)
    {
        std::filesystem::create_symlink(systemPath, dir_ + "/" + name);
    }

    // A full-canvas opaque sprite of colour c (a 16 x 16 picture stretched).
    lum::Sprite* fullCanvas(const std::string& name, lum::Color4 c)
    {
        writeSolid(name, 16, 16, c);
        lum::Sprite* s = lum::Sprite::create(name);
        s->setPosition(lum::kDesignSize.width / 2, lum::kDesignSize.height / 2);
        s->setScale(lum::kDesignSize.width / 16, lum::kDesignSize.height / 16);
        return s;
    }

    // Draws the running scene once and reads the frame back.
    Image frame()
    {
        lum::Director& d = lum::Director::get();
        d.drawFrame();
        Image img;
        EXPECT_TRUE(d.renderer().readPixels(img.rgba, img.width, img.height));
        return img;
    }
    Image frame(lum::Scene* scene)
    {
        lum::Director::get().runWithScene(scene);
        return frame();
    }
    // The frame as a PNG beside the test binary's working folder, to look at.
    void keep(const Image& img, const std::string& name)
    {
        std::filesystem::create_directories("render-shots");
        lumora::desktop::writePng("render-shots/" + name, img.rgba, img.width, img.height);
    }

    int logCount(const std::string& needle) const
    {
        int n = 0;
        for (const auto& l : log_) n += l.find(needle) != std::string::npos;
        return n;
    }

    std::string dir_;
    std::vector<std::string> log_;
};

inline ::testing::AssertionResult near(lum::Color4 got, lum::Color4 want, int tol, bool alpha = false)
{
    auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || (alpha && off(got.a, want.a)))
        return ::testing::AssertionFailure() << "got " << got << " want " << want << " (+-" << tol << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
