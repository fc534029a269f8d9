// Launch, the stay in the background and the banner squeeze: the app shell as
// the trace and the dumps show it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

// Index of the first line whose text contains `s` at or after `from`; -1 when none.
int indexOf(const RunResult& r, std::string_view s, int from = 0)
{
    for (int i = from; i < static_cast<int>(r.lines.size()); ++i)
        if (r.lines[static_cast<size_t>(i)].text.find(s) != std::string::npos) return i;
    return -1;
}

// The screen layer: the scene's only child.
const DumpNode* screenOf(const RunResult& r, int dumpIndex = -1)
{
    const auto& dump = dumpIndex < 0 ? r.dumps.back() : r.dumps[static_cast<size_t>(dumpIndex)];
    for (const auto& n : dump)
        if (n.depth == 1) return &n;
    return nullptr;
}

}  // namespace

TEST(Launch, EmptyStoreLogsResetsTheRewardAndStartsOnTheSplash)
{
    auto r = runScript("frames 1\n", {.package = std::string()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // In this order: the start hook, the reward reset, the class path, the splash.
    const std::vector<std::string> steps = {"log main: kestrel_android_app_init", "settings set AllowApplovin false",
                                            "settings flush", "log lumora: kestrel package name /AppActivity",
                                            "scene StartScreen none"};
    int at = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step);
        at = indexOf(r, step, at);
        ASSERT_GE(at, 0);
    }
    // The splash's banner log comes before its tag is set.
    EXPECT_TRUE(r.has("log lumora: Name ->  Tag-> -1 Scale->1.000000"));
    EXPECT_NE(r.settingsAfter.find("\"AllowApplovin\": false"), std::string::npos) << r.settingsAfter;
    EXPECT_NE(r.settingsAfter.find("\"rectads\": false"), std::string::npos) << r.settingsAfter;
}

TEST(Launch, RewardLeftFromTheLastRunIsClearedAndWithoutAPackageEveryCallIsMissing)
{
    // Title menu (cacheInterstitial), selection screen (cacheInterstitial), two
    // activity choices (the second asks for an interstitial), a more-apps tap.
    std::string script =
        "wait 5.7\n"  // the title menu is in
        "wait 5.0\n"  // its buttons have landed
        "dump\n";
    auto first = runScript(script, {.settingsJson = R"({"AllowApplovin": true})", .package = std::string()});
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_NE(first.settingsAfter.find("\"AllowApplovin\": false"), std::string::npos) << first.settingsAfter;
    const DumpNode* play = first.find("Sprite", "MS_Btn_1.png");
    ASSERT_NE(play, nullptr);

    const std::string choose = tap(target::selectionButton) + "wait 1.5\n";  // faded in
    const std::string leave = backKey() + "wait 0.2\n" + tap(target::popupYes) + "wait 0.5\n";
    script += tapOn(*play) + "wait 1.5\n"  // to the selection screen
              + choose + leave             // first choice: Level1
              + choose + leave             // second choice
              + tap(target::selectionMoreApps) + "wait 1.0\n";
    auto r = runScript(script, {.settingsJson = R"({"AllowApplovin": true})", .package = std::string()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto calls = r.linesOf("call");
    const std::vector<std::string> expected = {
        "call /AppActivity cacheInterstitial missing",  // title menu
        "call /AppActivity cacheInterstitial missing",  // selection screen
        "call /AppActivity cacheInterstitial missing",  // back from the first activity
        "call /AppActivity showInterstitial missing",   // second choice
        "call /AppActivity cacheInterstitial missing",  // back from the second
        "call /AppActivity showMore missing",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(r.count("scene Level1 fade 0.5"), 2);
}

TEST(Launch, WithAPackageTheCallsFindTheStandInClass)
{
    auto r = runScript("wait 5.2\n", {});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("log lumora: kestrel package name org/lumora/app/AppActivity"));
    EXPECT_TRUE(r.has("call org/lumora/app/AppActivity cacheInterstitial found"));
}

TEST(Lifecycle, SplashWaitsItsRemainingTimeAfterAStayInTheBackground)
{
    auto r = runScript("wait 2\nbackground\nwait 10\nforeground\nwait 2.9\ndump\nwait 0.4\n", {});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Away: loop stopped, music paused, effects paused; back: the reverse.
    int bg = indexOf(r, "lifecycle background");
    ASSERT_GE(bg, 0);
    EXPECT_EQ(r.lines[static_cast<size_t>(bg + 1)].text, "music pause");
    EXPECT_EQ(r.lines[static_cast<size_t>(bg + 2)].text, "sfx pause-all");
    int fg = indexOf(r, "lifecycle foreground", bg);
    ASSERT_GE(fg, 0);
    EXPECT_EQ(r.lines[static_cast<size_t>(fg + 1)].text, "music resume");
    EXPECT_EQ(r.lines[static_cast<size_t>(fg + 2)].text, "sfx resume-all");
    // 2 s before, 3.1 s after the stay: the title menu at 15.1 s.
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_NE(r.find("Layer", "StartScreen", 0), nullptr);
    double t = r.timeOf("scene MainScreen fade 0.5");
    EXPECT_NEAR(t, 15.1, 1.5 * kFrame);
}

// The screen's squeeze for a banner, by what the platform side wrote.
struct BannerCase {
    const char* banner;
    float scale;
    float expectedScaleY;
    float anchorY;
};

TEST(Banner, ScaleRateSqueezesEveryScreenTowardsTheEdgeAwayFromTheBanner)
{
    const BannerCase cases[] = {
        {"bottom", 0.85f, 0.85f, 1},                             // pinned to the top edge
        {"top", 0.85f, 0.85f, 0},                                // pinned to the bottom edge
        {"bottom", 0.71f, 0.71f, 1}, {"bottom", 0.7f, 1.0f, 1},  // no room: no squeeze
        {"bottom", 1.2f, 1.0f, 1},   {"none", 0.85f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.banner) + " " + std::to_string(c.scale));
        auto r = runScript("wait 1.1\ndump\n", {.scene = "LevelScreen", .banner = c.banner, .bannerScale = c.scale});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const DumpNode* screen = screenOf(r);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->content, "LevelScreen");
        EXPECT_NEAR(screen->sy, c.expectedScaleY, 1e-3);
        EXPECT_NEAR(screen->sx, 1.0, 1e-6);
        EXPECT_NEAR(screen->ay, c.anchorY, 1e-6);
        // The repeat runs once a second with the screen's tag.
        EXPECT_TRUE(r.has("log lumora: Name ->  Tag-> 100 Scale->1.000000"));
    }
}

TEST(Banner, SwitchToTopIsPickedUpWithinASecond)
{
    auto r = runScript("wait 0.2\ndump\nsetting banner_pos_top bool true\nwait 1.0\ndump\n",
                       {.scene = "MainScreen", .banner = "bottom", .bannerScale = 0.85f});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_NEAR(screenOf(r, 0)->ay, 1, 1e-6);
    EXPECT_NEAR(screenOf(r, 1)->ay, 0, 1e-6);
    EXPECT_NEAR(screenOf(r, 1)->sy, 0.85, 1e-3);
}

TEST(Banner, TapOnTheVisibleCentreOfASqueezedButtonStillHits)
{
    // Squeezed towards the top edge: a point y of the screen shows at 1024 - (1024 - y) * 0.85.
    auto visible = [](lum::Vec2 p) { return lum::Vec2{p.x, 1024 - (1024 - p.y) * 0.85f}; };
    auto r = runScript("wait 0.3\n" + tap(visible({100, 600})) + tap(visible(target::selectionButton)) + "wait 1.0\n",
                       {.scene = "LevelScreen", .banner = "bottom", .bannerScale = 0.85f});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The layout log shows the point in the screen's own space.
    EXPECT_TRUE(r.has("log lumora: Pos_Levels[1]=(Vec2(POSX*100,POSY*600));"));
    EXPECT_TRUE(r.has("scene Level1 fade 0.5"));
}
