// The activity selection: pages and arrows, the choices and their ads, the way
// back, and the page it opens on when the player comes back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenTable.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

// The trailing wait must outlast the 1.1 s input pause that a slide causes; with a shorter one the
// next step in a script would be lost.
const std::string kNext = tap(target::selectionNext) + "wait 1.2\n";  // one slide, input back on
const std::string kCentre = tap(target::selectionButton);
const std::string kHome = tap(target::selectionHome);
// From an activity: the back key, then yes on the exit popup.
const std::string kLeaveActivity = "wait 0.8\n" + backKey() + "wait 0.2\n" + tap(target::popupYes) + "wait 0.5\n";

// Sprite name of the button on page k, counted from 1. The number is the place in the row, not the
// activity's level: button 3 opens Level5.
std::string button(int k) { return "LS_Levels_" + std::to_string(k) + ".png"; }

}  // namespace

TEST(LevelScreen, FirstStartOpensOnPage0WithTheArrowsByOpacity)
{
    auto r = runScript("frames 1\ndump\n", {.scene = "LevelScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Opacity 150 marks a dimmed arrow, 255 a usable one; nothing lies before the first page.
    EXPECT_EQ(r.find("Sprite", "LS_Prev.png")->op, 150);
    EXPECT_EQ(r.find("Sprite", "LS_Next.png")->op, 255);
    // Pages lie side by side, 772 apart, with the current one at x 386: button 1 at 386, button 2
    // at 1158, button 3 at 1930.
    for (int k = 1; k <= lumora::kActivityCount; ++k)
        EXPECT_NEAR(r.find("Sprite", button(k))->x, 386 + 772 * (k - 1), 1e-2) << k;
    // The title music stops as the screen is made; the voice-over follows.
    EXPECT_TRUE(r.has("sfx stop-all"));
    EXPECT_TRUE(r.has("call org/lumora/app/AppActivity cacheInterstitial found"));
}

TEST(LevelScreen, NextArrowSlidesOnePageAndPausesInput)
{
    // The tap comes at 0.3 s and pauses input until about 1.4 s. The back key at 0.8 s falls
    // inside that pause, and the dump at 1.5 s shows the finished slide.
    auto r = runScript("wait 0.3\n" + tap(target::selectionNext) + "wait 0.5\n" + backKey() + "wait 0.7\ndump\n",
                       {.scene = "LevelScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // From here on this local hides the tap() step helper, so the script has to be built before
    // it.
    double tap = r.timeOf("sfx play pop_13.mp3");
    EXPECT_NEAR(r.timeOf("input off"), tap, 1e-9);
    EXPECT_NEAR(r.timeOf("input on", tap), tap + 1.1, 1.5 * kFrame);
    // The back key during the slide is lost.
    EXPECT_FALSE(r.has("scene MainScreen"));
    // One slide moves the whole row left by 772: button 2 goes from 1158 to 386, button 1 from 386
    // to -386.
    EXPECT_NEAR(r.find("Sprite", button(2))->x, 386, 1e-2);
    EXPECT_NEAR(r.find("Sprite", button(1))->x, 386 - 772, 1e-2);
    EXPECT_EQ(r.find("Sprite", "LS_Prev.png")->op, 255);
    EXPECT_NEAR(r.find("Sprite", "LS_Next.png")->sx, 0.8, 1e-3);  // stays smaller after a press
}

TEST(LevelScreen, ChoosingAndComingBackOpensOnTheChosenPage)
{
    // One round trip: the button to choose, the scene it must open, and the opacity of both arrows
    // after coming back.
    struct Case {
        int button;
        std::string_view activity;
        int prevOpacity, nextOpacity;
    };
    // The last button dims the next arrow.
    const Case cases[] = {{3, "Level5", 255, 255},
                          {8, "Level3", 255, 255},
                          {lumora::kActivityCount, lumora::kActivities.back(), 255, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The screen opens on page 1, so button k takes k - 1 slides: two for button 3.
        std::string script =
            "wait 0.3\n" + repeat(kNext, c.button - 1) + kCentre + "wait 1.0\n" + kLeaveActivity + "dump\n";
        auto r = runScript(script, {.scene = "LevelScreen"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.has("scene " + std::string(c.activity) + " fade 0.5"));
        EXPECT_TRUE(r.has("scene LevelScreen fade 0.1"));
        EXPECT_NE(r.find("Layer", "LevelScreen"), nullptr);
        EXPECT_NEAR(r.find("Sprite", button(c.button))->x, 386, 0.05);
        EXPECT_EQ(r.find("Sprite", "LS_Prev.png")->op, c.prevOpacity);
        EXPECT_EQ(r.find("Sprite", "LS_Next.png")->op, c.nextOpacity);
        // One choice since launch: no interstitial yet.
        EXPECT_FALSE(r.has("showInterstitial"));
    }
}

TEST(LevelScreen, DimmedNextArrowOnTheLastPageDoesNotSlide)
{
    const int last = lumora::kActivityCount;
    // One tap more than there are slides: last - 1 taps reach the last page, and the final one
    // hits the dimmed arrow.
    auto r = runScript("wait 0.3\n" + repeat(kNext, last) + "dump\n", {.scene = "LevelScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // A tap on the dimmed arrow is silent too, so the sound count equals the number of slides.
    EXPECT_EQ(r.count("sfx play pop_13.mp3"), last - 1);
    EXPECT_NEAR(r.find("Sprite", button(last))->x, 386, 0.05);  // a sum of float slides
    EXPECT_EQ(r.find("Sprite", "LS_Next.png")->op, 150);
    EXPECT_EQ(r.find("Sprite", "LS_Prev.png")->op, 255);
}

TEST(LevelScreen, EveryChoiceAfterTheFirstRequestsAnInterstitialBeforeTheActivity)
{
    // Coming back reopens page 1, where the first choice was made, so a single slide brings button
    // 2 to the centre.
    std::string script = "wait 0.3\n" + kCentre + "wait 1.0\n" + kLeaveActivity + kNext + kCentre + "wait 1.0\n";
    auto r = runScript(script, {.scene = "LevelScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Two choices but exactly one request: the first choice must not ask for an ad.
    ASSERT_EQ(r.count("call org/lumora/app/AppActivity showInterstitial found"), 1);
    double ad = r.timeOf("showInterstitial");
    double first = r.timeOf("scene Level1 fade 0.5");
    EXPECT_LT(first, ad);
    // The second choice, button 2, starts 0.6 s after its tap whatever the ad does.
    double choice = r.timeOf("sfx play pop_13.mp3", ad);
    EXPECT_NEAR(choice, ad, 1e-9);
    EXPECT_NEAR(r.timeOf("scene Level2 fade 0.5"), ad + 0.6, 1.5 * kFrame);
}

TEST(LevelScreen, HomeAndBackKeyLeadToTheTitleMenu)
{
    // `after` is the delay in seconds from the action to the scene request: the home button waits
    // 0.5 s, the back key none.
    struct Case {
        std::string action;
        double after;
    };
    const Case cases[] = {{kHome, 0.5}, {backKey(), 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto r = runScript("wait 0.3\n" + c.action + "wait 1\n", {.scene = "LevelScreen"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.count("scene MainScreen fade 0.5"), 1);
        // Measured from the script's own clock: home at 0.3 s asks for the menu at about 0.8 s.
        EXPECT_NEAR(r.timeOf("scene MainScreen fade 0.5"), 0.3 + c.after, 2.5 * kFrame);
    }
}

TEST(LevelScreen, TheFirstWayOutDecidesAndLaterOnesAreIgnored)
{
    struct Case {
        std::string script;  // the first way out at 0.3 s, the second 0.2 s later
        const char* scene;   // the one screen asked for
        double after;        // its request, after the first way out
    };
    // The second action comes at about 0.5 s, before the first one's request at 0.8 or 0.9 s, so
    // both compete while the change is still pending.
    const Case cases[] = {
        {kHome + "wait 0.2\n" + kCentre, "scene MainScreen fade 0.5", 0.5},
        {kHome + "wait 0.2\n" + backKey(), "scene MainScreen fade 0.5", 0.5},
        {kHome + "wait 0.2\n" + kHome, "scene MainScreen fade 0.5", 0.5},
        {kCentre + "wait 0.2\n" + kHome, "scene Level1 fade 0.5", 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = runScript("wait 0.3\n" + c.script + "wait 1.5\n", {.scene = "LevelScreen"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        std::vector<std::string> asked;
        // Scene lines at time 0 belong to the start of the run, not to a tap.
        for (const auto& l : r.lines)
            if (l.kind == "scene" && l.time > 0) asked.push_back(l.text);
        // Comparing the whole list catches a second request as well as a wrong one.
        EXPECT_EQ(asked, (std::vector<std::string>{c.scene}));
        EXPECT_NEAR(r.timeOf(c.scene), 0.3 + c.after, 2.5 * kFrame);
        // Adding both press sounds lets one check serve every case, whichever button was first.
        EXPECT_EQ(r.count("sfx play blub.mp3") + r.count("sfx play pop_13.mp3"), 1) << "the later one is not pressed";
    }
}

TEST(LevelScreen, MoreAppsCallsThePlatformHalfASecondLater)
{
    auto r = runScript("wait 0.3\n" + tap(target::selectionMoreApps) + "wait 1\ndump\n", {.scene = "LevelScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    double tap = r.timeOf("sfx play blub.mp3");
    ASSERT_GT(tap, 0);
    EXPECT_NEAR(r.timeOf("call org/lumora/app/AppActivity showMore found"), tap + 0.5, 1.5 * kFrame);
    // The dump is taken about 0.5 s after the platform call: the selection is still the screen
    // shown.
    EXPECT_NE(r.find("Layer", "LevelScreen", -1), nullptr);
}
