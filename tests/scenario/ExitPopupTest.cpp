// The exit popup, opened from an activity's back key and from its settings
// panel: one popup only, "rectads" while it shows, yes, no and more apps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

// Plays scripted taps and back key presses into a running scene, then judges the popup by what the
// run recorded: timed log lines, dumps of the node tree and the settings left at the end. Scripts
// are strings of steps joined in order, and each "dump" step adds a snapshot that the checks can
// pick by index. Most tests go through play(), which fixes the scene; those that need other scenes
// call runScript themselves. The waits between steps matter, because the shrink, the fade and the
// more-apps delay all take time.
constexpr const char* kActivity = "Level9";
const std::string kPanelBack = tap(target::panelBack);
const std::string kYes = tap(target::popupYes);
const std::string kNo = tap(target::popupNo);
const std::string kMoreApps = tap(target::popupMoreApps);

// The first half second lets the scene start before any step, so logged times count from before
// that wait.
RunResult play(const std::string& script) { return runScript("wait 0.5\n" + script, {.scene = kActivity}); }

// Callers leave dump at its default when the script takes a single dump, and give an index when it
// takes several.
int popups(const RunResult& r, int dump = -1)
{
    return static_cast<int>(r.findAll("Layer", "ExitPopoupView", dump).size());
}

}  // namespace

TEST(ExitPopup, BackKeyOrPanelOpensExactlyOne)
{
    struct Case {
        const char* how;
        std::string script;
        const char* parent;  // the popup's parent
    };
    // Each case asks for the popup twice. In the last one the panel asked first, so the popup must
    // stay under the panel although the back key came second.
    const Case cases[] = {
        {"back key twice", backKey() + "wait 0.3\n" + backKey() + "wait 0.3\ndump\n", kActivity},
        {"panel twice", kPanelBack + "wait 0.3\n" + kPanelBack + "wait 0.3\ndump\n", "setting_penal"},
        {"panel then back key", kPanelBack + "wait 0.3\n" + backKey() + "wait 0.3\ndump\n", "setting_penal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto r = play(c.script);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(popups(r), 1);
        // A second request must not write the setting again either.
        EXPECT_EQ(r.count("settings set rectads true"), 1);
        // The popup sits right under the layer that opened it.
        const auto& dump = r.dumps.back();
        const DumpNode* popup = r.find("Layer", "ExitPopoupView");
        const DumpNode* parent = nullptr;
        // The dump is a flat list with parents before their children, so the parent is the last
        // node before the popup that is one level shallower. With depths 0, 1, 2, 1 and then the
        // popup at 2, it is the fourth node. The loop stops by comparing addresses, so it must
        // walk the dump itself and not a copy.
        for (const auto& n : dump) {
            if (&n == popup) break;
            if (n.depth == popup->depth - 1) parent = &n;
        }
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->content, c.parent);
        EXPECT_EQ(popup->z, 100);
    }
}

TEST(ExitPopup, RectadsIsTrueWhileItShowsAndFalseAfterNo)
{
    auto r = play(backKey() + "wait 0.5\n" + kNo + "wait 0.5\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    double opened = r.timeOf("settings set rectads true");
    ASSERT_GT(opened, 0);
    // The search starts at the opening, so a false written earlier cannot satisfy it.
    EXPECT_GT(r.timeOf("settings set rectads false", opened), opened);
    EXPECT_NE(r.settingsAfter.find("\"rectads\": false"), std::string::npos);
    EXPECT_EQ(popups(r), 0);
}

TEST(ExitPopup, YesLeavesForTheSelectionScreenThroughAShortFade)
{
    auto r = play(backKey() + "wait 0.3\n" + kYes + "wait 0.3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    double yes = r.timeOf("scene LevelScreen fade 0.1");
    ASSERT_GT(yes, 0);
    EXPECT_GT(r.timeOf("settings set rectads false", r.timeOf("settings set rectads true")), 0);
    EXPECT_NE(r.find("Layer", "LevelScreen"), nullptr);
}

TEST(ExitPopup, NoShrinksItAwayAndTheBackKeyOpensItAgain)
{
    // Dumps: mid-shrink, after it, then after a new back key.
    auto r = play(backKey() + "wait 0.3\n" + kNo + "wait 0.1\ndump\nwait 0.3\ndump\n" + backKey() + "wait 0.2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    ASSERT_EQ(popups(r, 0), 1);
    // The container (the popup's only child layer) is half way to scale 0.
    const auto& mid = r.dumps[0];
    const DumpNode* popup = r.find("Layer", "ExitPopoupView", 0);
    // A first child directly follows its parent in the dump. The next two checks make sure that
    // this node exists and really is one level below the popup.
    const DumpNode* container = popup + 1;
    ASSERT_LT(container, mid.data() + mid.size());
    EXPECT_EQ(container->depth, popup->depth + 1);
    // The wide bounds show that the shrink is under way without tying the test to its exact curve.
    EXPECT_GT(container->sx, 0.1);
    EXPECT_LT(container->sx, 0.9);
    EXPECT_EQ(popups(r, 1), 0);
    EXPECT_EQ(popups(r, 2), 1);
}

TEST(ExitPopup, SecondNoDuringTheShrinkRemovesItOnceAndYesStillLeaves)
{
    // Three frames after the first no, the popup is still shrinking, so the second tap lands on a
    // popup that is already closing.
    auto twice =
        play(backKey() + "wait 0.3\n" + kNo + "frames 3\n" + kNo + "wait 0.5\ndump\n" + backKey() + "wait 0.2\ndump\n");
    ASSERT_EQ(twice.exitCode, 0) << twice.stderrText;
    EXPECT_EQ(popups(twice, 0), 0);
    EXPECT_EQ(popups(twice, 1), 1);  // isExitShow was cleared once, the back key opens it again

    auto yes = play(backKey() + "wait 0.3\n" + kNo + "frames 3\n" + kYes + "wait 0.3\ndump\n");
    ASSERT_EQ(yes.exitCode, 0) << yes.stderrText;
    EXPECT_TRUE(yes.has("scene LevelScreen fade 0.1"));
}

TEST(ExitPopup, MoreAppsAfterOneSecondUnlessTheBackKeyComesFirst)
{
    auto shown = play(backKey() + "wait 0.3\n" + kMoreApps + "wait 1.2\ndump\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.stderrText;
    // The tap itself is not logged, so its time is reckoned from the opening plus the script's
    // wait: opened at 0.52, tapped at 0.82, call due near 1.82. This local hides the tap() step
    // for the rest of the test.
    double tap = shown.timeOf("settings set rectads true") + 0.3;
    EXPECT_NEAR(shown.timeOf("call org/lumora/app/AppActivity showMore found"), tap + 1.0, 2.5 * kFrame);
    EXPECT_EQ(popups(shown), 1);  // more apps leaves it open
    EXPECT_NEAR(shown.find("Sprite", "exit_more.png")->sx, 0.8, 1e-3);
    EXPECT_NEAR(shown.find("Sprite", "exit_more.png")->sy, 0.8, 1e-3);

    // The back key comes 0.5 seconds after the tap, inside the one-second delay. The final wait
    // runs to 1.5 seconds after the tap, past the moment when the call would have come.
    auto dropped = play(backKey() + "wait 0.3\n" + kMoreApps + "wait 0.5\n" + backKey() + "wait 1.0\ndump\n");
    ASSERT_EQ(dropped.exitCode, 0) << dropped.stderrText;
    EXPECT_FALSE(dropped.has("showMore"));
    EXPECT_EQ(popups(dropped), 1);
}

TEST(ExitPopup, TapsUnderThePopupDoNotReachThePanel)
{
    // The panel's more-apps button under the open popup: nothing is called.
    auto r = play(backKey() + "wait 0.3\n" + tap(target::panelMoreApps) + "wait 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(r.has("showMore"));
}

TEST(ExitPopup, YesIsHeardByNothingOnTheScreenItLeaves)
{
    // On the card pagers a card lies under yes; on the others, whatever lies there.
    for (const char* activity : {"Level4", "Level7", "Level10", "Level9"}) {
        SCOPED_TRACE(activity);
        auto r = runScript("wait 0.2\n" + backKey() + "wait 0.3\n" + kYes + "wait 0.3\n", {.scene = activity});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const double left = r.timeOf("scene LevelScreen fade 0.1");
        ASSERT_GT(left, 0);
        // Only sounds started from the moment of leaving are gathered. Comparing the whole list
        // catches an extra sound from the old screen as well as a missing vocal from the new one.
        std::vector<std::string> played;
        for (const auto& l : r.lines)
            if (l.time >= left && l.kind == "sfx" && l.payload.starts_with("play")) played.push_back(l.payload);
        EXPECT_EQ(played, (std::vector<std::string>{"play levelScreenVocal.mp3"}));
    }
}

TEST(ExitPopup, TheColouringSliderBeneathItDoesNotMove)
{
    // The slider stands upright at x 708 with its thumb at the middle (y 583).
    const std::string slide = "drag 708 583 708 700 6\nwait 0.2\ndump\n";
    struct Case {
        const char* how;
        std::string before;
        bool moves;
    };
    // The first and last cases show that the same drag does move the thumb when no popup is up, so
    // a still thumb in the middle cases cannot come from a drag that missed.
    const Case cases[] = {
        {"no popup", "", true},
        {"popup from the back key", backKey() + "wait 0.3\n", false},
        {"popup from the panel", kPanelBack + "wait 0.3\n", false},
        {"popup closed with no", backKey() + "wait 0.3\n" + kNo + "wait 0.5\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto r = runScript("wait 0.2\n" + c.before + slide, {.scene = "Level8"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        // The thumb is the slider's dot; its x runs along the bar (450 = 50 %).
        const auto& dump = r.dumps.back();
        // Finds the first slider, then looks only through its descendants: the nodes after it that
        // are deeper, up to the first that is not.
        const DumpNode* thumb = nullptr;
        for (size_t i = 0; i < dump.size() && !thumb; ++i)
            if (dump[i].type == "Slider")
                for (size_t j = i + 1; j < dump.size() && dump[j].depth > dump[i].depth; ++j)
                    if (dump[j].content == "dot.png") thumb = &dump[j];
        ASSERT_NE(thumb, nullptr);
        // The slider stands upright, so the upward drag appears as a larger x along the bar. Under
        // a popup the thumb must not shift at all.
        if (c.moves) EXPECT_GT(thumb->x, 500);
        else EXPECT_FLOAT_EQ(thumb->x, 450);
    }
}
