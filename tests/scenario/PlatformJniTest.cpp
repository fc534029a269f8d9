// The same game over the JNI bridge: the platform side is the Java stand-in
// class in a VM that the runner starts (`--platform jni`).
#include <gtest/gtest.h>

#include "support/Scenario.h"

namespace {

using scenario::runScript;

TEST(PlatformJni, TheGamesCallsReachTheJavaClass)
{
    // The selection screen calls cacheInterstitial at creation; its more-apps
    // button calls showMore half a second after the tap.
    auto r = runScript("wait 0.2\ntap 700 866\nwait 0.6\n",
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

}  // namespace
