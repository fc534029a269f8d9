// The splash: 5.1 s whatever the player does, its animations and its layout.
#include <gtest/gtest.h>

#include "support/Scenario.h"
#include "support/Steps.h"

using namespace scenario;

// Launches the program with no scene chosen, so the splash comes first, and judges it from outside
// through the trace and the node dumps. Each test plays one script in one run and requires exit
// code 0 before it reads anything else. Dump indexes in the checks follow the order of the dump
// commands in that test's script.
TEST(StartScreen, TapsOnlyLogAndBackIsIgnoredTheTitleMenuStillComesAt5_1)
{
    // The waits alone add up to 1 + 0.5 + 3.6 = 5.1 s, the moment the title menu is due; with
    // less, the run could end before its scene line is traced.
    auto r = runScript("wait 1\ntap 100 200\n" + backKey() + "wait 0.5\ncancel 300 400\nwait 3.6\n", {});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("log lumora: Vec2(scalefactorx*100,scalefactory*200)"));
    // A cancelled touch is handled as an ended one.
    EXPECT_TRUE(r.has("log lumora: Vec2(scalefactorx*300,scalefactory*400)"));
    EXPECT_FALSE(r.has("end"));
    EXPECT_EQ(r.linesOf("sfx").size(), 0u);  // the splash is silent
    // timeOf gives -1 when no line matches, so a title menu that never comes fails here too.
    EXPECT_NEAR(r.timeOf("scene MainScreen fade 0.5"), 5.1, 1.5 * kFrame);
    EXPECT_EQ(r.count("scene "), 2);  // the splash, then the title menu
    // The splash never switches input.
    EXPECT_EQ(r.timeOf("input "), r.timeOf("scene MainScreen fade 0.5"));
}

TEST(StartScreen, DotsPopOneByOneAndShrinkTogetherBeforeTheTitleMenu)
{
    // Dumps at 0.5, 1.5, 2.5, 3.5, 4.5 s.
    auto r = runScript("wait 0.5\ndump\nwait 1\ndump\nwait 1\ndump\nwait 1\ndump\nwait 1\ndump\n", {});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 5u);
    // Dots at full size in each dump: at 2.5 s the first two have scale 1 and the third 0, and by
    // 4.5 s all three are back to 0.
    const int shown[] = {0, 1, 2, 3, 0};
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(d);
        auto dots = r.findAll("Sprite", "Loading_dot_animation.png", d);
        ASSERT_EQ(dots.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(dots[static_cast<size_t>(i)]->sx, i < shown[d] ? 1.0 : 0.0, 1e-3);
    }
    // Read from the first dump, where the dots still have scale 0: a node's place is dumped
    // whatever its scale.
    const float dotX[] = {440, 451, 462};
    auto dots = r.findAll("Sprite", "Loading_dot_animation.png", 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dots[static_cast<size_t>(i)]->x, dotX[i], 1e-3);
}

TEST(StartScreen, LayoutAndTheTimerFigureTurning)
{
    auto r = runScript("frames 1\ndump\nwait 0.1\ndump\n", {});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    struct Row {
        const char* image;
        float x, y;
    };
    const Row rows[] = {{"StartScreen_BG.png", 384, 512},
                        {"Loading_loading.png", 368, 690},
                        {"StartScreen_Icon.png", 384, 512},
                        {"StartScreen_ProgressBack.png", 384, 273}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.image);
        const DumpNode* n = r.find("Sprite", row.image, 0);
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->x, row.x, 1e-3);
        EXPECT_NEAR(n->y, row.y, 1e-3);
    }
    const DumpNode* bar = r.find("ProgressBar", "StartScreen_ProgressFront.png", 0);
    ASSERT_NE(bar, nullptr);
    // With an anchor of 1 across, 507 is the bar's right edge, not its middle.
    EXPECT_NEAR(bar->x, 507, 1e-3);
    EXPECT_NEAR(bar->ax, 1, 1e-6);
    EXPECT_EQ(bar->z, 3);
    // The figure's picture changes every 0.1 s.
    EXPECT_NE(r.find("Sprite", "StartScreen_Timer1.png", 0), nullptr);
    EXPECT_NE(r.find("Sprite", "StartScreen_Timer2.png", 1), nullptr);
}
