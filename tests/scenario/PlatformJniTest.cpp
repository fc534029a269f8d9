// The same game over the JNI bridge: the platform side is the Java stand-in
// class in a VM that the runner starts (`--platform jni`).
#include <gtest/gtest.h>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

using scenario::runScript;
using scenario::tap;

TEST(PlatformJni, TheGamesCallsReachTheJavaClass)
{
    // The selection screen calls cacheInterstitial at creation; its more-apps
    // button calls showMore half a second after the tap.
    auto r = runScript("wait 0.2\n" + tap(target::selectionMoreApps) + "wait 0.6\n",
                       {.scene = "LevelScreen", .extraArgs = {"--platform", "jni"}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("call org/lumora/app/AppActivity cacheInterstitial found")) << r.trace;
    EXPECT_TRUE(r.has("call org/lumora/app/AppActivity showMore found")) << r.trace;
    EXPECT_FALSE(r.has("missing")) << r.trace;
}

TEST(PlatformJni, AnAbsentPackageIsAFailedLookup)
{
    auto r = runScript("wait 0.2\n", {.scene = "LevelScreen", .package = "", .extraArgs = {"--platform", "jni"}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("call /AppActivity cacheInterstitial missing")) << r.trace;
}

TEST(PlatformJni, TheJavaSideWritesTheBannerValuesAtStart)
{
    // The stand-in writes them through its natives before the launch, as a
    // phone's activity does: the first screen is already squeezed.
    auto r = runScript("frames 1\ndump\n", {.scene = "LevelScreen",
                                            .banner = "top",
                                            .bannerScale = 0.85f,
                                            .package = "org/lumora/app",
                                            .extraArgs = {"--platform", "jni"}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& screen = r.dumps[0].at(1);
    EXPECT_EQ(screen.content, "LevelScreen");
    EXPECT_FLOAT_EQ(screen.sy, 0.85f);
    EXPECT_EQ(screen.ay, 0);  // pinned to the bottom edge: the banner is at the top
    EXPECT_NE(r.settingsAfter.find("\"scaleRate\": 0.85"), std::string::npos) << r.settingsAfter;
    EXPECT_NE(r.settingsAfter.find("\"banner_pos_top\": true"), std::string::npos) << r.settingsAfter;
    EXPECT_NE(r.settingsAfter.find("\"PackageNameKestrel\": \"org/lumora/app\""), std::string::npos) << r.settingsAfter;
}

}  // namespace
