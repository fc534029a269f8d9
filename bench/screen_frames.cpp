// The whole-frame time of every screen: each screen started as the game starts
// it, left to settle, then drawn whole frame after frame into the off-screen
// window (present and glFinish inside the frame, as the frame workloads time
// theirs). Prints the median and p95 per screen, in milliseconds, and the
// overdraw of its last frame (pixels shaded over the window's pixels).
//
// With --null, the engine's own share of each frame instead: the same frames
// on a renderer that draws nothing but does what the GL renderer does on the
// CPU for every quad (the frame held as its quads, those quads batched into
// vertex runs by texture and blend, the damage against the frame before), so
// what a phone's GPU cannot take away is known: update, actions, the tree's
// visit, batching and damage. Pictures are decoded for their sizes only.
//
//   lumora_screen_frames --assets BUILD/assets [--null] [--frames N] [--settle SECONDS] [SCREEN ...]
//
// For a machine of two cores: taskset -c 0,1 env LP_NUM_THREADS=2 lumora_screen_frames ...
// The engine's share on one core: taskset -c 0 lumora_screen_frames --null ...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/ScreenTable.h"
#include "desktop/ForwardingRenderer.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/FrameDamage.h"

using namespace lum;

namespace {

// Every screen of the game's table but the splash, which leaves by itself before it settles.
std::vector<std::string> everyScreen()
{
    std::vector<std::string> names;
    for (const lumora::ScreenRow& row : lumora::kScreenRows)
        if (row.kind != lumora::ScreenKind::Splash) names.emplace_back(row.className);
    return names;
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The null renderer with the GL renderer's work per quad on the CPU: each quad
// held with its texture, the held frame batched into one vertex array with a
// draw command per run of one texture and blend, and compared with the frame
// before for the boxes that changed.
class CpuSideRenderer final : public lumora::desktop::ForwardingRenderer {
public:
    CpuSideRenderer() : ForwardingRenderer(headless::createNullRenderer()) {}
    void beginFrame(Color4 c) override
    {
        frame_.clear();
        ForwardingRenderer::beginFrame(c);
    }
    void drawQuad(const TextureInfo& t, const Quad& q, BlendFunc b) override
    {
        if (t.id) frame_.push_back({t.id, t.id, b, q});
        ForwardingRenderer::drawQuad(t, q, b);
    }
    void drawRect(const Rect& r, Color4 c) override
    {
        Quad q;
        q.v[0] = {r.minX(), r.minY(), 0, 0};
        q.v[1] = {r.maxX(), r.minY(), 0, 0};
        q.v[2] = {r.minX(), r.maxY(), 0, 0};
        q.v[3] = {r.maxX(), r.maxY(), 0, 0};
        q.color = c;
        frame_.push_back({0, 0, kBlendNormal, q});
        ForwardingRenderer::drawRect(r, c);
    }
    void endFrame() override
    {
        ForwardingRenderer::endFrame();
        vertices_.clear();
        runs_ = 0;
        for (size_t i = 0; i < frame_.size(); ++i) {
            const DrawnQuad& d = frame_[i];
            if (i == 0 || d.texture != frame_[i - 1].texture || !(d.blend == frame_[i - 1].blend)) ++runs_;
            for (const QuadVertex& v : d.quad.v)
                vertices_.push_back(
                    {v.x, v.y, v.u, v.v, d.quad.color.r, d.quad.color.g, d.quad.color.b, d.quad.color.a});
        }
        Damage damage;
        addChanges(shown_, frame_, kDesignSize, 768, 1024, damage);
        changed_ += damage.area();
        shown_.swap(frame_);
    }
    bool drawsPixels() const override { return true; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    std::vector<DrawnQuad> frame_, shown_;
    std::vector<Vertex> vertices_;
    int runs_ = 0;
    long long changed_ = 0;
};

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "lumora_screen_frames: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string assets;
    int frames = 300;
    double settle = 5;
    std::vector<std::string> screens;
    bool null = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&] {
            if (i + 1 >= argc) die("no value for " + a);
            return std::string(argv[++i]);
        };
        if (a == "--assets") assets = value();
        else if (a == "--frames") frames = std::max(1, std::atoi(value().c_str()));
        else if (a == "--settle") settle = std::atof(value().c_str());
        else if (a == "--null") null = true;
        else if (a.rfind("--", 0) == 0) die("unknown option " + a);
        else screens.push_back(a);
    }
    if (assets.empty()) die("need --assets");
    if (screens.empty()) screens = everyScreen();

    std::string error;
    sdl::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    lumora_app_init(nullptr);
    Application* app = Application::get();
    if (!app) die("the start hook made no application");
    app->initGLContextAttrs();
    std::unique_ptr<sdl::Window> window;
    Director& d = Director::get();
    Backends b;
    if (null) {
        b.renderer = std::make_unique<CpuSideRenderer>();
    } else {
        window = sdl::Window::create(wo, error);
        if (!window) die(error);
        sdl::RendererOptions ro;
        ro.redrawChangesOnly = false;  // every frame whole: its full cost
        b.renderer = window->createRenderer(ro);
    }
    b.text = sdl::createTextRasterizer();
    b.audio = headless::createSilentAudio();
    d.setBackends(std::move(b));
    d.setAssetRoot(assets);
    app->didFinishLaunching();
    std::printf("INFO %s\n", window ? window->describe().c_str() : "null renderer: the engine's share on the CPU");
    if (null) std::printf("%-12s %9s %9s %9s\n", "screen", "median", "p95", "quads");
    else std::printf("%-12s %9s %9s %9s\n", "screen", "median", "p95", "overdraw");
    for (const std::string& name : screens) {
        lumora::SceneFactory make = lumora::screenByName(name);
        if (!make) die("unknown screen " + name);
        d.replaceScene(make);
        for (int n = 0; n < static_cast<int>(settle * 60); ++n) {
            d.mainLoop(1.0 / 60);
            if (window) window->present();
        }
        if (window) window->finish();
        std::vector<double> ms;
        double last = nowMs();
        for (int n = 0; n < frames; ++n) {
            d.mainLoop(1.0 / 60);
            if (window) {
                window->present();
                window->finish();
            }
            double t = nowMs();
            ms.push_back(t - last);
            last = t;
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double p95 = ms[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];
        if (null) std::printf("%-12s %9.3f %9.3f %9d\n", name.c_str(), median, p95, d.renderer().stats().quads);
        else std::printf("%-12s %9.2f %9.2f %9.2f\n", name.c_str(), median, p95, d.renderer().stats().overdraw);
        std::fflush(stdout);
    }
    std::fflush(stdout);
    std::_Exit(0);  // no teardown: nothing of it is measured
}
