// The application object: launch sequence, lifecycle, the platform bridge and
// the banner adaptation; and the start hook that creates it.
#include "GameApp.h"

#include "PlatformContract.h"
#include "menus/StartScreen.h"

namespace lumora {

namespace {
GameState& runState()
{
    static GameState state;
    return state;
}
}  // namespace

GameApp::GameApp() { runState() = GameState{}; }
GameApp::~GameApp() = default;

GameState& GameApp::state() { return runState(); }

GameApp* GameApp::current() { return dynamic_cast<GameApp*>(lum::Application::get()); }

void GameApp::forgetTheLastRun()
{
    if (current()) runState() = GameState{};
}

void GameApp::initGLContextAttrs()
{
    setGLContextAttrs({.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8});
}

bool GameApp::didFinishLaunching()
{
    auto& director = lum::Director::get();
    if (!director.view()) director.setView(lum::RenderView::create("Lumora"));

    // A reward left over from the last run is not paid out again.
    auto& store = lum::Settings::get();
    store.setBool(platform::kRewardKey, false);
    store.flush();

    director.setDisplayStats(false);
    director.setStatsFont("GOTHICB.TTF");
    director.setAnimationInterval(1.0f / 60);
    director.view()->setDesignResolutionSize(lum::kDesignSize.width, lum::kDesignSize.height,
                                             lum::RenderView::Policy::ExactFit);

    runState().AndroidJniPackage = platform::activityClass(store.getString(platform::kPackageKey));
    lum::logPrint(lum::kGameLogTag, "kestrel package name %s", runState().AndroidJniPackage.c_str());

    director.runWithScene(&StartScreen::createScene);
    return true;
}

// Away from the screen nothing runs: timers keep what they have left.
void GameApp::didEnterBackground()
{
    lum::Director::get().stopAnimation();
    lum::Audio::get().pauseBackgroundMusic();
    lum::Audio::get().pauseAllEffects();
}

void GameApp::willEnterForeground()
{
    lum::Director::get().startAnimation();
    lum::Audio::get().resumeBackgroundMusic();
    lum::Audio::get().resumeAllEffects();
}

void GameApp::callPlatform(const char* method)
{
    // Before the launch the class path is empty, as it is without an app.
    lum::callStaticMethod(current() ? runState().AndroidJniPackage : std::string(), method);
}

void GameApp::ShowMore() { callPlatform(platform::kShowMore); }

void GameApp::ShowInterstitial() { callPlatform(platform::kShowInterstitial); }

void GameApp::ShowRewardVideo() { callPlatform(platform::kShowRewardedVideo); }

void GameApp::GetBannerHeight(lum::Node* layer)
{
    if (!layer) return;
    auto& store = lum::Settings::get();
    const float viewScaleY = platform::bannerScale(store.getFloat(platform::kBannerScaleKey));
    if (current()) runState().viewScaleY = viewScaleY;
    // The layer keeps its position; the anchor is only the pivot of the squeeze,
    // so the edge away from the banner stays where it is.
    layer->setAnchorPoint(store.getBool(platform::kBannerTopKey) ? lum::Vec2{0.5f, 0} : lum::Vec2{0.5f, 1});
    layer->setScaleY(viewScaleY);
    lum::logPrint(lum::kGameLogTag, "Name -> %s Tag-> %i Scale->%f", layer->name().c_str(), layer->tag(),
                  static_cast<double>(layer->scale()));
}

}  // namespace lumora

extern "C" void lumora_app_init(void* jniEnv)
{
    lum::Application::setNativeEnvironment(jniEnv);  // the platform calls go through its VM
    lum::logPrint("main", "kestrel_android_app_init");
    // One app per process; it lives until the process ends.
    if (!lum::Application::get()) new lumora::GameApp();
}
