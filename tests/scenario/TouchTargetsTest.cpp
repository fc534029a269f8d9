// Touch targets a small finger hits: on every screen, each button's box (what a
// touch hits) is at least 96 x 96 design units, about 48 dp, unless its neighbours
// stand closer; then it takes the room they leave, and no two buttons' boxes
// overlap more than the screen's layout makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

constexpr float kFinger = 96;

// A button picture and the least box it must have where neighbours leave less
// than a finger's room.
struct Target {
    const char* picture;
    float minW = kFinger, minH = kFinger;
};

// Two buttons whose places stand closer than their boxes: how deep their boxes
// may overlap (the smaller of the overlap's width and height).
struct Overlap {
    const char *a, *b;
    float depth;
};

struct Screen {
    const char* name;
    const char* scene;
    std::string script;
    std::vector<Target> targets;
    std::vector<Overlap> overlaps;
};

const Target kBack{"btnback_1.png"}, kMoreApps{"Setting_5.png"};

std::vector<Screen> screens()
{
    // Hints are used up after three taps; the fourth opens the more-hints popup.
    auto fourHints = [](lum::Vec2 hint) { return repeat(tap(hint) + "wait 0.3\n", 4); };
    return {
        {"title menu", "MainScreen", "wait 6\ndump\n", {{"MS_Btn_1.png"}, {"MS_Btn_2.png"}}, {}},
        {"activity selection",
         "LevelScreen",
         "wait 2\ndump\n",
         {{"Setting_2.png"}, kMoreApps, {"LS_Next.png"}, {"LS_Prev.png"}, {"LS_Levels_1.png"}},
         {}},
        {"exit popup",
         "Level1",
         "wait 1\n" + backKey() + "wait 1\ndump\n",
         {{"exit_yes.png"}, {"exit_more.png"}, {"exit_no.png"}},
         {}},
        {"stories", "Level1", "wait 2\ndump\n", {kBack, kMoreApps, {"LS_Prev.png"}, {"LS_Next.png"}}, {}},
        {"word search", "Level2", "wait 2\ndump\n", {kBack, {"Level2_Hint.png"}}, {}},
        {"word search popup",
         "Level2",
         "wait 1\n" + fourHints(target::wordSearchHint) + "wait 1\ndump\n",
         {{"MoreHintBtn_1.png"}, {"MoreHintBtn_2.png"}},
         {}},
        // The prayers share their arrow picture with the colouring screen, where
        // it stands under the more-apps button; shown at 0.9 here.
        {"prayers", "Level3", "wait 2\ndump\n", {kBack, kMoreApps, {"NextBtn.png", 86, 82}}, {}},
        {"letters", "Level4", "wait 2\ndump\n", {kBack, kMoreApps, {"Level4_Next.png"}, {"Level4_Prev.png"}}, {}},
        {"pillars", "Level5", "wait 2\ndump\n", {kBack, kMoreApps}, {}},
        // The keys stand 52 apart down and 54 to 67 across.
        {"spelling", "Level6", "wait 2\ndump\n", {kBack, {"Img_Hint_1.png"}, {"square.png", 51, 51}}, {}},
        {"spelling popup",
         "Level6",
         "wait 1\n" + fourHints(target::spellingHint) + "wait 1\ndump\n",
         {{"MoreHintBtn_1.png"}, {"MoreHintBtn_2.png"}},
         {}},
        {"learning cards",
         "Level7",
         "wait 2\ndump\n",
         {kBack, kMoreApps, {"Level4_Next.png"}, {"Level4_Prev.png"}},
         {}},
        // Tools stand 82 apart across and 78 down; colours 60 to 62 across, 78 down.
        {"colouring",
         "Level8",
         "wait 2\ndump\n",
         {kBack,
          kMoreApps,
          {"NextBtn.png", 96, 92},
          {"Level8_Btn_1.png", 82, 78},
          {"Level8_Btn_2.png", 82, 78},
          {"Level8_Btn_3.png", 82, 78},
          {"Level8_Btn_4.png", 82, 78},
          {"Level8_Colors_%", 64, 78}},
         {{"NextBtn.png", "Setting_5.png", 8}, {"Level8_Colors_%", "Level8_Colors_%", 4}}},
        // The three hidden start markers' boxes are what a finger starts a trace on.
        {"tracing", "Level9", "wait 2\ndump\n", {kBack, kMoreApps, {"dot.png", 48, 48}}, {{"dot.png", "dot.png", 7}}},
        {"manners cards",
         "Level10",
         "wait 2\ndump\n",
         {kBack, kMoreApps, {"Level4_Next.png"}, {"Level4_Prev.png"}},
         {}},
    };
}

// "Level8_Colors_%" stands for every picture with that prefix.
bool matches(const std::string& content, const char* picture)
{
    std::string p = picture;
    if (!p.empty() && p.back() == '%') return content.rfind(p.substr(0, p.size() - 1), 0) == 0;
    return content == p;
}

// A node's box at rest: the dump's box is the bounding box of the turned picture,
// and the more-apps button wiggles, so undo the turn (a rectangle turned by r has
// a bounding box of w|cos r| + h|sin r| by w|sin r| + h|cos r|).
struct Box {
    const char* picture;
    float x0, y0, x1, y1;
};
Box unturned(const DumpNode& n, const char* picture)
{
    float r = n.rot * static_cast<float>(M_PI) / 180;
    float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    float w = n.bw, h = n.bh;
    if (std::abs(c * c - s * s) > 0.2f) {
        w = (n.bw * c - n.bh * s) / (c * c - s * s);
        h = (n.bh * c - n.bw * s) / (c * c - s * s);
    }
    return {picture, n.cx() - w / 2, n.cy() - h / 2, n.cx() + w / 2, n.cy() + h / 2};
}

float overlapDepth(const Box& a, const Box& b)
{
    float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return std::max(0.0f, std::min(ox, oy));
}

}  // namespace

TEST(TouchTargets, EveryButtonFitsAFingerAndKeepsOffItsNeighbours)
{
    for (const auto& screen : screens()) {
        SCOPED_TRACE(screen.name);
        auto r = runScript(screen.script, {.scene = screen.scene});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_FALSE(r.dumps.empty());
        std::vector<Box> boxes;
        for (const auto& t : screen.targets) {
            int found = 0;
            for (const auto& n : r.dumps.back()) {
                if (n.type != "Sprite" || !matches(n.content, t.picture)) continue;
                ++found;
                Box b = unturned(n, t.picture);
                EXPECT_GE(b.x1 - b.x0 + 0.01f, t.minW) << n.content << " at (" << n.x << ", " << n.y << ")";
                EXPECT_GE(b.y1 - b.y0 + 0.01f, t.minH) << n.content << " at (" << n.x << ", " << n.y << ")";
                boxes.push_back(b);
            }
            EXPECT_GT(found, 0) << "no " << t.picture;
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                float allowed = 0;
                for (const auto& o : screen.overlaps) {
                    const std::string a = boxes[i].picture, b = boxes[j].picture;
                    if ((a == o.a && b == o.b) || (a == o.b && b == o.a)) allowed = o.depth;
                }
                float depth = overlapDepth(boxes[i], boxes[j]);
                // Two sprites of one key place (a shared picture twice) stand on each other.
                bool samePlace =
                    std::abs(boxes[i].x0 - boxes[j].x0) < 0.5f && std::abs(boxes[i].y0 - boxes[j].y0) < 0.5f;
                if (samePlace) continue;
                EXPECT_LE(depth, allowed + 0.01f)
                    << boxes[i].picture << " at (" << boxes[i].x0 << ", " << boxes[i].y0 << ") and " << boxes[j].picture
                    << " at (" << boxes[j].x0 << ", " << boxes[j].y0 << ")";
            }
        }
    }
}
