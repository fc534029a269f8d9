// Stories: paging through the twelve pages, the narrations at story boundaries,
// the buttons' states by opacity.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "activities/reading/StoryText.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

const std::string kNextTap = tap(target::storyNext);
const std::string kPrevTap = tap(target::storyPrev);

bool has(const std::vector<std::string>& v, const std::string& s)
{
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}

// The words of a page as the screen shows them: runs between spaces with a letter.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        for (char c : w)
            if (std::isalnum(static_cast<unsigned char>(c))) {
                out.push_back(w);
                break;
            }
    return out;
}

// Script lines that run the clock from `now` to `at` seconds (whole frames).
std::string waitUntil(double& now, double at)
{
    double frames = std::ceil((at - now) * 60 - 1e-9);
    if (frames <= 0) return "";
    now += frames / 60;
    return "frames " + std::to_string(static_cast<int>(frames)) + "\n";
}

}  // namespace

TEST(Level1, TheMarkFollowsTheWordBeingSaidOnlyOnThePageOnScreen)
{
    auto timing = timingOf("Story_1.words");
    ASSERT_EQ(timing.size(), 3u);  // the title, pages 1 and 2
    auto page1 = wordsOf(lumora::kStoryPages[0]), page2 = wordsOf(lumora::kStoryPages[1]);
    ASSERT_EQ(timing[1].size(), page1.size());
    ASSERT_EQ(timing[2].size(), page2.size());
    const double t0 = 0.5;  // the first narration starts half a second in

    // Dumps: in the title; in the middle of words of page 1; past page 1 (the
    // glow); page 2 turned to before the voice reaches it; then a word of page 2.
    struct Look {
        double at;  // seconds into the narration
        int page;   // on screen
        int word;   // marked, -1: none
        bool glow;
    };
    std::vector<Look> looks = {{timing[0][1].first, 1, -1, false}};
    for (int w : {0, 9, 33, static_cast<int>(page1.size()) - 1})
        looks.push_back({(timing[1][w].first + timing[1][w].second) / 2, 1, w, false});
    double gap = timing[1].back().second, next = timing[2][0].first;
    looks.push_back({gap + (next - gap) * 0.3, 1, -1, true});
    looks.push_back({gap + (next - gap) * 0.6, 2, -1, false});
    looks.push_back({(timing[2][4].first + timing[2][4].second) / 2, 2, 4, false});

    std::string script;
    double now = 0;
    for (const Look& l : looks) {
        if (l.page == 2 && looks[&l - looks.data() - 1].page == 1) {
            script += waitUntil(now, t0 + l.at - 0.1);
            script += kNextTap;
            now += kFrame;
        }
        script += waitUntil(now, t0 + l.at) + "dump\n";
    }
    auto r = runScript(script, {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), looks.size());
    double played = r.timeOf("sfx play Story_1.mp3");
    std::vector<double> dumpTimes;
    for (const auto& l : r.lines)
        if (l.kind == "dump") dumpTimes.push_back(l.time);
    ASSERT_EQ(dumpTimes.size(), looks.size());

    for (size_t k = 0; k < looks.size(); ++k) {
        const Look& l = looks[k];
        const auto& words = l.page == 1 ? page1 : page2;
        SCOPED_TRACE("look " + std::to_string(k) + " at " + std::to_string(dumpTimes[k] - played) + " s, " +
                     (l.word >= 0 ? words[l.word] : std::string("no word")));
        EXPECT_NE(r.find("Label", lumora::kStoryPages[l.page - 1], static_cast<int>(k)), nullptr);
        // The voice's place by the timing file at the dump's own time.
        double at = dumpTimes[k] - played;
        const auto& times = timing[static_cast<size_t>(l.page)];
        int said = -1;
        for (size_t w = 0; w < times.size(); ++w)
            if (times[w].first <= at && at < times.back().second) said = static_cast<int>(w);
        EXPECT_EQ(said, l.word);
        auto* mark = r.find("Sprite", "Level1_Mark.png", static_cast<int>(k));
        auto* glow = r.find("Sprite", "Level1_Glow.png", static_cast<int>(k));
        ASSERT_TRUE(mark && glow);
        EXPECT_EQ(mark->vis, l.word >= 0);
        if (l.word >= 0) {
            EXPECT_EQ(mark->tag, l.word);
        }
        EXPECT_EQ(glow->vis, l.glow);
    }
    // Word by word: the mark moves right along a line, and down to the next.
    auto* first = r.find("Sprite", "Level1_Mark.png", 1);
    auto* tenth = r.find("Sprite", "Level1_Mark.png", 2);
    auto* later = r.find("Sprite", "Level1_Mark.png", 3);
    ASSERT_TRUE(first && tenth && later);
    EXPECT_GT(tenth->y, later->y);
    EXPECT_GT(first->y, tenth->y);
}

TEST(Level1, NoMarkOnceTheBackKeyHasStoppedTheNarration)
{
    auto timing = timingOf("Story_1.words");
    ASSERT_GE(timing.size(), 2u);
    double now = 0, mid = 0.5 + (timing[1][5].first + timing[1][5].second) / 2;
    std::string script =
        waitUntil(now, mid) + "dump\n" + backKey() + "wait 0.3\ndump\n" + tap(target::popupNo) + "wait 1\ndump\n";
    auto r = runScript(script, {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    auto* before = r.find("Sprite", "Level1_Mark.png", 0);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->vis);
    for (int k : {1, 2}) {  // under the popup, and after its "no"
        auto* mark = r.find("Sprite", "Level1_Mark.png", k);
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->vis) << "dump " << k;
    }
}

TEST(Level1, PagingForwardAndBackNarratesEachStoryOnTheRightPage)
{
    std::string script = "wait 1\ndump\n";
    for (int i = 0; i < 11; ++i) script += kNextTap + "wait 0.6\ndump\n";
    for (int i = 0; i < 11; ++i) script += kPrevTap + "wait 0.6\ndump\n";
    auto r = runScript(script, {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 23u);

    auto sounds = r.soundsByDump();
    ASSERT_EQ(sounds.size(), 24u);  // the last group follows the last dump
    EXPECT_TRUE(has(sounds[0], "play Story_1.mp3"));

    // Dump k follows tap k: taps 1 ... 11 forward, 12 ... 22 back.
    struct Step {
        int page;           // shown after the tap
        const char* story;  // narration started by the tap, or ""
        const char* title;
    };
    const Step kSteps[23] = {
        {1, "", "GREAT SADNESS AND JOY"},
        {2, "", "GREAT SADNESS AND JOY"},
        {3, "Story_2.mp3", "TOUCHED BY THE TRUTH"},
        {4, "", "TOUCHED BY THE TRUTH"},
        {5, "", "TOUCHED BY THE TRUTH"},
        {6, "", "TOUCHED BY THE TRUTH"},
        {7, "Story_3.mp3", "IBRAHIM (AS) & THE KA'BAH"},
        {8, "", "IBRAHIM (AS) & THE KA'BAH"},
        {9, "", "IBRAHIM (AS) & THE KA'BAH"},
        {10, "Story_4.mp3", "THE STORY OF THE QURAN"},
        {11, "", "THE STORY OF THE QURAN"},
        {12, "", "THE STORY OF THE QURAN"},
        {11, "", "THE STORY OF THE QURAN"},
        {10, "", "THE STORY OF THE QURAN"},
        {9, "Story_3.mp3", "IBRAHIM (AS) & THE KA'BAH"},
        {8, "", "IBRAHIM (AS) & THE KA'BAH"},
        {7, "", "IBRAHIM (AS) & THE KA'BAH"},
        {6, "Story_2.mp3", "TOUCHED BY THE TRUTH"},
        {5, "", "TOUCHED BY THE TRUTH"},
        {4, "", "TOUCHED BY THE TRUTH"},
        {3, "", "TOUCHED BY THE TRUTH"},
        {2, "Story_1.mp3", "GREAT SADNESS AND JOY"},
        {1, "", "GREAT SADNESS AND JOY"},
    };
    for (int k = 0; k < 23; ++k) {
        SCOPED_TRACE("after tap " + std::to_string(k));
        const Step& s = kSteps[k];
        EXPECT_NE(r.find("Label", lumora::kStoryPages[s.page - 1], k), nullptr) << "page " << s.page;
        EXPECT_NE(r.find("Label", s.title, k), nullptr);
        if (k == 0) continue;
        EXPECT_TRUE(has(sounds[k], "play pop_13.mp3"));
        int narrations = 0;
        for (const auto& snd : sounds[k])
            if (snd.rfind("play Story_", 0) == 0) ++narrations;
        if (*s.story) {
            EXPECT_EQ(narrations, 1);
            EXPECT_TRUE(has(sounds[k], std::string("play ") + s.story));
        } else {
            EXPECT_EQ(narrations, 0);
        }
        // A page turn stops no other sound.
        EXPECT_FALSE(has(sounds[k], "stop-all"));
    }

    struct Buttons {
        int dump, next, prev;
    };
    const Buttons kButtons[] = {
        {0, 255, 140},                   // previous dimmed at the start
        {1, 255, 255},  {11, 150, 255},  // page 12: next dimmed
        {12, 255, 255}, {22, 255, 150},  // back at page 1: previous dimmed, now at 150
    };
    for (const auto& b : kButtons) {
        SCOPED_TRACE("dump " + std::to_string(b.dump));
        auto* next = r.find("Sprite", "LS_Next.png", b.dump);
        auto* prev = r.find("Sprite", "LS_Prev.png", b.dump);
        ASSERT_TRUE(next && prev);
        EXPECT_EQ(next->op, b.next);
        EXPECT_EQ(prev->op, b.prev);
    }
}

TEST(Level1, PagingQuicklyNeverPlaysTwoNarrationsAtOnce)
{
    // Every page a tenth of a second apart, 1 to 12 and back, while the narrations run on.
    std::string script = "wait 1\n";
    for (int i = 0; i < 11; ++i) script += kNextTap + "wait 0.1\n";
    for (int i = 0; i < 11; ++i) script += kPrevTap + "wait 0.1\n";
    auto r = runScript(script, {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    std::string speaking;  // the narration playing now, by the trace
    std::vector<std::string> started;
    int pops = 0;
    for (const auto& l : r.lines) {
        if (l.kind != "sfx") continue;
        const std::string& line = l.payload;
        SCOPED_TRACE(l.text);
        if (line == "play pop_13.mp3") ++pops;
        EXPECT_NE(line, "stop-all");
        EXPECT_NE(line, "stop pop_13.mp3");  // the page-turn sound is never cut
        if (line.rfind("play Story_", 0) == 0) {
            EXPECT_EQ(speaking, "") << "a second narration starts over " << speaking;
            speaking = line.substr(5);
            started.push_back(speaking);
        } else if (line.rfind("stop Story_", 0) == 0) {
            EXPECT_EQ(line.substr(5), speaking) << "only the narration playing is stopped";
            speaking.clear();
        }
    }
    EXPECT_EQ(pops, 22);
    const std::vector<std::string> kOrder = {"Story_1.mp3", "Story_2.mp3", "Story_3.mp3", "Story_4.mp3",
                                             "Story_3.mp3", "Story_2.mp3", "Story_1.mp3"};
    EXPECT_EQ(started, kOrder);
}

TEST(Level1, DimmedButtonsIgnoreTapsAndAPressedButtonSettlesAtFullSize)
{
    std::string script = "wait 1\n";
    script += kPrevTap;  // dimmed at the start
    script += "wait 0.6\ndump\n";
    for (int i = 0; i < 11; ++i) script += kNextTap + "wait 0.1\n";
    script += "wait 0.6\n";
    script += kNextTap;  // dimmed at page 12
    script += "wait 0.6\ndump\n";
    auto r = runScript(script, {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);

    auto sounds = r.soundsByDump();
    EXPECT_FALSE(has(sounds[0], "play pop_13.mp3"));
    EXPECT_EQ(r.count("sfx play pop_13.mp3"), 11);
    // Every touch end logs where it landed, dimmed button or not.
    EXPECT_EQ(r.count("log lumora: lblStory->setPosition(Vec2(POSX*30,POSY*400));"), 1);
    EXPECT_EQ(r.count("log lumora: lblStory->setPosition(Vec2(POSX*740,POSY*400));"), 12);

    auto* prevAtStart = r.find("Sprite", "LS_Prev.png", 0);
    ASSERT_NE(prevAtStart, nullptr);
    EXPECT_FLOAT_EQ(prevAtStart->sx, 0.9f);  // no pulse

    auto* next = r.find("Sprite", "LS_Next.png", 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->op, 150);
    EXPECT_NEAR(next->sx, 1.0f, 1e-3);  // pressed: back to 1.0, not 0.9
    EXPECT_NE(r.find("Label", lumora::kStoryPages[11], 1), nullptr);
}

TEST(Level1, BackKeyStopsTheNarrationAndOpensOnePopup)
{
    auto r = runScript("wait 1\n" + backKey() + "wait 0.3\n" + backKey() + "wait 0.5\ndump\n", {.scene = "Level1"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_GT(r.timeOf("sfx stop-all"), r.timeOf("sfx play Story_1.mp3"));
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView").size(), 1u);
}

TEST(Level1, TheExitPopupOpenedBeforeTheFirstNarrationCancelsIt)
{
    struct Case {
        const char* how;
        std::string script;
    };
    const Case cases[] = {
        {"back key", "wait 0.2\n" + backKey() + "wait 1\n"},
        {"back key, then no at once", "wait 0.1\n" + backKey() + "wait 0.1\n" + tap(target::popupNo) + "wait 1\n"},
        {"the panel's back button", "wait 0.2\n" + tap(target::panelBack) + "wait 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto r = runScript(c.script, {.scene = "Level1"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_TRUE(r.has("settings set rectads true"));  // the popup opened
        EXPECT_FALSE(r.has("Story_1.mp3"));
    }
}
