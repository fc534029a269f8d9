// The app started again in the same process starts from the state a new
// process would have: what the last run chose, counted and showed is gone.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "desktop/Relaunch.h"

TEST(Relaunch, TheSharedStateStartsAfresh)
{
    lumora::GameApp app;
    lumora::GameState& s = app.state();
    s.isExitShow = true;
    s.whichIslamicLevel = 9;
    s.adCounterTest = 4;
    s.whichLevel = 2;
    s.Level2WhichNo = 2;
    s.HintCount = 3;
    s.totalHint = 0;
    s.LyrX = 120;
    s.viewScaleY = 0.85f;
    s.AndroidJniPackage = "org/lumora/app/AppActivity";

    lumora::desktop::forgetTheLastLaunch(false);

    // The starting values, as a first launch finds them.
    EXPECT_FALSE(s.isExitShow);
    EXPECT_EQ(s.whichIslamicLevel, 1);  // the selection screen opens on its first page
    EXPECT_EQ(s.adCounterTest, 0);      // the next choice is the first: no interstitial
    EXPECT_EQ(s.whichLevel, 0);
    EXPECT_EQ(s.Level2WhichNo, 1);
    EXPECT_EQ(s.HintCount, 0);
    EXPECT_EQ(s.totalHint, 3);
    EXPECT_EQ(s.LyrX, 0);
    EXPECT_EQ(s.viewScaleY, 0);
    EXPECT_EQ(s.AndroidJniPackage, "");  // set again by the launch
}
