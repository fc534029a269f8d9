// The reading and listening activities as the child reaches them: from their
// button on the selection screen, through the fade, to a first tap that works.
#include <gtest/gtest.h>

#include <string>

#include "support/Scenario.h"

using namespace scenario;

TEST(ReadingActivities, EachSelectionButtonLeadsToAWorkingActivity)
{
    struct Case {
        int button;
        const char* activity;
        const char* firstTap;  // in the activity, once the fade is over
        const char* heard;
    };
    const Case kCases[] = {
        {1, "Level1", "", "sfx play Story_1.mp3"},
        {3, "Level5", "tap 384 543\n", "sfx play Level5_Pillar_1.mp3"},
        {4, "Level4", "tap 187 667\n", "sfx play AlphaBatSounds_1.mp3"},
        {7, "Level7", "tap 375 624\n", "sfx play playful_navigation_09.mp3"},
        {8, "Level3", "tap 682 617\n", "sfx play Duas_Sound_2.mp3"},
        {10, "Level10", "tap 375 624\n", "sfx play playful_navigation_09.mp3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.activity);
        std::string script = "wait 0.3\n";
        for (int i = 1; i < c.button; ++i) script += "tap 691 252\nwait 1.2\n";  // the strip's next arrow
        script += "tap 386 295\nwait 1.5\n";                                     // the page's button, timer, fade
        script += std::string(c.firstTap) + "wait 0.6\ndump\n";
        auto r = runScript(script, {.scene = "LevelScreen"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const double entered = r.timeOf(std::string("scene ") + c.activity + " fade 0.5");
        ASSERT_GT(entered, 0);
        EXPECT_GT(r.timeOf(c.heard, entered), entered);
        EXPECT_NE(r.find("Layer", c.activity), nullptr);
        EXPECT_NE(r.find("Layer", "setting_penal"), nullptr);
    }
}
