// Pillars: the column drag with its limits, pillar taps, and silence on leaving.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

// The column is the screen's one plain layer (the panel and popup have names).
const DumpNode* column(const RunResult& r, int dump = -1) { return r.find("Layer", "", dump); }

std::string logOf(int x, int y)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "log lumora: Img_Pillers[1]->setPosition(Vec2(POSX*%2d,POSY*%2d));", x, y);
    return buf;
}

}  // namespace

TEST(Level5, StartsWithThreePillarsInViewAndNothingHeard)
{
    auto r = runScript("wait 1\ndump\n", {.scene = "Level5"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto* col = column(r);
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->x, 0);
    EXPECT_EQ(col->y, 0);
    const float kY[] = {543, 343, 143, -57, -257};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        auto* p = r.find("Sprite", "Level5_Pillar_" + std::to_string(n) + ".png");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->depth, col->depth + 1);  // moved with the column
        EXPECT_NEAR(p->x, 384, 1e-3);
        EXPECT_NEAR(p->y, kY[n - 1], 1e-3);
    }
    EXPECT_EQ(r.count("sfx play"), 0);
}

TEST(Level5, DragStepsMoveTheColumnOnlyVerticallyAndOnlyWithinTheirLimits)
{
    // The drag value is the finger's y less its start offset from the column:
    //   down 384 100                                 column 0
    //   move 384 200   value 100   accepted          column 100
    //   move 500 300   value 300   accepted          column 200, x back to 0
    //   move 384 400   value 500   above 410: stays  column 200
    //   move 384 350   value 450   above 410: stays  column 200
    //   down 384 650                                 start offset 450
    //   move 384 720   value 270   finger above 700: stays
    //   down 384 300                                 start offset 100
    //   move 384 100   value 0     accepted          column 0 (by -200)
    //   move 384  90   value -210  below 0: stays    column 0
    const std::string script =
        "wait 0.5\n"
        "down 384 100\nframes 1\nmove 384 200\nframes 1\nmove 500 300\nframes 1\ndump\n"
        "move 384 400\nframes 1\nmove 384 350\nframes 1\nup 384 350\nframes 1\ndump\n"
        "down 384 650\nframes 1\nmove 384 720\nframes 1\nup 384 720\nframes 1\ndump\n"
        "down 384 300\nframes 1\nmove 384 100\nframes 1\nmove 384 90\nframes 1\ndump\n";
    auto r = runScript(script, {.scene = "Level5"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 4u);
    const float kColumnY[] = {200, 200, 200, 0};
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        auto* col = column(r, d);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->x, 0);
        EXPECT_NEAR(col->y, kColumnY[d], 1e-3);
    }
    // Every drag step logs where the column stands after it.
    std::vector<std::string> logs;
    for (const auto& l : r.linesOf("log"))
        if (l.find("Img_Pillers") != std::string::npos) logs.push_back(l);
    const std::vector<std::string> expected = {
        logOf(0, 100), logOf(0, 200), logOf(0, 200), logOf(0, 200), logOf(0, 200), logOf(0, 0), logOf(0, 0),
    };
    EXPECT_EQ(logs, expected);
}

TEST(Level5, TappingAPillarStopsTheOneSpeakingAndPlaysItsOwn)
{
    auto r =
        runScript("wait 0.5\n" + tap(target::pillar(1)) + "wait 0.2\n" + tap(target::pillar(2)) + "wait 0.5\ndump\n",
                  {.scene = "Level5"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::string> sfx = r.linesOf("sfx");
    const std::vector<std::string> expected = {"sfx stop-all", "sfx play Level5_Pillar_1.mp3", "sfx stop-all",
                                               "sfx play Level5_Pillar_2.mp3"};
    EXPECT_EQ(sfx, expected);
    for (const char* image : {"Level5_Pillar_1.png", "Level5_Pillar_2.png"}) {
        auto* p = r.find("Sprite", image);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->sx, 1.0f, 1e-3);
    }
}

TEST(Level5, WithThePopupOpenTouchesDoNothingAndConfirmingSilencesThePillar)
{
    // The panel's back button opens the popup without stopping the narration.
    const std::string script = "wait 0.5\n" + tap(target::pillar(2)) + "wait 0.3\n" + tap(target::panelBack) +
                               "wait 0.5\n" + tap(target::pillar(1)) + "drag 384 100 384 300 5\nwait 0.3\ndump\n" +
                               tap(target::popupYes) + "wait 0.5\n";
    auto r = runScript(script, {.scene = "Level5"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView", 0).size(), 1u);
    EXPECT_EQ(r.count("sfx play Level5_Pillar_"), 1);
    EXPECT_NEAR(column(r, 0)->y, 0, 1e-3);
    EXPECT_EQ(r.count("Img_Pillers"), 0);

    // In trace order: the narration, the popup's dump, then on "yes" the
    // silence and the way out.
    auto at = [&](std::string_view text, size_t from) {
        for (size_t i = from; i < r.lines.size(); ++i)
            if (r.lines[i].text.find(text) != std::string::npos) return i;
        return r.lines.size();
    };
    const size_t played = at("sfx play Level5_Pillar_2.mp3", 0);
    const size_t silenced = at("sfx stop-all", played);
    ASSERT_LT(played, r.lines.size());
    EXPECT_GT(silenced, at("dump", played));
    EXPECT_LT(silenced, at("scene LevelScreen fade 0.1", played));
    EXPECT_LT(at("scene LevelScreen fade 0.1", played), r.lines.size());
}
