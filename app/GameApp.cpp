// The application object: launch sequence, lifecycle, the platform bridge and
// the banner adaptation; and the start hook that creates it.
#include "GameApp.h"

#include "GameState.h"
#include "menus/StartScreen.h"

namespace lumora {

namespace {
// The platform side pins its banner to one edge and frees this share of the
// height for it; values outside (0.7, 1.0] mean "no banner room".
constexpr double kMinBannerScale = 0.7;
constexpr double kMaxBannerScale = 1.0;
}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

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
    store.setBool("AllowApplovin", false);
    store.flush();

    director.setDisplayStats(false);
    director.setStatsFont("GOTHICB.TTF");
    director.setAnimationInterval(1.0f / 60);
    director.view()->setDesignResolutionSize(lum::kDesignSize.width, lum::kDesignSize.height,
                                             lum::RenderView::Policy::ExactFit);

    AndroidJniPackage = lum::formatString("%s/AppActivity", store.getString("PackageNameKestrel").c_str());
    lum::logPrint(lum::kGameLogTag, "kestrel package name %s", AndroidJniPackage.c_str());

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

void GameApp::callPlatform(const char* method) { lum::callStaticMethod(AndroidJniPackage, method); }

void GameApp::ShowMore() { callPlatform("showMore"); }

void GameApp::ShowInterstitial() { callPlatform("showInterstitial"); }

void GameApp::ShowRewardVideo() { callPlatform("ShowRewardedVideo"); }

void GameApp::GetBannerHeight(lum::Node* layer)
{
    if (!layer) return;
    auto& store = lum::Settings::get();
    viewScaleY = store.getFloat("scaleRate");
    // Compared as doubles: a stored 0.7f (0.69999998) still counts as "no room".
    if (viewScaleY > kMaxBannerScale || viewScaleY <= kMinBannerScale) viewScaleY = 1.0f;
    // The layer keeps its position; the anchor is only the pivot of the squeeze,
    // so the edge away from the banner stays where it is.
    layer->setAnchorPoint(store.getBool("banner_pos_top") ? lum::Vec2{0.5f, 0} : lum::Vec2{0.5f, 1});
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
