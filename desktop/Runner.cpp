// The desktop platform layer (see Runner.h): launch, the frame, the lifecycle.
//
// The renderer is handed to the director before the window exists (the start
// hook already logs through the backends), so it goes in behind a forwarding
// renderer whose target is swapped for the GL one once the window is made, and
// swapped back before the window closes.
#include "desktop/Runner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "app/GameApp.h"
#include "app/PlatformContract.h"
#include "app/ScreenTable.h"
#include "corner/Corner.h"
#include "corner/MusicSwitch.h"
#include "desktop/AudioTrace.h"
#include "desktop/DebugKeys.h"
#include "desktop/DesktopLog.h"
#include "desktop/Folders.h"
#include "desktop/ForwardingRenderer.h"
#include "desktop/Help.h"
#include "desktop/KeptWindow.h"
#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "desktop/Pacing.h"
#include "desktop/PlatformStandIn.h"
#include "desktop/Relaunch.h"
#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/SoundControl.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/platform/GameThread.h"
#ifdef LUMORA_HAVE_JNI
#include "engine/backends/jni/JniPlatform.h"
#include "engine/backends/jni/SettingsNatives.h"
#endif

namespace lumora::desktop {

namespace {

using lum::Director;

constexpr double kHeadlessFrame = 1.0 / 60;
// The package of the Java stand-in of the phone's activity (desktop/java),
// whatever --package says.
constexpr const char* kJavaStandInPackage = "org/lumora/app";

volatile std::sig_atomic_t g_countsAsked = 0;  // SIGUSR1 under --frame-counts

// --- the renderer ---------------------------------------------------------------

// The game gets this one at start; the window's renderer replaces the null one
// inside it once a window (or, for `shot`, an off-screen one) is open.
class SwitchableRenderer final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    void setTarget(std::unique_ptr<lum::Renderer> r) { setInner(std::move(r)); }
};

// --- quitting on a signal --------------------------------------------------------

// SIGINT, SIGTERM or SIGHUP (the terminal closed) ends every run at its next
// frame, as closing the window does (settings written, GL and sound closed in
// order), headless too. Installed before the backends, so SDL leaves it in
// place instead of its own (which only a window's event loop would hear).
volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig) { quitSignal = sig; }

void catchQuitSignals()
{
    struct sigaction a {};
    a.sa_handler = onQuitSignal;
    sigemptyset(&a.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &a, nullptr);
}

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
        // As the app's own end leaves it: what the store holds is on disk (a
        // headless run's store is written at every write; only what the
        // platform side's threads left for the next frame is still to land).
        if (!o_.headless) lum::Settings::get().flush();
        else lum::runPostedWork();
        if (!tearDown()) return startError("cannot write the trace " + (o_.trace ? *o_.trace : "to standard output"));
        return status;
    }

private:
    // Everything that can be wrong with the command line, before anything runs.
    int check()
    {
        if (!o_.script.empty()) {
            std::string text;
            if (std::string error; !readScript(o_.script, text, error)) return usageError(error);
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
        if (!o_.checkFrames.empty() && !o_.headless) return usageError("--check-frames needs --headless");
        if (o_.frameCounts && o_.headless) return usageError("--frame-counts is for a window run");
        if (o_.adCards && o_.platform != "desktop")
            return usageError("--ad-cards is the desktop stand-in's: not with --platform " + o_.platform);
        if (o_.adCards && o_.headless) return usageError("--ad-cards is for a window run");
        if (!o_.scene.empty()) {
            sceneFactory_ = screenByName(o_.scene);
            if (!sceneFactory_) return usageError("unknown scene " + o_.scene + "; the screens: " + screenNames());
        }
        return -1;
    }

    int setUp()
    {
        // The trace.
        if (o_.trace) {
            trace_ = std::fopen(o_.trace->c_str(), "w");
            if (!trace_) return startError("cannot write the trace " + *o_.trace + ": " + std::strerror(errno));
            ownTrace_ = true;
        } else if (o_.headless && !monkey_) {
            // The monkey's summary is the last line on stdout: its trace goes to --trace only.
            trace_ = stdout;
        }
        lum::Trace::get().setSink(trace_);
        catchQuitSignals();

        uint64_t seed = o_.seed ? *o_.seed : o_.headless ? 1 : static_cast<uint64_t>(std::time(nullptr));
        lum::Random::get().seed(seed);

        // The backends.
        auto registry = std::make_unique<lum::headless::PlatformRegistry>();
        registry_ = registry.get();
        auto renderer =
            std::make_unique<SwitchableRenderer>(monkey_ ? monkey_->countTextures(lum::headless::createNullRenderer())
                                                         : lum::headless::createNullRenderer());
        renderer_ = renderer.get();
        lum::Backends b;
        b.renderer = std::move(renderer);
        b.text = lum::sdl::createTextRasterizer();
        std::unique_ptr<lum::AudioDevice> device =
            o_.headless ? lum::headless::createSilentAudio() : lum::sdl::createAudioDevice();
        if (!o_.audioTrace.empty()) {
            device = createAudioTrace(std::move(device), o_.audioTrace);
            if (!device) return usageError("cannot write the audio trace " + o_.audioTrace);
        }
        auto music = std::make_unique<corner::MusicSwitch>(std::move(device));
        corner::CornerOptions corner;
        corner.file = desktopFile();
        corner.seed = seed;
        corner.apply = {.gain = [](float g) { lum::sdl::setMasterGain(g); },
                        .music = [m = music.get()](bool on) { m->setMusicOn(on); }};
        b.audio = std::move(music);
        if (o_.platform == "jni") {
#ifdef LUMORA_HAVE_JNI
            // The platform side is a Java class in a VM of our own, reached over
            // the same bridge as on a phone.
            std::string error;
            std::string classpath = o_.classpath.empty() ? folderOfExecutable() + "/java" : o_.classpath;
            // What a phone's activity knows at start, for the stand-in to write.
            float scale = o_.banner == BannerPos::None ? 1.0f : o_.bannerScale;
            jvm_ = lum::jni::startJavaVM(
                classpath,
                {"-Xrs", "-Dlumora.package=" + o_.package,
                 "-Dlumora.scaleRate=" + lum::formatString("%.9g", static_cast<double>(scale)),
                 std::string("-Dlumora.bannerTop=") + (o_.banner == BannerPos::Top ? "true" : "false")},
                error);
            if (!jvm_) return startError("--platform jni: " + error);
            if (!lum::jni::registerSettingsNatives(lum::jni::envOfThread(jvm_),
                                                   platform::activityClass(kJavaStandInPackage), error))
                return startError("--platform jni: " + error);
            // The corner answers showMore before the Java side hears of it,
            // as on a phone; the Java side says whether it has a store page.
            auto jni = lum::jni::createJniPlatformCalls(jvm_);
            const std::string activity = platform::activityClass(kJavaStandInPackage);
            if (jni->callStaticBool(activity, platform::kHasStorePage).value_or(false))
                corner.openStore = [calls = jni.get(), activity] {
                    calls->callStaticVoid(activity, platform::kShowMore);
                };
            corner_ = std::make_unique<corner::Corner>(std::move(corner));
            b.platform = std::make_unique<corner::CornerCalls>(std::move(jni), activity, *corner_);
            registry_ = nullptr;
#else
            return startError("--platform jni: this build has no JNI bridge");
#endif
        } else {
            // The stand-in's card stands for the store page (window runs).
            corner.openStore = [] { showStorePageCard(); };
            corner_ = std::make_unique<corner::Corner>(std::move(corner));
            b.platform = std::move(registry);
        }
        // Headless, the trace carries every log line already.
        if (o_.headless) {
            b.log = lum::headless::createNullLog();
        } else {
            std::string why;
            std::string state = userStateFolder(&why);
            if (state.empty()) say("no log file: " + why);
            auto log = std::make_unique<DesktopLog>(state.empty() ? "" : state + "/lumora.log", o_.verbose);
            setSayingLog(log.get());
            b.log = std::move(log);
        }
        Director& d = Director::get();
        d.setBackends(std::move(b));
        d.setAssetRoot(o_.assets.empty() ? folderOfExecutable() + "/assets" : o_.assets);
        corner_->start();  // the platform's log takes what it says
        d.setDrawEveryFrame(drawsEveryFrame());

        // The settings store.
        std::string settings;
        if (o_.settings) {
            settings = *o_.settings;
        } else if (o_.headless) {
            if (!temp_.make()) return startError("cannot make a temporary folder for the settings");
            settings = temp_.path() + "/settings.json";
        }
        if (!o_.headless) {
            // Both stores live there: without it they would be kept in memory
            // and lost at the end without a word.
            std::string why;
            std::string config = userConfigFolder(&why);
            if (config.empty()) return startError("settings: " + why);
            if (!o_.settings) settings = config + "/settings.json";
            sound_ = std::make_unique<SoundControl>(corner_->choices());
        }
        // A store in a folder that is not there could never be written: its
        // values would be lost at the end without a word.
        if (std::string folder = folderOf(settings); !folder.empty() && !isFolder(folder))
            return startError("settings: " + settings + ": no folder " + folder);
        if (std::string error; !lum::Settings::get().open(settings, &error)) return startError(error);
        return -1;
    }

    int launch()
    {
        // What the platform side has written before the app starts (not the
        // game's writes, so not traced).
        // Over JNI the Java stand-in writes them through its natives, as a
        // phone's activity does.
        if (o_.platform == "jni") {
            const std::string standIn = platform::activityClass(kJavaStandInPackage);
            if (!Director::get().platformCalls().callStaticVoid(standIn, "launch"))
                return startError("--platform jni: no " + standIn + ".launch()");
        } else {
            auto& store = lum::Settings::get();
            if (!o_.package.empty()) store.platformSetString(platform::kPackageKey, o_.package);
            store.platformSetFloat(platform::kBannerScaleKey, o_.banner == BannerPos::None ? 1.0f : o_.bannerScale);
            store.platformSetBool(platform::kBannerTopKey, o_.banner == BannerPos::Top);
        }
        if (registry_)
            installPlatformStandIn(*registry_, {.window = !o_.headless,
                                                .adCards = o_.adCards,
                                                .package = o_.package,
                                                .corner = corner_.get(),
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
        if (o_.headless && !wantShots && o_.checkFrames.empty()) return -1;

        Director& d = Director::get();
        lum::sdl::WindowOptions w;
        w.title = d.view()->name();
        w.offscreen = o_.headless;
        w.vsync = !o_.headless;
        if (!o_.headless && corner_) {
            keptWindow_ = readKeptWindow(corner_->choices().file());
            w.place = keptWindow_;
        }
        std::string error;
        window_ = lum::sdl::Window::create(w, error);
        if (!window_) {
            if (o_.headless) return -1;  // `shot` says "no renderer"
            return startError("cannot open a window: " + error +
                              "; start it in a desktop session, or play headless (--headless --script FILE)");
        }
        lum::sdl::RendererOptions ro;
        ro.checkFrames = !o_.checkFrames.empty();
        // Headless, only shots draw, each whole, and nothing is presented:
        // there is no picture shown to draw changes against, nor one to copy.
        ro.redrawChangesOnly = drawsEveryFrame();
        // An off-screen buffer keeps its picture: it may stand for one two
        // presents old, or for one whose boxes are shown without a swap.
        if (o_.checkFrames == "age") ro.bufferAge = [] { return 2; };
        if (o_.checkFrames == "keep") ro.showBoxes = [](const std::vector<lum::PixelBox>&) {};
        renderer_->setTarget(window_->createRenderer(ro));
        if (!o_.headless) {
            // A desktop window takes any shape: the canvas keeps its proportions in it.
            d.view()->setPlatformPolicy(lum::RenderView::Policy::ShowAll);
            d.view()->setFrameSize(window_->drawableSize());
        }
        keys_.windowLayers = [this](lum::Renderer& r) {
            redrawPlatformStandIn(r);
            corner_->draw(r);
        };
        if (o_.frameCounts) std::signal(SIGUSR1, [](int) { g_countsAsked = 1; });
        return -1;
    }

    // The platform side's own file: a window's in the user's config folder
    // (whatever --settings names for the game), a headless run's in memory.
    std::string desktopFile() const
    {
        if (o_.desktopFile) return *o_.desktopFile;
        if (o_.headless) return "";
        std::string config = userConfigFolder();
        return config.empty() ? "" : config + "/" + corner::DesktopFile::kName;
    }

    bool drawsEveryFrame() const { return !o_.headless || !o_.checkFrames.empty(); }

    void reportFrames()
    {
        lum::RenderStats s = Director::get().renderer().stats();
        if (o_.frameCounts) std::fprintf(stderr, "frames: shown=%lld skipped=%lld\n", s.framesShown, s.framesSkipped);
        if (!o_.checkFrames.empty())
            std::fprintf(stderr, "frame check: checked=%lld shown=%lld skipped=%lld worst=%d\n", s.framesChecked,
                         s.framesShown, s.framesSkipped, s.worstDifference);
    }

    // False when the trace could not be written whole.
    bool tearDown()
    {
        if (window_) reportFrames();
        if (window_ && !o_.headless && corner_) keepWindow(corner_->choices().file(), keptWindow_, window_->place());
        lum::Trace::get().flush();
        lum::Trace::get().setSink(nullptr);
        Director::get().reset();
        // GL objects go before their context does.
        renderer_->setTarget(lum::headless::createNullRenderer());
        window_.reset();
        return closeTrace();
    }

    bool traceFailed() const { return trace_ && std::ferror(trace_); }

    bool closeTrace()
    {
        bool ok = !trace_ || (std::fflush(trace_) == 0 && !traceFailed());
        if (ownTrace_ && trace_ && std::fclose(trace_) != 0) ok = false;
        trace_ = nullptr;
        ownTrace_ = false;
        return ok;
    }

    // --- frames ---

    // One frame; false once the run is over (the engine ended, the window closed).
    bool frame(double dt)
    {
        Director& d = Director::get();
        if (quitSignal) return false;
        if (window_ && !o_.headless) {
            handleWindowEvents(window_->poll(d.input()));
            if (quit_) return false;
            platformStandInTakesInput(d.input());  // an ad card on top hears the clicks
            d.view()->setFrameSize(window_->drawableSize());
        }
        corner_->takeInput(d.input());
        d.mainLoop(dt);
        if (window_ && !o_.headless) {
            keys_.drawOver(d.renderer());
            drawPlatformStandIn(d.renderer());  // banner strip, ad cards
            corner_->draw(d.renderer());
            if (sound_) sound_->drawOver(d.renderer());
            window_->present();
            // Vsync paces the loop where it blocks; without it (a virtual
            // display, minimised) the pacer sleeps out the frame.
            pacer_.wait(background_ ? 0.05 : d.animationInterval());
            if (g_countsAsked) {
                g_countsAsked = 0;
                reportFrames();
            }
        } else if (window_ && !o_.checkFrames.empty()) {
            window_->present();
        }
        lum::Trace::get().flush();
        // A trace that cannot be written (a full disk) ends the run: what it
        // would check is lost.
        return !d.hasEnded() && !traceFailed();
    }

    void handleWindowEvents(const lum::sdl::WindowEvents& e)
    {
        if (e.quit) quit_ = true;
        if (e.background) goBackground();
        if (e.foreground) goForeground();
        for (int f : e.functionKeys) keys_.press(f);
        if (sound_)
            for (char k : e.soundKeys) sound_->press(k);
    }

    void goBackground()
    {
        if (background_) return;
        background_ = true;
        lum::Trace::get().emit(lum::TraceKind::Lifecycle, "background");
        app_->didEnterBackground();
    }

    void goForeground()
    {
        if (!background_) return;
        background_ = false;
        lum::Trace::get().emit(lum::TraceKind::Lifecycle, "foreground");
        app_->willEnterForeground();
    }

    // --- the script ---

    int playScript()
    {
        desktop::playScript(*script_, {.frame = [this] { return frame(kHeadlessFrame); },
                                       .background =
                                           [this] {
                                               background_ = false;
                                               goBackground();
                                           },
                                       .foreground =
                                           [this] {
                                               background_ = true;
                                               goForeground();
                                           },
                                       .shot = [this](const std::string& file) { keys_.shot(file); }});
        return 0;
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

    bool relaunch()
    {
        forgetTheLastLaunch(drawsEveryFrame());
        corner_->close();
        background_ = false;
        return launch() < 0;
    }

    // --- a window without a script ---

    int playWindow()
    {
        RealTimeStep step;
        while (frame(step.tick())) {}
        return 0;
    }

    int usageError(const std::string& message)
    {
        say(message);
        return 2;
    }

    int startError(const std::string& message)
    {
        say(message);
        return 1;
    }

    Options o_;
    std::optional<std::vector<Command>> script_;
    std::unique_ptr<Monkey> monkey_;
    DebugKeys keys_;
    std::unique_ptr<corner::Corner> corner_;  // made with the backends
    std::unique_ptr<SoundControl> sound_;     // window runs
    lum::sdl::WindowPlace keptWindow_;        // as desktop.json had it at the start
    SceneFactory sceneFactory_ = nullptr;
    std::FILE* trace_ = nullptr;
    bool ownTrace_ = false;
    TempFolder temp_;
    lum::headless::PlatformRegistry* registry_ = nullptr;  // owned by the director; null over JNI
#ifdef LUMORA_HAVE_JNI
    JavaVM* jvm_ = nullptr;  // lives until the process ends
#endif
    SwitchableRenderer* renderer_ = nullptr;  // owned by the director
    std::unique_ptr<lum::sdl::Window> window_;
    lum::Application* app_ = nullptr;
    bool background_ = false;
    bool quit_ = false;
    FramePacer pacer_;
};

}  // namespace

int runLumora(const std::vector<std::string>& args)
{
    Options o;
    std::string error;
    if (!parseOptions(args, o, error)) {
        std::fprintf(stderr, "lumora: %s\n%s(lumora --help says what each option means)\n", printable(error).c_str(),
                     usageText());
        return 2;
    }
    if (o.help || o.version) {
        std::fputs((o.help ? helpText() : versionText()).c_str(), stdout);
        return 0;
    }
    return Runner(std::move(o)).run();
}

}  // namespace lumora::desktop
