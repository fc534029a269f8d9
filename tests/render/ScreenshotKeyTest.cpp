// F12 in a window: the shot goes into the user's pictures folder under Lumora/,
// numbered, the full path said; the F3 statistics never show in it.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "RenderKit.h"
#include "desktop/DebugKeys.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Takes screenshots through the F12 key inside a throwaway home folder, then checks where each PNG
// lands and what it holds. SetUp redirects the environment and runs a still, one-sprite scene
// before a test builds its DebugKeys. TearDown puts the environment back, since it belongs to the
// whole process and later tests would inherit it.
class ScreenshotKey : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* was = std::getenv(v);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown
            // unsets it again instead of setting it to "".
            saved_.emplace_back(v, was ? std::optional<std::string>(was) : std::nullopt);
        }
        ::setenv("HOME", home_.path.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        linkFont("stats.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        lum::Director::get().setStatsFont("stats.ttf");
        lum::Scene* scene = lum::Scene::create();
        scene->addChild(fullCanvas("sky.png", {90, 160, 230, 255}));
        lum::Director::get().runWithScene(scene);
    }
    void TearDown() override
    {
        for (const auto& [v, was] : saved_)
            if (was) ::setenv(v.c_str(), was->c_str(), 1);
            else ::unsetenv(v.c_str());
        lum::Director::get().setDisplayStats(false);
        RenderTest::TearDown();
    }

    scenario::TempDir home_{"lumora-shot-home"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(ScreenshotKey, ShotsAreNumberedInThePicturesFolderWithoutTheStatistics)
{
    lumora::desktop::DebugKeys keys;
    keys.press(12);
    const fs::path folder = home_.path / "Pictures/Lumora";
    ASSERT_TRUE(fs::exists(folder / "lumora-shot-1.png"));

    lum::Director& d = lum::Director::get();
    d.setDisplayStats(true);
    rendertest::Image withStats = frame();
    d.setDisplayStats(false);
    rendertest::Image without = frame();
    // Without this check the file comparison below would also pass if the statistics drew nothing
    // at all.
    ASSERT_NE(withStats.rgba, without.rgba) << "the statistics draw into a plain frame";

    d.setDisplayStats(true);
    keys.press(12);
    ASSERT_TRUE(fs::exists(folder / "lumora-shot-2.png"));
    EXPECT_TRUE(d.isDisplayStats()) << "the display stays on in the window";
    // The scene stands still, so the shot taken with statistics on must match the first, taken
    // with them off, byte for byte.
    EXPECT_EQ(scenario::readFile((folder / "lumora-shot-2.png").string()),
              scenario::readFile((folder / "lumora-shot-1.png").string()));
    EXPECT_FALSE(fs::exists("lumora-shot-1.png")) << "nothing in the current folder";
}

TEST_F(ScreenshotKey, TheFolderOfUserDirsIsUsed)
{
    fs::create_directories(home_.path / ".config");
    // $HOME is written literally, so the test passes only if it is expanded to the temporary home
    // when the folder is looked up.
    scenario::writeFile((home_.path / ".config/user-dirs.dirs").string(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    lumora::desktop::DebugKeys keys;
    keys.press(12);
    EXPECT_TRUE(fs::exists(home_.path / "Bilder/Lumora/lumora-shot-1.png"));
}
