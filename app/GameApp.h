// The application object: launch sequence, lifecycle, the static platform
// operations every screen uses, and the state the screens share. One instance
// per process, made by the start hook; a test or a bench that builds screens
// without the start hook holds one of its own. The object itself holds no
// data: the shared state is the run's, kept beside it, and a new app starts a
// new run.
#pragma once
#include "GameState.h"
#include "engine/Engine.h"

namespace lumora {

class GameApp : public lum::Application {
public:
    GameApp();
    ~GameApp() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void initGLContextAttrs() override;

    // The app of this process; null before the start hook.
    static GameApp* current();
    GameState& state();
    // A second run in the same process starts as a new process would; before
    // the first there is no app and nothing to forget.
    static void forgetTheLastRun();

    // Platform calls by name on AndroidJniPackage ("()V"); a missing method does nothing.
    static void ShowMore();
    static void ShowInterstitial();
    static void ShowRewardVideo();
    // Banner adaptation: squeezes `layer` vertically by "scaleRate", pinned to the
    // edge away from the banner ("banner_pos_top").
    static void GetBannerHeight(lum::Node* layer);
    // A platform call on AndroidJniPackage (the menus' direct calls use it too).
    static void callPlatform(const char* method);
};

}  // namespace lumora

// The start hook: called once by the platform layer with its JNI environment
// (unused). Logs "kestrel_android_app_init" under the tag "main" and creates
// the GameApp.
extern "C" void lumora_app_init(void* jniEnv);
