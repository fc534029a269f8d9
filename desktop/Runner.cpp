// The desktop platform layer and the headless script runner (see Runner.h).
//
// The renderer is handed to the director before the window exists (the start
// hook already logs through the backends), so it goes in behind a forwarding
// renderer whose target is swapped for the GL one once the window is made, and
// swapped back before the window closes.
#include "desktop/Runner.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/GameApp.h"
#include "app/GameState.h"
#include "app/ScreenTable.h"
#include "desktop/ForwardingRenderer.h"
#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "desktop/PlatformStandIn.h"
#include "desktop/Script.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"
#ifdef LUMORA_HAVE_JNI
#include "engine/backends/jni/JniPlatform.h"
#endif

namespace lumora::desktop {

namespace {

using lum::Director;

constexpr double kHeadlessFrame = 1.0 / 60;
constexpr const char* kPlatformPackageKey = "PackageNameKestrel";

// --- the renderer ---------------------------------------------------------------

// The game gets this one at start; the window's renderer replaces the null one
// inside it once a window (or, for `shot`, an off-screen one) is open.
class SwitchableRenderer final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    void setTarget(std::unique_ptr<lum::Renderer> r) { inner_ = std::move(r); }
};

// --- files and folders -----------------------------------------------------------

std::string folderOfExecutable()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool readWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

bool makeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The user's settings file for a window run: $XDG_CONFIG_HOME/lumora/ or
// ~/.config/lumora/; "" (in memory) when neither is known.
std::string userSettingsPath()
{
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/') base = std::string(h) + "/.config";
    if (base.empty()) return {};
    std::string folder = base + "/lumora";
    return makeFolders(folder) ? folder + "/settings.json" : std::string();
}

// A fresh folder for a headless run's settings file, removed at the end.
class TempFolder {
public:
    bool make()
    {
        const char* t = std::getenv("TMPDIR");
        std::string pattern = std::string(t && *t ? t : "/tmp") + "/lumora-run-XXXXXX";
        if (!::mkdtemp(pattern.data())) return false;
        path_ = pattern;
        return true;
    }
    const std::string& path() const { return path_; }
    ~TempFolder()
    {
        if (path_.empty()) return;
        for (const char* f : {"/settings.json", "/settings.json.corrupt"}) ::unlink((path_ + f).c_str());
        ::rmdir(path_.c_str());
    }

private:
    std::string path_;
};

// --- the run ---------------------------------------------------------------------

class Runner {
public:
    explicit Runner(Options o) : o_(std::move(o)) {}
    ~Runner() { closeTrace(); }

    int run()
    {
        if (int status = check(); status >= 0) return status;
        if (int status = setUp(); status >= 0) return status;
        if (int status = launch(); status >= 0) return status;
        int status = monkey_ ? playMonkey() : script_ ? playScript() : o_.headless ? 0 : playWindow();
        tearDown();
        return status;
    }

private:
    // Everything that can be wrong with the command line, before anything runs.
    int check()
    {
        if (!o_.script.empty()) {
            std::string text;
            if (!readWholeFile(o_.script, text)) return usageError("cannot read the script " + o_.script);
            std::vector<Command> commands;
            ScriptError e;
            if (!parseScript(text, commands, e)) {
                std::fprintf(stderr, "%s\n", e.text().c_str());
                return 2;
            }
            script_ = std::move(commands);
        }
        if (o_.monkey > 0) {
            if (!o_.headless) return usageError("--monkey needs --headless");
            if (script_) return usageError("--monkey plays instead of a script: not both");
            monkey_ = std::make_unique<Monkey>(o_.monkey, o_.seed.value_or(1));
        }
        if (!o_.scene.empty()) {
            sceneFactory_ = screenByName(o_.scene);
            if (!sceneFactory_) return usageError("unknown scene " + o_.scene);
        }
        return -1;
    }

    int setUp()
    {
        // The trace.
        if (o_.trace) {
            trace_ = std::fopen(o_.trace->c_str(), "w");
            if (!trace_) return usageError("cannot write the trace " + *o_.trace);
            ownTrace_ = true;
        } else if (o_.headless && !monkey_) {
            // The monkey's summary is the last line on stdout: its trace goes to --trace only.
            trace_ = stdout;
        }
        lum::Trace::get().setSink(trace_);

        uint64_t seed = o_.seed ? *o_.seed : o_.headless ? 1 : static_cast<uint64_t>(std::time(nullptr));
        lum::Random::get().seed(seed);

        // The backends.
        auto registry = std::make_unique<lum::headless::PlatformRegistry>();
        registry_ = registry.get();
        auto renderer = std::make_unique<SwitchableRenderer>(
            monkey_ ? monkey_->countTextures(lum::headless::createNullRenderer()) : lum::headless::createNullRenderer());
        renderer_ = renderer.get();
        lum::Backends b;
        b.renderer = std::move(renderer);
        b.text = lum::sdl::createTextRasterizer();
        b.audio = o_.headless ? lum::headless::createSilentAudio() : lum::sdl::createAudioDevice();
        if (o_.platform == "jni") {
#ifdef LUMORA_HAVE_JNI
            // The platform side is a Java class in a VM of our own, reached over
            // the same bridge as on a phone.
            std::string error;
            std::string classpath = o_.classpath.empty() ? folderOfExecutable() + "/java" : o_.classpath;
            jvm_ = lum::jni::startJavaVM(classpath, {"-Xrs"}, error);
            if (!jvm_) return startError("--platform jni: " + error);
            b.platform = lum::jni::createJniPlatformCalls(jvm_);
            registry_ = nullptr;
#else
            return startError("--platform jni: this build has no JNI bridge");
#endif
        } else {
            b.platform = std::move(registry);
        }
        // Headless, the trace carries every log line already.
        b.log = o_.headless ? lum::headless::createNullLog() : lum::headless::createStderrLog();
        Director& d = Director::get();
        d.setBackends(std::move(b));
        d.setAssetRoot(o_.assets.empty() ? folderOfExecutable() + "/assets" : o_.assets);
        d.setDrawEveryFrame(!o_.headless);

        // The settings store.
        std::string settings;
        if (o_.settings) {
            settings = *o_.settings;
        } else if (o_.headless) {
            if (!temp_.make()) return startError("cannot make a temporary folder for the settings");
            settings = temp_.path() + "/settings.json";
        } else {
            settings = userSettingsPath();
        }
        lum::Settings::get().open(settings);
        return -1;
    }

    int launch()
    {
        // What the platform side has written before the app starts (not the
        // game's writes, so not traced).
        auto& store = lum::Settings::get();
        if (!o_.package.empty()) store.platformSetString(kPlatformPackageKey, o_.package);
        store.platformSetFloat("scaleRate", o_.banner == BannerPos::None ? 1.0f : o_.bannerScale);
        store.platformSetBool("banner_pos_top", o_.banner == BannerPos::Top);
        if (registry_)
            installPlatformStandIn(*registry_, {.window = !o_.headless,
                                                .package = o_.package,
                                                .enterBackground = [this] { goBackground(); },
                                                .enterForeground = [this] { goForeground(); }});

        void* env = nullptr;
#ifdef LUMORA_HAVE_JNI
        env = lum::jni::envOfThread(jvm_);
#endif
        lumora_app_init(env);
        app_ = lum::Application::get();
        if (!app_) return startError("the start hook made no application");
        app_->initGLContextAttrs();

        Director& d = Director::get();
        if (!d.view()) d.setView(lum::RenderView::create("Lumora"));
        if (int status = openWindow(); status >= 0) return status;

        app_->didFinishLaunching();
        if (sceneFactory_) d.replaceScene(sceneFactory_);
        return -1;
    }

    // A window run gets a window; a headless run with a `shot` gets an
    // off-screen one for its pictures (and runs on without if that fails).
    int openWindow()
    {
        bool wantShots = false;
        if (script_)
            for (const Command& c : *script_) wantShots = wantShots || c.kind == Command::Kind::Shot;
        if (o_.headless && !wantShots) return -1;

        Director& d = Director::get();
        lum::sdl::WindowOptions w;
        w.title = d.view()->name();
        w.offscreen = o_.headless;
        w.vsync = !o_.headless;
        std::string error;
        window_ = lum::sdl::Window::create(w, error);
        if (!window_) {
            if (o_.headless) return -1;  // `shot` says "no renderer"
            return startError("cannot open a window: " + error);
        }
        renderer_->setTarget(window_->createRenderer());
        if (!o_.headless) d.view()->setFrameSize(window_->drawableSize());
        return -1;
    }

    void tearDown()
    {
        lum::Trace::get().flush();
        lum::Trace::get().setSink(nullptr);
        Director::get().reset();
        // GL objects go before their context does.
        renderer_->setTarget(lum::headless::createNullRenderer());
        window_.reset();
        closeTrace();
    }

    void closeTrace()
    {
        if (ownTrace_ && trace_) std::fclose(trace_);
        trace_ = nullptr;
        ownTrace_ = false;
    }

    // --- frames ---

    // One frame; false once the run is over (the engine ended, the window closed).
    bool frame(double dt)
    {
        Director& d = Director::get();
        if (window_ && !o_.headless) {
            handleWindowEvents(window_->poll(d.input()));
            if (quit_) return false;
            platformStandInTakesInput(d.input());  // an ad card on top hears the clicks
            d.view()->setFrameSize(window_->drawableSize());
        }
        d.mainLoop(dt);
        if (window_ && !o_.headless) {
            if (showBoxes_) drawBoxes(d.renderer());
            drawPlatformStandIn(d.renderer());  // banner strip, ad cards
            window_->present();
            pace();
        }
        lum::Trace::get().flush();
        return !d.hasEnded();
    }

    bool frames(long long n)
    {
        for (long long i = 0; i < n; ++i)
            if (!frame(kHeadlessFrame)) return false;
        return true;
    }

    void handleWindowEvents(const lum::sdl::WindowEvents& e)
    {
        if (e.quit) quit_ = true;
        if (e.background) goBackground();
        if (e.foreground) goForeground();
        Director& d = Director::get();
        for (int f : e.functionKeys) {
            if (f == 1) showBoxes_ = !showBoxes_;
            if (f == 3) d.setDisplayStats(!d.isDisplayStats());
            if (f == 2) rebuildScreen();
            if (f == 4) printDump();
            if (f == 12) screenshot();
        }
    }

    void goBackground()
    {
        if (background_) return;
        background_ = true;
        lum::Trace::get().emit("lifecycle", "background");
        app_->didEnterBackground();
    }

    void goForeground()
    {
        if (!background_) return;
        background_ = false;
        lum::Trace::get().emit("lifecycle", "foreground");
        app_->willEnterForeground();
    }

    // F1: every node's box over the frame, as touches hit them (green shown,
    // orange hidden: a hidden node is still hit-tested where a screen asks).
    void drawBoxes(lum::Renderer& r)
    {
        lum::Scene* scene = Director::get().currentScene();
        if (!scene) return;
        std::vector<lum::Node*> stack(scene->children().begin(), scene->children().end());
        while (!stack.empty()) {
            lum::Node* n = stack.back();
            stack.pop_back();
            for (lum::Node* c : n->children()) stack.push_back(c);
            lum::Size cs = n->contentSize();
            if (cs.width <= 0 || cs.height <= 0 || dynamic_cast<lum::Layer*>(n)) continue;
            lum::Rect b = n->nodeToWorldTransform().applyRect({0, 0, cs.width, cs.height});
            lum::Color4 c = n->isVisible() ? lum::Color4{40, 220, 90, 220} : lum::Color4{250, 150, 30, 220};
            r.drawRect({b.minX(), b.minY(), b.size.width, 1.5f}, c);
            r.drawRect({b.minX(), b.maxY() - 1.5f, b.size.width, 1.5f}, c);
            r.drawRect({b.minX(), b.minY(), 1.5f, b.size.height}, c);
            r.drawRect({b.maxX() - 1.5f, b.minY(), 1.5f, b.size.height}, c);
        }
        r.endFrame();
    }

    // F2: the current screen again, from a fresh createScene().
    void rebuildScreen()
    {
        lum::Scene* s = Director::get().currentScene();
        if (!s) return;
        if (SceneFactory f = screenByName(s->screenClass())) Director::get().replaceScene(f);
    }

    // F4: the dump tree on standard output.
    void printDump()
    {
        std::string out;
        if (lum::Scene* s = Director::get().currentScene()) s->dumpTree(out);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

    // F12: lumora-shot-N.png in the current folder, the first N not taken.
    void screenshot()
    {
        for (int n = 1; n < 100000; ++n) {
            std::string name = "lumora-shot-" + std::to_string(n) + ".png";
            if (::access(name.c_str(), F_OK) == 0) continue;
            if (shot(name)) std::fprintf(stderr, "lumora: screenshot %s\n", name.c_str());
            return;
        }
    }

    bool shot(const std::string& file)
    {
        Director& d = Director::get();
        if (!d.renderer().drawsPixels()) {
            std::fprintf(stderr, "shot: no renderer\n");
            return false;
        }
        // Drawn again here: after a window's present the back buffer is undefined.
        d.drawFrame();
        if (showBoxes_) drawBoxes(d.renderer());  // the picture as the window shows it
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!d.renderer().readPixels(rgba, w, h) || !writePng(file, rgba, w, h)) {
            std::fprintf(stderr, "shot: cannot write %s\n", file.c_str());
            return false;
        }
        return true;
    }

    // --- the script ---

    int playScript()
    {
        Director& d = Director::get();
        for (const Command& c : *script_) {
            if (!execute(c)) return 0;  // the engine ended or the window closed
        }
        // Input still waiting is delivered before the run ends.
        if (!d.input().empty()) frame(kHeadlessFrame);
        return 0;
    }

    bool execute(const Command& c)
    {
        using K = Command::Kind;
        using lum::TouchPhase;
        auto& input = Director::get().input();
        switch (c.kind) {
        case K::Wait:
        case K::Frames: return frames(c.frames);
        case K::Down: input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1}); return true;
        case K::Move: input.pushTouch(TouchPhase::Moved, 0, {c.x1, c.y1}); return true;
        case K::Up: input.pushTouch(TouchPhase::Ended, 0, {c.x1, c.y1}); return true;
        case K::Cancel: input.pushTouch(TouchPhase::Cancelled, 0, {c.x1, c.y1}); return true;
        case K::Tap:
            input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1});
            if (!frames(1)) return false;
            input.pushTouch(TouchPhase::Ended, 0, {c.x1, c.y1});
            return true;
        case K::Drag:
            input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1});
            for (long long k = 1; k <= c.frames; ++k) {
                if (!frames(1)) return false;
                float t = static_cast<float>(k) / static_cast<float>(c.frames);
                input.pushTouch(TouchPhase::Moved, 0, {c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t});
            }
            if (!frames(1)) return false;
            input.pushTouch(TouchPhase::Ended, 0, {c.x2, c.y2});
            return true;
        case K::Key: input.pushKey(c.key); return true;
        case K::Background:
            background_ = false;  // the script says exactly what happens, twice included
            goBackground();
            return true;
        case K::Foreground:
            background_ = true;
            goForeground();
            return true;
        case K::Setting: {
            auto& store = lum::Settings::get();
            if (c.type == Command::ValueType::Bool) store.platformSetBool(c.name, c.boolValue);
            else if (c.type == Command::ValueType::Float) store.platformSetFloat(c.name, c.floatValue);
            else store.platformSetString(c.name, c.stringValue);
            return true;
        }
        case K::Shot: shot(c.name); return true;
        case K::Dump: dump(); return true;
        }
        return true;
    }

    void dump()
    {
        lum::Trace& trace = lum::Trace::get();
        trace.emit("dump", "");
        std::string out;
        if (lum::Scene* s = Director::get().currentScene()) s->dumpTree(out);
        if (!out.empty()) trace.raw(out);
    }

    // --- the monkey ---

    int playMonkey()
    {
        MonkeyHost host{.frame = [this] { return frame(kHeadlessFrame); },
                        .background = [this] { goBackground(); },
                        .foreground = [this] { goForeground(); },
                        .relaunch = [this] { return relaunch(); }};
        return monkey_->run(host, stdout) > 0 ? 3 : 0;
    }

    // The app started again after it closed, as a new process would find it:
    // no scene, the shared state and the once-only log lines fresh, the
    // settings read back from their file.
    bool relaunch()
    {
        Director& d = Director::get();
        d.reset();
        d.setDrawEveryFrame(!o_.headless);
        resetGameState();
        lum::resetLogOnce();
        lum::Settings::get().open(lum::Settings::get().path());
        background_ = false;
        return launch() < 0;
    }

    // --- a window without a script ---

    int playWindow()
    {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (;;) {
            auto now = Clock::now();
            // A stall (a debugger, a dragged window) counts as a quarter second at most.
            double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
            last = now;
            if (!frame(dt)) return 0;
        }
    }

    // A window shows frames in real time: vsync paces the loop where it
    // blocks; without it (a virtual display, minimised) sleep out the frame.
    void pace()
    {
        using namespace std::chrono;
        double interval = background_ ? 0.05 : Director::get().animationInterval();
        auto budget = duration_cast<steady_clock::duration>(duration<double>(interval));
        auto now = steady_clock::now();
        nextFrame_ = now - nextFrame_ > budget ? now + budget : nextFrame_ + budget;
        std::this_thread::sleep_until(nextFrame_);
    }

    int usageError(const std::string& message)
    {
        std::fprintf(stderr, "lumora: %s\n", message.c_str());
        return 2;
    }

    int startError(const std::string& message)
    {
        std::fprintf(stderr, "lumora: %s\n", message.c_str());
        return 1;
    }

    Options o_;
    std::optional<std::vector<Command>> script_;
    std::unique_ptr<Monkey> monkey_;
    bool showBoxes_ = false;  // F1
    SceneFactory sceneFactory_ = nullptr;
    std::FILE* trace_ = nullptr;
    bool ownTrace_ = false;
    TempFolder temp_;
    lum::headless::PlatformRegistry* registry_ = nullptr;  // owned by the director; null over JNI
#ifdef LUMORA_HAVE_JNI
    JavaVM* jvm_ = nullptr;  // lives until the process ends
#endif
    SwitchableRenderer* renderer_ = nullptr;               // owned by the director
    std::unique_ptr<lum::sdl::Window> window_;
    lum::Application* app_ = nullptr;
    bool background_ = false;
    bool quit_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};

// PNG chunks around a zlib stream of filtered rows (filter 0 on every row).
void putBE32(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBE32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBE32(out, static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                               static_cast<uInt>(body.size()))));
}

}  // namespace

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    size_t stride = size_t(width) * 4;
    std::string raw;
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(rgba.data()) + size_t(y) * stride, stride);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string ihdr;
    putBE32(ihdr, static_cast<uint32_t>(width));
    putBE32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

int runLumora(const std::vector<std::string>& args)
{
    Options o;
    std::string error;
    if (!parseOptions(args, o, error)) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    return Runner(std::move(o)).run();
}

}  // namespace lumora::desktop
