// What the game keeps in memory as the child goes from screen to screen: the
// screens replaced one after the other in a fixed round of 22 (splash, title
// menu, then every activity from the selection screen), each drawn for a few
// frames into the off-screen window, and the process's resident size read after
// each change. Prints the resident size after the first 10 changes, after 120
// (every screen seen five times) and after all of them (by default 1,000), all
// at the same place in the round, their ratios, the
// largest seen, and the pictures the texture cache holds; then how long a
// return to the selection screen takes to its first frame, with the cache's
// keep budget as set and at a row of other sizes (the table the budget is
// chosen by).
//
//   lumora_screen_memory --assets BUILD/assets [--changes N] [--frames F] [--keep-mb MB]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/ScreenTable.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"

using namespace lum;

namespace {

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "lumora_screen_memory: %s\n", what.c_str());
    std::exit(1);
}

// Resident size in MB, from /proc (the process's own pages, shared libraries included).
double residentMb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string assets;
    int changes = 1000, frames = 4;
    double keepMb = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&] {
            if (i + 1 >= argc) die("no value for " + a);
            return std::string(argv[++i]);
        };
        if (a == "--assets") assets = value();
        else if (a == "--changes") changes = std::max(10, std::atoi(value().c_str()));
        else if (a == "--frames") frames = std::max(1, std::atoi(value().c_str()));
        else if (a == "--keep-mb") keepMb = std::atof(value().c_str());
        else die("unknown option " + a);
    }
    if (assets.empty()) die("need --assets");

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
    Backends b;
    b.renderer = window->createRenderer(sdl::RendererOptions{});
    b.text = sdl::createTextRasterizer();
    b.audio = headless::createSilentAudio();
    d.setBackends(std::move(b));
    d.setAssetRoot(assets);
    if (keepMb >= 0) d.textures().setKeepBytes(static_cast<size_t>(keepMb * 1024 * 1024));
    const size_t keep = d.textures().keepBytes();
    app->didFinishLaunching();
    std::printf("INFO %s\n", window->describe().c_str());

    // The round: the title menu, then each activity entered from the selection screen.
    std::vector<std::string> round = {"StartScreen", "MainScreen"};
    for (std::string_view a : lumora::kActivities) {
        round.emplace_back("LevelScreen");
        round.emplace_back(a);
    }
    auto show = [&](const std::string& name) {
        d.replaceScene(lumora::screenByName(name));
        for (int n = 0; n < frames; ++n) {
            d.mainLoop(1.0 / 60);
            window->present();
        }
        window->finish();
    };
    double after10 = 0, after120 = 0, peak = 0;
    for (int c = 1; c <= changes; ++c) {
        show(round[static_cast<size_t>(c - 1) % round.size()]);
        const double mb = residentMb();
        peak = std::max(peak, mb);
        if (c == 10) after10 = mb;
        if (c == 120) after120 = mb;
    }
    const double last = residentMb();
    std::printf("resident after 10 changes   %8.1f MB\n", after10);
    // A run of exactly 120 ends there: its last line is the one after 120.
    if (changes > 120)
        std::printf("resident after 120   changes %8.1f MB  (%+.1f %%)\n", after120, (after120 / after10 - 1) * 100);
    std::printf("resident after %-5d changes %8.1f MB  (%+.1f %% on 10", changes, last, (last / after10 - 1) * 100);
    if (changes > 120) std::printf(", %+.1f %% on 120", (last / after120 - 1) * 100);
    std::printf(")\n");
    std::printf("resident at most            %8.1f MB\n", peak);
    std::printf("pictures held               %8zu (%.1f MB, keep budget %.1f MB)\n", d.textures().size(),
                static_cast<double>(d.textures().bytes()) / (1024.0 * 1024.0),
                static_cast<double>(keep) / (1024.0 * 1024.0));

    // An activity left for the selection screen: its first frame, with the
    // pictures each budget kept.
    std::vector<size_t> budgets = {keep};
    for (double mb : {0.0, 4.0, 8.0, 12.0, 13.0, 16.0, 24.0}) budgets.push_back(static_cast<size_t>(mb * (1 << 20)));
    std::sort(budgets.begin(), budgets.end());
    budgets.erase(std::unique(budgets.begin(), budgets.end()), budgets.end());
    for (size_t budget : budgets) {
        d.textures().setKeepBytes(budget);
        std::vector<double> ms;
        for (int n = 0; n < 15; ++n) {
            show("LevelScreen");
            show(std::string(lumora::kActivities[static_cast<size_t>(n) % lumora::kActivities.size()]));
            const double t0 = nowMs();
            d.replaceScene(lumora::screenByName("LevelScreen"));
            d.mainLoop(1.0 / 60);
            window->present();
            window->finish();
            ms.push_back(nowMs() - t0);
        }
        std::sort(ms.begin(), ms.end());
        std::printf(
            "back to the selection screen, keep budget %5.1f MB%s: first frame %6.2f ms median, %6.2f ms at most\n",
            static_cast<double>(budget) / (1024.0 * 1024.0), budget == keep ? " (as set)" : "", ms[ms.size() / 2],
            ms.back());
    }
    std::fflush(stdout);
    std::_Exit(0);  // no teardown: nothing of it is measured
}
