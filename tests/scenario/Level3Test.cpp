// Prayers viewer: the layout with its fixed 100-point drop, the turn lock,
// the narrations and the button states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

// Script text, not an action: the string is appended to a script, and the tap happens when
// runScript() plays it.
const std::string kNext = tap(target::prayerNext);
const std::string kPrev = tap(target::prayerPrev);

// Keeps trace order, so a test can compare the result as a sequence. The payload lacks the line's
// kind: an entry reads "play pop_08.mp3", whereas the r.count() calls below search for "sfx play
// pop_08.mp3".
std::vector<std::string> sounds(const RunResult& r, double from = 0)
{
    std::vector<std::string> out;
    for (const auto& l : r.lines)
        if (l.kind == "sfx" && l.time >= from) out.push_back(l.payload);
    return out;
}

// The first match wins, and -1 means that no node has this content. Callers compare two positions
// as drawing order: a later node lies on top of an earlier one.
int indexOf(const std::vector<DumpNode>& dump, const std::string& content)
{
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].content == content) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(Level3, LaysOutPrayerOneAtHomeAndTheOthersBeyondTheRightEdge)
{
    auto r = runScript("wait 0.5\ndump\n", {.scene = "Level3"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    struct At {
        const char* image;
        float x, y, sx, sy;
    };
    // Waiting prayers stand beyond the 768-point width: titles and texts at 768 + 600 = 1368,
    // pictures at 768 + 100 = 868 and at half scale. The texts start at scale 0.9, those of prayer
    // 1 included; the backward test below finds them at 1.0 after a return.
    const At kAt[] = {
        {"PA_Age3_title_1.png", 379, 865, 1, 1},
        {"PA_Img_Age3_1.png", 379, 623, 1, 1},
        {"PA_Age3_Urdu_1.png", 379, 391, 0.9f, 0.9f},
        {"PA_Age3_eng_1.png", 379, 270, 0.9f, 0.9f},
        {"PA_Age3_trans_1.png", 379, 65, 0.9f, 0.9f},
        {"PA_Age3_title_2.png", 1368, 865, 1, 1},
        {"PA_Img_Age3_2.png", 868, 623, 0.5f, 0.5f},
        {"PA_Age3_Urdu_10.png", 1368, 391, 0.9f, 0.9f},
        {"PA_Age3_trans_2.png", 1368, 61, 0.9f, 0.9f},
        {"PA_panel_1.png", 384, 391, 1, 1},
        {"PA_panel_2.png", 384, 275, 1, 1},
        {"PA_panel_3.png", 383, 71, 1, 1},
        {"Level3_Bg.png", 384, 512, 1, 1},
        {"Level3_Bg1.png", 384, 512, 1, 1},
    };
    for (const auto& a : kAt) {
        SCOPED_TRACE(a.image);
        auto* n = r.find("Sprite", a.image);
        // The node is dereferenced right below, so a missing sprite has to end the test here. The
        // scoped trace tells which image it was.
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->x, a.x, 1e-3);
        EXPECT_NEAR(n->y, a.y, 1e-3);
        EXPECT_NEAR(n->sx, a.sx, 1e-3);
        EXPECT_NEAR(n->sy, a.sy, 1e-3);
    }
    // The ten captions share one image, so their dump order tells them apart: index 0 belongs to
    // prayer 1, index 1 to prayer 2.
    auto captions = r.findAll("Sprite", "English_Translate.png");
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_NEAR(captions[0]->x, 388, 1e-3);
    EXPECT_NEAR(captions[0]->y, 173, 1e-3);
    EXPECT_NEAR(captions[1]->x, 1368, 1e-3);

    // Both buttons use the same picture. Index 0 is next, turned by 180 degrees and fully opaque;
    // index 1 is previous, dimmed to 100 because nothing comes before prayer 1.
    auto arrows = r.findAll("Sprite", "NextBtn.png");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_NEAR(arrows[0]->x, 682, 1e-3);
    EXPECT_NEAR(arrows[0]->y, 617, 1e-3);
    EXPECT_NEAR(arrows[0]->rot, 180, 1e-3);
    EXPECT_EQ(arrows[0]->op, 255);
    EXPECT_NEAR(arrows[1]->rot, 0, 1e-3);
    EXPECT_EQ(arrows[1]->op, 100);

    // The overlay frames the illustrations but lies under every text and panel.
    const auto& d = r.dumps.back();
    const int overlay = indexOf(d, "Level3_Bg1.png");
    EXPECT_GT(overlay, indexOf(d, "PA_Img_Age3_10.png"));
    EXPECT_LT(overlay, indexOf(d, "PA_panel_1.png"));
    EXPECT_LT(overlay, indexOf(d, "PA_Age3_title_1.png"));

    EXPECT_TRUE(sounds(r).empty());  // entering plays nothing
    // Only the settings panel writes "rectads" on this screen (the splash the
    // run starts with writes its own before).
    int writes = 0;
    bool creating = false;
    // Counts between the two scene lines. What Level3 writes while it is being built comes before
    // its own scene line, so stopping there still catches it.
    for (const auto& l : r.lines) {
        if (l.text == "scene StartScreen none") creating = true;
        if (l.text == "scene Level3 none") break;
        if (creating && l.text == "settings set rectads false") ++writes;
    }
    EXPECT_EQ(writes, 1);
}

TEST(Level3, NineTapsReachPrayerTenAndEachTurnLocksInputFor1_1Seconds)
{
    // Dumps: 0 after the tap on the dimmed previous button, 1 at prayer 10, 2 after the tap on the
    // dimmed next button, 3 after one turn back.
    std::string script = "wait 0.5\n";
    script += kPrev;  // dimmed: no sound, no lock
    script += "wait 0.3\ndump\n";
    script += kNext;
    script += "wait 0.3\n";
    script += kNext;      // within 1.1 s: ignored
    script += backKey();  // so is the back key
    // 0.3 + 0.9 = 1.2 s after the first tap, just past the 1.1 s lock. That turn and the eight
    // below make nine, from prayer 1 to prayer 10.
    script += "wait 0.9\n";
    for (int i = 0; i < 8; ++i) script += kNext + "wait 1.2\n";
    script += "dump\n";
    script += kNext;  // dimmed now
    script += "wait 1.2\ndump\n";
    script += kPrev;
    script += "wait 1.2\ndump\n";
    auto r = runScript(script, {.scene = "Level3"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 4u);

    std::vector<std::string> narrations;
    // With start position 0, rfind can match only at the beginning, which makes this a prefix test
    // that drops pops and stops.
    for (const auto& s : sounds(r))
        if (s.rfind("play Duas_Sound_", 0) == 0) narrations.push_back(s);
    std::vector<std::string> expected;
    for (int n = 2; n <= 10; ++n) expected.push_back("play Duas_Sound_" + std::to_string(n) + ".mp3");
    expected.push_back("play Duas_Sound_9.mp3");
    EXPECT_EQ(narrations, expected);
    // Nine turns forward and one back. The two dimmed taps and the tap during the lock must add to
    // neither count.
    EXPECT_EQ(r.count("sfx play pop_08.mp3"), 10);
    EXPECT_EQ(r.count("input off"), 10);
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView", 1).size(), 0u);

    auto arrows = [&](int dump) { return r.findAll("Sprite", "NextBtn.png", dump); };
    ASSERT_EQ(arrows(0).size(), 2u);
    EXPECT_EQ(arrows(0)[1]->op, 100);

    // Prayer 10 on screen, next dimmed.
    EXPECT_EQ(arrows(1)[0]->op, 100);
    EXPECT_EQ(arrows(1)[1]->op, 255);
    auto* title10 = r.find("Sprite", "PA_Age3_title_10.png", 1);
    ASSERT_NE(title10, nullptr);
    EXPECT_NEAR(title10->x, 379, 1e-3);
    // Prayers already passed stand off the left edge by the same distances as they wait on the
    // right: 600 points for the title, 100 for the picture.
    EXPECT_NEAR(r.find("Sprite", "PA_Age3_title_9.png", 1)->x, -600, 1e-3);
    EXPECT_NEAR(r.find("Sprite", "PA_Img_Age3_9.png", 1)->x, -100, 1e-3);

    // The tap on the dimmed next changed nothing; the turn back woke it up.
    EXPECT_NEAR(r.find("Sprite", "PA_Age3_title_10.png", 2)->x, 379, 1e-3);
    EXPECT_EQ(arrows(3)[0]->op, 255);
    EXPECT_NEAR(r.find("Sprite", "PA_Age3_title_10.png", 3)->x, 768 + 600, 1e-3);
    EXPECT_NEAR(r.find("Sprite", "PA_Img_Age3_10.png", 3)->x, 768 + 100, 1e-3);
    EXPECT_NEAR(r.find("Sprite", "PA_Age3_title_9.png", 3)->x, 379, 1e-3);
}

TEST(Level3, ABackwardTurnIsHeardAsTheNarrationAlone)
{
    std::string script = "wait 0.5\n";
    script += kNext + "wait 1.2\n" + kNext + "wait 1.2\n";
    script += "dump\n";
    script += kPrev + "wait 1.2\n" + kPrev + "wait 1.2\ndump\n";
    auto r = runScript(script, {.scene = "Level3"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // A forward turn logs three entries, a backward turn four: its second stop-all comes right
    // after the pop and cuts it off before the narration. The order is therefore part of the
    // check.
    const std::vector<std::string> expected = {
        "stop-all",
        "play pop_08.mp3",
        "play Duas_Sound_2.mp3",
        "stop-all",
        "play pop_08.mp3",
        "play Duas_Sound_3.mp3",
        "stop-all",
        "play pop_08.mp3",
        "stop-all",
        "play Duas_Sound_2.mp3",
        "stop-all",
        "play pop_08.mp3",
        "stop-all",
        "play Duas_Sound_1.mp3",
    };
    EXPECT_EQ(sounds(r), expected);

    // Back at prayer 1: the previous button dims again, and the texts that
    // came back show at full scale.
    auto arrows = r.findAll("Sprite", "NextBtn.png");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[1]->op, 100);
    EXPECT_EQ(arrows[0]->op, 255);
    for (const char* image : {"PA_Age3_Urdu_1.png", "PA_Age3_eng_1.png", "PA_Age3_trans_1.png"}) {
        SCOPED_TRACE(image);
        auto* n = r.find("Sprite", image);
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->sx, 1.0f, 1e-3);
        EXPECT_NEAR(n->x, 379, 1e-3);
    }
    // Prayer 3 waits on the right again, shrunk.
    auto* title3 = r.find("Sprite", "PA_Age3_title_3.png");
    EXPECT_NEAR(title3->x, 1368, 1e-3);
    // In the first layout a waiting title had scale 1. One that has been shown and turned away
    // from stays at 0.5.
    EXPECT_NEAR(title3->sx, 0.5f, 1e-3);
}

TEST(Level3, ArrowsDoNothingWhileTheExitPopupShows)
{
    // The panel's back button opens the popup without silencing anything.
    auto r = runScript("wait 0.5\n" + tap(target::panelBack) + "wait 0.5\n" + kNext + "wait 1.2\ndump\n",
                       {.scene = "Level3"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView").size(), 1u);
    // The pop and the input lock come with each turn, so zero of both shows that no turn was
    // started behind the popup.
    EXPECT_EQ(r.count("sfx play pop_08.mp3"), 0);
    EXPECT_EQ(r.count("input off"), 0);
}
