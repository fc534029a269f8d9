// The reading and listening activities as the child reaches them: from their
// button on the selection screen, through the fade, to a first tap that works.
#include <gtest/gtest.h>

#include <string>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

TEST(ReadingActivities, EachSelectionButtonLeadsToAWorkingActivity)
{
    struct Case {
        int button;
        const char* activity;
        std::string firstTap;  // in the activity, once the fade is over
        const char* heard;
    };
    const Case kCases[] = {
        {1, "Level1", "", "sfx play Story_1.mp3"},
        {3, "Level5", tap(target::pillar(1)), "sfx play Level5_Pillar_1.mp3"},
        {4, "Level4", tap(target::firstLetter), "sfx play AlphaBatSounds_1.mp3"},
        {7, "Level7", tap(target::firstCard), "sfx play playful_navigation_09.mp3"},
        {8, "Level3", tap(target::prayerNext), "sfx play Duas_Sound_2.mp3"},
        {10, "Level10", tap(target::firstCard), "sfx play playful_navigation_09.mp3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.activity);
        std::string script = "wait 0.3\n";
        script += repeat(tap(target::selectionNext) + "wait 1.2\n", c.button - 1);
        script += tap(target::selectionButton) + "wait 1.5\n";  // the timer, the fade
        script += c.firstTap + "wait 0.6\ndump\n";
        auto r = runScript(script, {.scene = "LevelScreen"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const double entered = r.timeOf(std::string("scene ") + c.activity + " fade 0.5");
        ASSERT_GT(entered, 0);
        EXPECT_GT(r.timeOf(c.heard, entered), entered);
        EXPECT_NE(r.find("Layer", c.activity), nullptr);
        EXPECT_NE(r.find("Layer", "setting_penal"), nullptr);
    }
}
