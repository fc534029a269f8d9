// The frame workloads (grid, stamps, startup) drawn through the engine itself:
// a scene of Sprites and Labels, a RenderTarget stamped with Sprites and their
// blend functions, the Director's frame loop and the desktop window. It speaks
// the command-line protocol of the shared benchmark runner:
//
//   lumora_bench_peer --workload grid|stamps|startup --assets DIR --font TTF
//                     --frames N --warmup N [--shot OUT.png] [--game-context]
//                     [--colouring GAME_ASSETS] [--whole-frames]
//
// and prints INFO, STATS, FRAMES and FIRSTFRAME_NS lines on standard output.
//
// --colouring swaps the stamps workload for the colouring screen itself: each
// frame a finger picks brush 1 (even frames) or the eraser (odd frames) and
// then makes one move of 800 points along the workload's diagonal, so the
// screen stamps 800 brush sprites into its canvas through its own touch code.
//
// --whole-frames draws every frame whole, as the workloads define a frame: the
// engine's own way skips a frame that changes nothing (the grid never changes)
// and draws only the boxes that changed.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/puzzles/Level8.h"
#include "activities/puzzles/Level8Content.h"
#include "app/GameApp.h"
#include "desktop/Png.h"
#include "engine/Engine.h"
#include "engine/backends/sdl/SdlPlatform.h"

using namespace lum;
using lumora::Level8;

namespace {

// The letter grid of the word search.
constexpr int kColX[13] = {37, 93, 150, 209, 265, 323, 379, 437, 496, 552, 610, 666, 726};
constexpr int kRowY[11] = {808, 748, 686, 626, 564, 503, 442, 382, 321, 261, 200};
constexpr const char* kWords[16] = {"ALLAH", "MUHAMMAD", "BISMILLAH", "JUMUAH", "NABI",   "HIJAB",
                                    "UMRAH", "HAJJ",     "BAITULLAH", "EID",    "JANNAH", "ADHAN",
                                    "SABR",  "GHUSL",    "JAHANNAM",  "AWLIYA"};
constexpr int kWordX[4] = {78, 280, 494, 704};
constexpr int kWordY[4] = {112, 82, 51, 21};
constexpr Color3 kInk{86, 86, 86};
constexpr int kStamps = 800;

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "lumora_bench_peer: %s\n", what.c_str());
    std::exit(1);
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Labels are centred on their cell with the box corner on a whole pixel, so
// the glyphs are drawn 1:1 and stay sharp.
void placeLabel(Label* l, float cx, float cy)
{
    Size s = l->contentSize();
    float left = std::floor(cx - s.width / 2 + 0.5f), bottom = std::floor(cy - s.height / 2 + 0.5f);
    l->setPosition(left + s.width / 2, bottom + s.height / 2);
}

void buildGrid(Scene* scene, const std::string& fontName)
{
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 13; ++c) {
            Sprite* sq = Sprite::create("square.png");
            sq->setPosition(static_cast<float>(kColX[c]), static_cast<float>(kRowY[r]));
            sq->setScale(0.64f);
            sq->setColor({255, 204, 204});
            sq->setOpacity(150);
            scene->addChild(sq, 1);
        }
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 13; ++c) {
            char letter[2] = {static_cast<char>('A' + (13 * r + c) % 26), 0};
            Label* l = Label::create(letter, fontName, 45);
            l->setColor(kInk);
            placeLabel(l, static_cast<float>(kColX[c]), static_cast<float>(kRowY[r]));
            scene->addChild(l, 2);
        }
    for (int i = 0; i < 16; ++i) {
        Label* l = Label::create(kWords[i], fontName, 20);
        l->setColor(kInk);
        placeLabel(l, static_cast<float>(kWordX[i % 4]), static_cast<float>(kWordY[i / 4]));
        scene->addChild(l, 2);
    }
}

// One frame's stamps into the canvas: even frames paint the rising diagonal,
// odd frames erase along the falling one.
void stamp(RenderTarget& canvas, std::vector<Ref<Sprite>>& stamps, int frame)
{
    bool erase = frame & 1;
    canvas.begin();
    for (int i = 0; i < kStamps; ++i) {
        Sprite& s = *stamps[static_cast<size_t>(i)];
        float x = erase ? 624.0f - 0.6f * static_cast<float>(i) : 144.0f + 0.6f * static_cast<float>(i);
        s.setPosition(x, 192.0f + 0.8f * static_cast<float>(i));
        s.setColor(erase ? Color3{255, 255, 255} : Color3{247, 36, 16});
        s.setBlendFunc(erase ? kBlendErase : kBlendNormal);
        canvas.drawNode(s);
    }
    canvas.end();
}

// One frame of colouring input: a tap on the tool, then a single 800-point move
// on the canvas (a little over 800 units, so rounding keeps all 800 stamps).
void colouringInput(InputQueue& q, int frame)
{
    using lumora::colouring::kToolButtonPos;
    bool erase = frame & 1;
    Vec2 tool = kToolButtonPos[erase ? 2 : 0];  // the eraser or brush 1
    q.pushTouch(TouchPhase::Began, 1, tool);
    q.pushTouch(TouchPhase::Ended, 1, tool);
    Vec2 from = erase ? Vec2{624, 192} : Vec2{144, 192};
    Vec2 dir = erase ? Vec2{-0.6f, 0.8f} : Vec2{0.6f, 0.8f};
    q.pushTouch(TouchPhase::Began, 2, from);
    q.pushTouch(TouchPhase::Moved, 2, from + dir * 800.4f);
    q.pushTouch(TouchPhase::Ended, 2, from + dir * 800.4f);
}

void writeShot(Renderer& r, const std::string& path)
{
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!r.readPixels(px, w, h)) die("cannot read the frame back");
    if (!lumora::desktop::writePng(path, px, w, h)) die("cannot write " + path);
}

// Bare names in one folder, as the game's assets are: the workload's pictures
// and its font side by side.
std::string makeAssetFolder(const std::string& assets, const std::string& font)
{
    char tmpl[] = "/tmp/lumora-bench-assets.XXXXXX";
    if (!mkdtemp(tmpl)) die("cannot make a temporary folder");
    std::string dir = tmpl;
    for (const char* f : {"bg.png", "square.png", "dot.png"})
        if (symlink((assets + "/" + f).c_str(), (dir + "/" + f).c_str()) != 0) die("cannot link " + std::string(f));
    if (symlink(font.c_str(), (dir + "/bench-font.ttf").c_str()) != 0) die("cannot link the font");
    return dir;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string workload = "grid", assets, font, shot, gameAssets;
    int frames = 300, warmup = 60;
    bool gameContext = false, wholeFrames = false;
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--game-context" || a == "--whole-frames") {
            (a == "--game-context" ? gameContext : wholeFrames) = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) die("no value for " + a);
        std::string v = argv[i + 1];
        if (a == "--workload") workload = v;
        else if (a == "--assets") assets = v;
        else if (a == "--font") font = v;
        else if (a == "--frames") frames = std::atoi(v.c_str());
        else if (a == "--warmup") warmup = std::atoi(v.c_str());
        else if (a == "--shot") shot = v;
        else if (a == "--colouring") gameAssets = v;
        else die("unknown option " + a);
    }
    const bool startup = workload == "startup", stamps = workload == "stamps";
    const bool colouring = stamps && !gameAssets.empty();
    if (!startup && !stamps && workload != "grid") die("unknown workload " + workload);
    if (assets.empty() || font.empty()) die("need --assets and --font");
    if (startup) {
        frames = 1;
        warmup = 0;
    }

    // The workloads draw nothing with depth or stencil, so by default the
    // context has neither, as the baseline's has not: on Mesa's software
    // rasteriser a window with a depth buffer loses its fast path for plain 2D
    // drawing (about 0.3 ms a frame here). --game-context asks for the game's
    // own attributes (depth 24, stencil 8) instead.
    if (!gameContext) Application::setGLContextAttrs({8, 8, 8, 8, 0, 0});
    std::string error;
    sdl::WindowOptions wo;
    wo.vsync = false;
    auto window = sdl::Window::create(wo, error);
    if (!window) die(error);
    Director& d = Director::get();
    Backends b;
    sdl::RendererOptions ro;
    ro.redrawChangesOnly = !wholeFrames;
    b.renderer = window->createRenderer(ro);
    b.text = sdl::createTextRasterizer();
    d.setBackends(std::move(b));
    std::string folder = makeAssetFolder(assets, font);
    d.setAssetRoot(folder);
    if (!startup) std::printf("INFO %s\n", window->describe().c_str());

    Level8* level = nullptr;
    Scene* scene = nullptr;
    lumora::GameApp app;  // the screen's shared state (no launch: the bench sets up the rest)
    if (colouring) {
        d.setAssetRoot(gameAssets);
        scene = Level8::createScene();
        if (!scene) die("the colouring screen did not start (game assets in " + gameAssets + "?)");
        for (Node* c : scene->children())
            if ((level = dynamic_cast<Level8*>(c))) break;
        if (!level || !level->canvas()) die("no colouring screen in its scene");
        d.runWithScene(scene);
    } else {
        scene = Scene::create();
    }
    RenderTarget* canvas = nullptr;
    std::vector<Ref<Sprite>> stampSprites;
    if (!colouring) {
        Sprite* bg = Sprite::create("bg.png");
        bg->setPosition(kDesignSize.width / 2, kDesignSize.height / 2);
        scene->addChild(bg, 0);
    }
    if (colouring) {
        // The screen is running already.
    } else if (stamps) {
        canvas = RenderTarget::create(768, 1024);
        canvas->setPosition(kDesignSize.width / 2, kDesignSize.height / 2);
        scene->addChild(canvas, 1);
        for (int i = 0; i < kStamps; ++i) {
            Ref<Sprite> s(Sprite::create("dot.png"));
            s->setOpacity(150);
            stampSprites.push_back(s);
        }
    } else {
        buildGrid(scene, "bench-font.ttf");
    }
    if (!colouring) d.runWithScene(scene);
    std::filesystem::remove_all(folder);  // everything is loaded by now

    const int total = warmup + frames;
    std::vector<double> ft(static_cast<size_t>(total));
    double last = nowMs();
    for (int n = 0; n < total; ++n) {
        if (window->poll(d.input()).quit) die("window closed before the last frame");
        if (colouring) colouringInput(d.input(), n);
        else if (stamps) stamp(*canvas, stampSprites, n);
        d.mainLoop(1.0 / 60);
        if (!shot.empty() && n == total - 1) writeShot(d.renderer(), shot);
        window->present();
        window->finish();
        double t = nowMs();
        ft[static_cast<size_t>(n)] = t - last;
        last = t;
        if (startup) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::printf("FIRSTFRAME_NS %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            _exit(0);  // the measurement ends at the first presented frame
        }
    }
    RenderStats st = d.renderer().stats();
    if (colouring && level->lastStampCount() != static_cast<size_t>(kStamps))
        die("the last move stamped " + std::to_string(level->lastStampCount()) + " points, not 800");
    std::printf("STATS drawcalls=%d quads=%d\n", st.drawCalls, st.quads);
    std::printf("FRAMES %s %d", workload.c_str(), frames);
    for (int n = warmup; n < total; ++n) std::printf(" %.4f", ft[static_cast<size_t>(n)]);
    std::printf("\n");
    std::fflush(stdout);
    _exit(0);  // no teardown: nothing of it is measured
}
