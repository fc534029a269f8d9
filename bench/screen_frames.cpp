// The whole-frame time of every screen: each screen started as the game starts
// it, left to settle, then drawn whole frame after frame into the off-screen
// window (present and glFinish inside the frame, as the frame workloads time
// theirs). Prints the median and p95 per screen, in milliseconds.
//
//   lumora_screen_frames --assets BUILD/assets [--frames N] [--settle SECONDS] [SCREEN ...]
//
// For a machine of two cores: taskset -c 0,1 env LP_NUM_THREADS=2 lumora_screen_frames ...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/ScreenTable.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"

using namespace lum;

namespace {

const char* const kScreens[] = {"MainScreen", "LevelScreen", "Level1", "Level2", "Level3", "Level4",
                                "Level5",     "Level6",      "Level7", "Level8", "Level9", "Level10"};

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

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
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&] {
            if (i + 1 >= argc) die("no value for " + a);
            return std::string(argv[++i]);
        };
        if (a == "--assets") assets = value();
        else if (a == "--frames") frames = std::max(1, std::atoi(value().c_str()));
        else if (a == "--settle") settle = std::atof(value().c_str());
        else if (a.rfind("--", 0) == 0) die("unknown option " + a);
        else screens.push_back(a);
    }
    if (assets.empty()) die("need --assets");
    if (screens.empty()) screens.assign(std::begin(kScreens), std::end(kScreens));

    std::string error;
    sdl::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    lumora_app_init(nullptr);
    Application* app = Application::get();
    if (!app) die("the start hook made no application");
    app->initGLContextAttrs();
    auto window = sdl::Window::create(wo, error);
    if (!window) die(error);
    Director& d = Director::get();
    sdl::RendererOptions ro;
    ro.redrawChangesOnly = false;  // every frame whole: its full cost
    Backends b;
    b.renderer = window->createRenderer(ro);
    b.text = sdl::createTextRasterizer();
    b.audio = headless::createSilentAudio();
    d.setBackends(std::move(b));
    d.setAssetRoot(assets);
    app->didFinishLaunching();
    std::printf("INFO %s\n", window->describe().c_str());
    std::printf("%-12s %9s %9s\n", "screen", "median", "p95");
    for (const std::string& name : screens) {
        lumora::SceneFactory make = lumora::screenByName(name);
        if (!make) die("unknown screen " + name);
        d.replaceScene(make);
        for (int n = 0; n < static_cast<int>(settle * 60); ++n) {
            d.mainLoop(1.0 / 60);
            window->present();
        }
        window->finish();
        std::vector<double> ms;
        double last = nowMs();
        for (int n = 0; n < frames; ++n) {
            d.mainLoop(1.0 / 60);
            window->present();
            window->finish();
            double t = nowMs();
            ms.push_back(t - last);
            last = t;
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double p95 = ms[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];
        std::printf("%-12s %9.2f %9.2f\n", name.c_str(), median, p95);
        std::fflush(stdout);
    }
    std::fflush(stdout);
    std::_Exit(0);  // no teardown: nothing of it is measured
}
