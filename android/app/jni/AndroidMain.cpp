// The phone's side of the native library (libmain.so). The activity's library
// load calls JNI_OnLoad, which registers the settings natives on the activity
// class; SDL's Java glue then runs SDL_main on the game's thread: backends, the
// settings store in the app's files folder, the start hook, the window (the
// whole screen, immersive), the launch and the frame loop, as the desktop runner
// does in a window.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>
#include <jni.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/PlatformContract.h"
#include "corner/Corner.h"
#include "corner/MusicSwitch.h"
#include "engine/Engine.h"
#include "engine/backends/jni/JniPlatform.h"
#include "engine/backends/jni/SettingsNatives.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/platform/GameThread.h"
#include "engine/platform/PackageFiles.h"

namespace {

// The package of the manifest's activity, whose static methods the game calls
// (the Java side writes it under the package key) and that declares the
// settings natives.
constexpr const char* kActivityPackage = "org/lumora/app";
// The APK's assets/ folder as the director's asset root: "assets/NAME".
constexpr const char* kAssetRoot = "assets";
// A frame after a long stall (the app was away) counts as this much at most,
// so no timer or action leaps ahead.
constexpr double kLongestFrame = 0.1;

void logError(const char* text) { __android_log_write(ANDROID_LOG_ERROR, "lumora", text); }

class LogcatSink final : public lum::LogSink {
public:
    void write(const char* tag, const char* text) override { __android_log_write(ANDROID_LOG_DEBUG, tag, text); }
};

// The APK's assets through the system's asset manager, which lives as long as
// the Java AssetManager it came from: the package holds a global reference.
class ApkAssets final : public lum::Package {
public:
    ApkAssets(JavaVM* vm, jobject javaManager, AAssetManager* manager)
        : vm_(vm), javaManager_(javaManager), manager_(manager)
    {}
    ~ApkAssets() override
    {
        if (auto* env = static_cast<JNIEnv*>(lum::jni::envOfThread(vm_))) env->DeleteGlobalRef(javaManager_);
    }

    std::optional<uint64_t> size(const std::string& name) override
    {
        AAsset* a = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
        if (!a) return std::nullopt;
        off64_t n = AAsset_getLength64(a);
        AAsset_close(a);
        if (n < 0) return std::nullopt;
        return static_cast<uint64_t>(n);
    }

    bool read(const std::string& name, std::string& out) override { return readUpTo(name, out, SIZE_MAX); }

    bool readStart(const std::string& name, std::string& out, size_t bytes) override
    {
        out.clear();
        if (readUpTo(name, out, bytes)) return true;
        out.clear();
        return false;
    }

private:
    // Appends the asset to `out` until `out` has grown by `limit` bytes or the
    // asset ends; false when it cannot be read.
    bool readUpTo(const std::string& name, std::string& out, size_t limit)
    {
        AAsset* a = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_STREAMING);
        if (!a) return false;
        char buf[64 * 1024];
        bool ok = true;
        for (size_t got = 0; got < limit;) {
            const int n = AAsset_read(a, buf, std::min(sizeof buf, limit - got));
            if (n == 0) break;
            if (n < 0) {
                ok = false;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
        }
        AAsset_close(a);
        return ok;
    }

    JavaVM* vm_;
    jobject javaManager_;
    AAssetManager* manager_;
};

// activity.getAssets() as a package; null when the activity has none.
std::unique_ptr<ApkAssets> apkAssets(JNIEnv* env, jobject activity)
{
    jclass cls = env->GetObjectClass(activity);
    jmethodID getAssets = env->GetMethodID(cls, "getAssets", "()Landroid/content/res/AssetManager;");
    jobject assets = getAssets ? env->CallObjectMethod(activity, getAssets) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        assets = nullptr;
    }
    env->DeleteLocalRef(cls);
    if (!assets) return nullptr;
    jobject global = env->NewGlobalRef(assets);
    env->DeleteLocalRef(assets);
    AAssetManager* manager = AAssetManager_fromJava(env, global);
    if (!manager) {
        env->DeleteGlobalRef(global);
        return nullptr;
    }
    return std::make_unique<ApkAssets>(lum::jni::vmOfEnv(env), global, manager);
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::string error;
    const std::string activity = lumora::platform::activityClass(kActivityPackage);
    if (!lum::jni::registerSettingsNatives(env, activity, error)) logError(("settings natives: " + error).c_str());
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT int SDL_main(int, char**)
{
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key is the game's (key 6)
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");

    // A second run in the same process starts as a new process would.
    lum::Director& d = lum::Director::get();
    d.reset();
    lumora::GameApp::forgetTheLastRun();
    lum::resetLogOnce();

    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    std::unique_ptr<ApkAssets> assets = activity ? apkAssets(env, activity) : nullptr;
    if (activity) env->DeleteLocalRef(activity);
    if (!assets) {
        logError("no asset manager: the game cannot start");
        return 1;
    }
    std::shared_ptr<lum::FileSystem> files = lum::packageFiles(std::move(assets), kAssetRoot);

    // The log and the files first: the start hook logs, the store reads.
    {
        lum::Backends b;
        b.files = files;
        b.log = std::make_unique<LogcatSink>();
        d.setBackends(std::move(b));
    }
    d.setAssetRoot(kAssetRoot);
    const char* folder = SDL_AndroidGetInternalStoragePath();
    lum::Settings::get().open(folder ? std::string(folder) + "/settings.json" : "");
    lum::runPostedWork();  // what the activity wrote while it started

    // The grown-ups' corner answers the game's showMore before the Java side
    // hears of it; its choices, in desktop.json beside the game's settings,
    // apply from the first sound on (start(), once the backends are in). The store page is the Java side's, when
    // its ad service has one.
    const std::string activityClass = lumora::platform::activityClass(kActivityPackage);
    auto music = std::make_unique<lumora::corner::MusicSwitch>(lum::sdl::createAudioDevice());
    auto calls = lum::jni::createJniPlatformCalls(lum::jni::vmOfEnv(env));
    lumora::corner::CornerOptions cornerOptions;
    cornerOptions.file = folder ? std::string(folder) + "/" + lumora::corner::DesktopFile::kName : "";
    cornerOptions.seed = static_cast<uint64_t>(std::time(nullptr));
    if (calls->callStaticBool(activityClass, lumora::platform::kHasStorePage).value_or(false))
        cornerOptions.openStore = [c = calls.get(), activityClass] {
            c->callStaticVoid(activityClass, lumora::platform::kShowMore);
        };
    cornerOptions.apply = {.gain = [](float g) { lum::sdl::setMasterGain(g); },
                           .music = [m = music.get()](bool on) { m->setMusicOn(on); }};
    lumora::corner::Corner corner(std::move(cornerOptions));

    lumora_app_init(env);
    lum::Application* app = lum::Application::get();
    app->initGLContextAttrs();
    lum::sdl::WindowOptions wo;
    wo.fullscreen = true;
    std::string error;
    std::unique_ptr<lum::sdl::Window> window = lum::sdl::Window::create(wo, error);
    if (!window) {
        logError(("cannot open the window: " + error).c_str());
        return 1;
    }
    {
        lum::Backends b;
        b.files = files;
        b.renderer = window->createRenderer();
        b.text = lum::sdl::createTextRasterizer();
        b.audio = std::move(music);
        b.platform = std::make_unique<lumora::corner::CornerCalls>(std::move(calls), activityClass, corner);
        b.log = std::make_unique<LogcatSink>();
        d.setBackends(std::move(b));
    }
    corner.start();
    if (!d.view()) d.setView(lum::RenderView::create("Lumora"));
    d.view()->setFrameSize(window->drawableSize());
    app->didFinishLaunching();

    bool away = false;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!d.hasEnded()) {
        lum::sdl::WindowEvents e = window->poll(d.input());  // blocks while the app is paused
        if (e.quit) break;
        if (e.background && !away) {
            app->didEnterBackground();
            away = true;
        }
        if (e.foreground && away) {
            app->willEnterForeground();
            away = false;
        }
        d.view()->setFrameSize(window->drawableSize());
        corner.takeInput(d.input());
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        d.mainLoop(std::min(dt, kLongestFrame));
        corner.draw(d.renderer());
        window->present();  // vsync paces the loop
    }
    d.reset();
    d.setBackends({});  // GL objects go before their context does
    window.reset();
    return 0;
}
