// The settings panel every activity carries, and the "rectads" reset that
// every screen's creation makes (itself or through its panel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenTable.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

constexpr const char* kShowMore = "call org/lumora/app/AppActivity showMore found";

// Lines of the creation of the screen that `sceneLine` asks for: the request
// is traced first, then what the new screen's creation does, up to the next
// scene line or the first frame.
std::vector<std::string> creationOf(const RunResult& r, const std::string& sceneLine)
{
    std::vector<std::string> lines;
    bool in = false;
    for (const auto& l : r.lines) {
        if (in && (l.kind == "scene" || l.time > 0)) break;
        if (in) lines.push_back(l.text);
        if (l.text == sceneLine) in = true;
    }
    return lines;
}

}  // namespace

TEST(SettingsPanel, MoreAppsCallsThePlatformHalfASecondAfterTheTapAndTheActivityHearsItToo)
{
    struct Case {
        const char* activity;
        const char* activityLog;  // the activity's own layout log of the same touch
    };
    const Case cases[] = {
        {"Level1", "log lumora: lblStory->setPosition(Vec2(POSX*708,POSY*886));"},
        {"Level4", "log lumora: Img_AlphaBat[1]->setPosition(Vec2(POSX*708,POSY*886));"},
        {"Level10", "log lumora: Img_AlphaBat[1]->setPosition(Vec2(POSX*708,POSY*886));"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activity);
        auto r = runScript("wait 0.5\n" + down(target::panelMoreApps) + "frames 1\n" + up(target::panelMoreApps) +
                               "wait 0.15\ndump\nwait 0.6\n",
                           {.scene = c.activity});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.count(kShowMore), 1);
        // The touch lands on the first frame after 0.5 s.
        EXPECT_NEAR(r.timeOf(kShowMore), 0.5 + 0.5 + kFrame, 1.5 * kFrame);
        // Mid-press the button is smaller: the pulse ran on it.
        const DumpNode* more = r.find("Sprite", "Setting_5.png");
        ASSERT_NE(more, nullptr);
        EXPECT_LT(more->sx, 0.95f);
        EXPECT_TRUE(r.has(c.activityLog));
    }
}

TEST(SettingsPanel, BackButtonUnderAnOpenPopupNeitherPulsesNorOpensAnother)
{
    auto r = runScript("wait 0.5\n" + backKey() + "wait 0.3\n" + tap(target::panelBack) + "wait 0.1\ndump\n",
                       {.scene = "Level7"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView").size(), 1u);
    EXPECT_EQ(r.count("settings set rectads true"), 1);
    const DumpNode* back = r.find("Sprite", "btnback_1.png");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->sx, 1.0f);
    EXPECT_FLOAT_EQ(back->sy, 1.0f);
}

TEST(Screens, EveryCreationWritesRectadsFalseAndFlushesAtOnce)
{
    std::vector<std::string> screens(lumora::kMenuScreens.begin(), lumora::kMenuScreens.end());
    screens.insert(screens.end(), lumora::kActivities.begin(), lumora::kActivities.end());
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        // The splash is the launch's own first scene.
        const bool splash = screen == "StartScreen";
        auto r =
            runScript("frames 2\n", {.scene = splash ? std::string() : screen, .settingsJson = R"({"rectads": true})"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        auto lines = creationOf(r, "scene " + screen + " none");
        ASSERT_FALSE(lines.empty());
        bool written = false;
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == "settings set rectads false") {
                written = true;
                EXPECT_EQ(lines[i + 1], "settings flush");
            }
        EXPECT_TRUE(written);
        EXPECT_NE(r.settingsAfter.find("\"rectads\": false"), std::string::npos) << r.settingsAfter;
    }
}
