// The title menu: the entrance, the frogs, the buttons and the back key.
#include <gtest/gtest.h>

#include <string>

#include "support/Scenario.h"
#include "support/Steps.h"

using namespace scenario;

TEST(MainScreen, ButtonsLandAt4_6And4_9AndTheTitleDropsIn)
{
    auto r = runScript("wait 4.5\ndump\nwait 0.2\ndump\nwait 0.3\ndump\n", {.scene = "MainScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    // At 4.5 s button 1 is still bouncing; at 4.7 s it rests on its place.
    const DumpNode* play = r.find("Sprite", "MS_Btn_1.png", 1);
    ASSERT_NE(play, nullptr);
    EXPECT_NEAR(play->x, 417, 1e-2);
    EXPECT_NEAR(play->y, 57, 1e-2);
    EXPECT_NEAR(play->sy, 1.0, 1e-3);
    EXPECT_NEAR(play->ay, 0, 1e-6);
    const DumpNode* more = r.find("Sprite", "MS_Btn_2.png", 1);
    EXPECT_GT(more->y, 16.5);  // button 2 lands 0.3 s later
    more = r.find("Sprite", "MS_Btn_2.png", 2);
    EXPECT_NEAR(more->x, 224, 1e-2);
    EXPECT_NEAR(more->y, 16, 1e-2);
    EXPECT_NEAR(more->sy, 1.0, 1e-3);
    const DumpNode* character = r.find("Sprite", "MS_Char.png", 2);
    EXPECT_NEAR(character->x, 599, 1e-2);
    const DumpNode* title = r.find("Sprite", "MS_TitleIos.png", 2);
    EXPECT_NEAR(title->y, 811, 1e-2);
    // The title music is a sound effect at 0.5 s; the interstitial is preloaded at once.
    EXPECT_NEAR(r.timeOf("sfx play Brindlewick.mp3"), 0.5, 1.5 * kFrame);
    EXPECT_NEAR(r.timeOf("call org/lumora/app/AppActivity cacheInterstitial found"), 0.0, 1e-9);
}

TEST(MainScreen, Frog1HopsAt12AndFrog3At13AndFrog2NeverMoves)
{
    auto r = runScript("wait 11.9\ndump\nwait 0.2\ndump\nwait 1.1\ndump\nwait 6.8\ndump\n", {.scene = "MainScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 4u);
    auto frog = [&](int i, int d) { return r.find("Sprite", "MS_Frog_" + std::to_string(i) + ".png", d); };
    // 11.9 s: all three wait at the origin.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(frog(i, 0)->x, 0) << i;
    // 12.1 s: frog 1 sits at its start for half a second; frog 3 still waits.
    EXPECT_NEAR(frog(1, 1)->x, 356, 1e-2);
    EXPECT_NEAR(frog(1, 1)->y, 162, 1e-2);
    EXPECT_EQ(frog(3, 1)->x, 0);
    // 13.2 s: frog 3 is on its way from (169, 88) towards (239, 60).
    EXPECT_GT(frog(3, 2)->x, 169);
    EXPECT_LT(frog(3, 2)->y, 88);
    // 20 s: both back where their hops end; frog 2 never moved.
    EXPECT_NEAR(frog(1, 3)->x, 356, 1e-2);
    EXPECT_NEAR(frog(3, 3)->x, 189, 1e-2);
    EXPECT_NEAR(frog(3, 3)->y, 88, 1e-2);
    EXPECT_EQ(frog(2, 3)->x, 0);
    EXPECT_EQ(frog(2, 3)->y, 0);
}

TEST(MainScreen, PlayLeadsToTheSelectionAndMoreAppsCallsThePlatform)
{
    auto probe = runScript("wait 5\ndump\n", {.scene = "MainScreen"});
    ASSERT_EQ(probe.exitCode, 0) << probe.stderrText;
    const DumpNode* play = probe.find("Sprite", "MS_Btn_1.png");
    const DumpNode* more = probe.find("Sprite", "MS_Btn_2.png");
    ASSERT_TRUE(play && more);

    // The grown-ups' corner that answers showMore is left with the back key.
    auto r = runScript("wait 5\n" + tapOn(*more) + "wait 1\n" + backKey() + "frames 1\n" + tapOn(*play) + "wait 1.5\n",
                       {.scene = "MainScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    double moreAt = r.timeOf("sfx play glossy_interface_01.mp3");
    ASSERT_GT(moreAt, 0);
    EXPECT_TRUE(r.has("sfx volume 0.4"));
    EXPECT_NEAR(r.timeOf("call org/lumora/app/AppActivity showMore found"), moreAt + 0.7, 1.5 * kFrame);
    double playAt = r.timeOf("sfx play playful_navigation_09.mp3");
    ASSERT_GT(playAt, moreAt);
    EXPECT_NEAR(r.timeOf("scene LevelScreen fade 0.5"), playAt + 0.7, 1.5 * kFrame);
    EXPECT_EQ(r.count("scene LevelScreen"), 1);
}

TEST(MainScreen, PlayButtonHitsWhereItIsDrawnDuringTheRide)
{
    // On the screen (a finger cannot touch off it) and still riding in.
    auto probe = runScript("wait 2.5\ndump\n", {.scene = "MainScreen"});
    const DumpNode* play = probe.find("Sprite", "MS_Btn_1.png");
    ASSERT_NE(play, nullptr);
    ASSERT_LT(play->x, 340);
    ASSERT_GT(play->bx, 0);
    auto r = runScript("wait 2.5\n" + tapOn(*play) + "wait 1.5\n", {.scene = "MainScreen"});
    EXPECT_TRUE(r.has("scene LevelScreen fade 0.5"));
}

TEST(MainScreen, BackKeyClosesTheAppEvenDuringTheEntrance)
{
    auto r = runScript("wait 0.2\n" + backKey() + "wait 30\n", {.scene = "MainScreen"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(r.has("end"));
    double endAt = r.timeOf("end");
    EXPECT_LT(endAt, 0.3);
    EXPECT_NEAR(r.timeOf("sfx stop-all"), endAt, 1e-9);
    // The pending title music never starts.
    EXPECT_FALSE(r.has("sfx play Brindlewick.mp3"));
}
