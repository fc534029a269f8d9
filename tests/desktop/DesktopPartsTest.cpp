// The desktop's own parts on their own: where pictures go, which log lines
// reach the terminal, the log file's rotation and the sound keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "corner/Choices.h"
#include "desktop/DesktopLog.h"
#include "desktop/Folders.h"
#include "desktop/KeptWindow.h"
#include "desktop/SoundControl.h"
#include "support/Scenario.h"

TEST(DesktopFolders, PicturesFolderIsReadAsXdgUserDirWouldRead)
{
    // The home folder is passed in, so these cases do not depend on the environment of whoever
    // runs them.
    const std::string home = "/home/ann";
    // $HOME at the start is replaced by the home folder and a slash at the end is dropped:
    // "$HOME/Bilder/" gives /home/ann/Bilder. When the key comes twice, the last one wins. An
    // empty result means that no usable folder is named.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder/\"\n", "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},         // switched off: the home folder itself
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},  // not a folder anyone can find
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(lumora::desktop::picturesDirIn(text, home), expected) << text;
}

// A folder that cannot be made says why: a file in its place is not "HOME is not set".
TEST(DesktopFolders, AFileWhereAFolderShouldBeIsSaidAsSuch)
{
    scenario::TempDir home;
    // A plain file takes the name the folder would need.
    scenario::writeFile((home.path / "Pictures").string(), "x");
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the environment changes: the pointers from getenv may no longer be good after
    // setenv or unsetenv.
    const std::string keptHome = oldHome ? oldHome : "", keptConfig = oldConfig ? oldConfig : "";
    ::setenv("HOME", home.path.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");  // no user-dirs.dirs: ~/Pictures
    std::string why;
    EXPECT_EQ(lumora::desktop::userPicturesFolder(&why), "");
    EXPECT_EQ(why, (home.path / "Pictures").string() + ": not a folder");
    ::unsetenv("HOME");
    EXPECT_EQ(lumora::desktop::userPicturesFolder(&why), "");
    // The whole text is compared, so the second call must replace the first reason and not add to
    // it.
    EXPECT_EQ(why, "no pictures folder (HOME is not set)");
    // Other tests in this process share the environment. Both variables are unset at this point,
    // so one that was missing at the start needs nothing done.
    if (oldHome) ::setenv("HOME", keptHome.c_str(), 1);
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
}

TEST(DesktopLog, TheGamesLayoutLinesStayOffTheTerminalAndItsNoticesDoNot)
{
    struct Line {
        const char* tag;
        const char* text;
        bool notice;
    };
    // The tag alone does not decide: "lumora" stands on both sides, so the text has to be looked
    // at too.
    const std::vector<Line> lines = {
        {"lumora", "Name ->  Tag-> 100 Scale->1.000000", false},
        {"lumora", ":->  7 ", false},
        {"lumora", "Pos_Spells[3]=(Vec2(POSX*120,POSY*400));", false},
        {"lumora", "kestrel package name org/lumora/app/AppActivity", false},
        {"main", "kestrel_android_app_init", false},
        {"lumora", "asset: missing Setting_5.png", true},
        {"lumora", "settings: settings.json does not parse moved aside", true},
        {"lumora", "audio: no sound device (x); playing on the silent dummy driver", true},
        {"lumora", "call: org/lumora/app/AppActivity.showMore threw java.lang.Error", true},
        {"assert", "Node.cpp:10: a child has one parent", true},
    };
    for (const Line& l : lines) EXPECT_EQ(lumora::desktop::isNotice(l.tag, l.text), l.notice) << l.text;
}

TEST(DesktopLog, TheFileIsKeptShortByRotation)
{
    scenario::TempDir dir;
    const std::string path = (dir.path / "lumora.log").string();
    {
        lumora::desktop::DesktopLog log(path, false);
        const std::string text(1000, 'x');
        // About twice the limit in 1000-character lines, enough to make the log rotate at least
        // once.
        for (long i = 0; i < 2 * lumora::desktop::kLogFileLimit / 1000; ++i) log.write("lumora", text.c_str());
        log.write("lumora", "the last line");
    }
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    // The 1100 spare bytes leave room for one 1000-character line, with its tag and line end, to
    // run past the limit.
    EXPECT_LE(std::filesystem::file_size(path + ".1"), lumora::desktop::kLogFileLimit + 1100);
    EXPECT_LE(std::filesystem::file_size(path), lumora::desktop::kLogFileLimit + 1100);
    std::string last = scenario::readFile(path);
    EXPECT_NE(last.find("the last line\n"), std::string::npos);
    // Only one old file is kept, however often the log rotates.
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));

    // A file already too long at start goes aside before the run writes.
    scenario::writeFile(path, std::string(lumora::desktop::kLogFileLimit + 10, 'y'));
    {
        lumora::desktop::DesktopLog log(path, false);
        log.write("main", "a new run");
    }
    // Moved aside whole, in place of the .1 file from the run above: the size is exactly what was
    // written, 10 bytes over the limit.
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), static_cast<uintmax_t>(lumora::desktop::kLogFileLimit + 10));
    // The new run's own line has no y in it, so any y found here would come from the old text.
    EXPECT_EQ(scenario::readFile(path).find('y'), std::string::npos);
}

TEST(SoundControl, KeysStepMuteAndAreKeptInTheDesktopsOwnFile)
{
    scenario::TempDir dir;
    const std::string path = (dir.path / "desktop.json").string();
    using lumora::corner::Choices;
    float applied = -1;
    // Both runs below share this callback, and applied holds the last gain handed over.
    Choices::Apply apply{.gain = [&](float g) { applied = g; }, .music = {}};
    {
        Choices c(path, apply);
        lumora::desktop::SoundControl s(c);
        EXPECT_EQ(c.level(), Choices::kSteps);
        EXPECT_FLOAT_EQ(applied, 1.0f);
        for (int i = 0; i < 3; ++i) s.press('-');
        EXPECT_EQ(c.level(), 7);
        // Three steps down from 10 is level 7, and the gain is its share squared: 0.7 * 0.7 =
        // 0.49.
        EXPECT_NEAR(applied, 0.49f, 1e-6);
        s.press('m');
        EXPECT_TRUE(c.muted());
        // Muting sets the gain to 0 but leaves the level alone, which is why the next run still
        // finds 7.
        EXPECT_FLOAT_EQ(applied, 0);
        s.press('x');  // not a sound key
        EXPECT_TRUE(c.muted());
    }
    {
        Choices c(path, apply);  // the next run
        lumora::desktop::SoundControl s(c);
        EXPECT_FLOAT_EQ(applied, 0);  // applied at once
        EXPECT_TRUE(c.muted());
        EXPECT_EQ(c.level(), 7);
        s.press('+');  // a step up speaks again
        EXPECT_FALSE(c.muted());
        // One press does both: it ends the mute and goes up from the kept level, 7 to 8.
        EXPECT_EQ(c.level(), 8);
        for (int i = 0; i < 5; ++i) s.press('+');
        // The level stops at both ends: 8 and five more stays at 10, then fifteen down stays at 0.
        EXPECT_EQ(c.level(), Choices::kSteps);
        for (int i = 0; i < 15; ++i) s.press('-');
        EXPECT_EQ(c.level(), 0);
        EXPECT_FLOAT_EQ(c.gain(), 0);
    }
    std::string file = scenario::readFile(path);
    EXPECT_NE(file.find("\"volume\""), std::string::npos) << file;
    // Level 0 is silent too, but it is not a mute: the two are kept apart, and the '+' above had
    // ended the mute.
    EXPECT_NE(file.find("\"muted\": false"), std::string::npos) << file;
}

// What another program or a hand edit can leave in desktop.json: each bad value
// is one line and its default, never a silent game.
TEST(DesktopFile, ABadFileOrValueIsOneLineAndTheDefault)
{
    using lumora::corner::Choices;
    struct Case {
        const char* what;
        std::string json;  // "" makes desktop.json a symlink to itself
        int level;
        bool muted;
        // Looked for as a part of the logged line, so the symlink case can leave out the path,
        // which changes with each temporary folder.
        std::string line;  // "" for none
    };
    // A bad value costs only itself: with muted given as 1, the volume of 0.5 beside it is still
    // read as level 5. The 1e308 is a proper finite number, so it is its range that rules it out.
    const std::vector<Case> cases = {
        {"a good file", R"({"volume": 0.3, "muted": true})", 3, true, ""},
        {"a volume that is a string", R"({"volume": "loud"})", Choices::kSteps, false,
         "lumora: settings: desktop.json: volume is not a number from 0 to 1; full volume"},
        {"a volume of 1e308", R"({"volume": 1e308, "muted": false})", Choices::kSteps, false,
         "lumora: settings: desktop.json: volume is not a number from 0 to 1; full volume"},
        {"a volume below 0", R"({"volume": -0.5})", Choices::kSteps, false,
         "lumora: settings: desktop.json: volume is not a number from 0 to 1; full volume"},
        {"muted as a number", R"({"volume": 0.5, "muted": 1})", 5, false,
         "lumora: settings: desktop.json: muted is not true or false; not muted"},
        {"a symlink loop", "", Choices::kSteps, false, ": a symlink to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario::TempDir dir;
        const std::filesystem::path path = dir.path / "desktop.json";
        // The link points to itself: the name is there, but following it never reaches a file.
        if (c.json.empty()) std::filesystem::create_symlink(path, path);
        else scenario::writeFile(path.string(), c.json);
        struct : lum::LogSink {
            std::vector<std::string> lines;
            void write(const char* tag, const char* text) override { lines.push_back(std::string(tag) + ": " + text); }
        } log;
        // Set before Choices is made, because its constructor reads the file and writes the line
        // being tested.
        lum::setLogSink(&log);
        Choices s(path.string(), {});
        // The sink lives only for this round of the loop, so it must be taken out before it goes
        // away, or later log calls would write through a dangling pointer.
        lum::setLogSink(nullptr);
        EXPECT_EQ(s.level(), c.level);
        EXPECT_EQ(s.muted(), c.muted);
        if (c.line.empty()) {
            // gtest evaluates the text after << only when the check fails, and then there is a
            // first line to show.
            EXPECT_TRUE(log.lines.empty()) << log.lines[0];
        } else {
            // Stops the test here when there is no line, because the next check reads lines[0].
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        }
    }
}

namespace lum::sdl {
// gtest prints a WindowPlace with this when a comparison fails, and finds it because it is in the
// type's own namespace. The position is left out when it is not set, as x and y then mean nothing.
// A full one reads "600 x 800 at -20, 40, full screen".
std::ostream& operator<<(std::ostream& os, const WindowPlace& p)
{
    os << p.width << " x " << p.height;
    if (p.positioned) os << " at " << p.x << ", " << p.y;
    return os << (p.fullscreen ? ", full screen" : "");
}
}  // namespace lum::sdl

// The window's place is kept beside the family's choices; each damaged or
// impossible value is one line and its default.
TEST(KeptWindow, KeptBesideTheChoicesAndADamagedValueIsItsDefault)
{
    scenario::TempDir dir;
    const std::string path = (dir.path / "desktop.json").string();
    using lum::sdl::WindowPlace;
    // The negative x is meant: a window partly off the left edge is a place to be kept, not a
    // damaged value.
    const WindowPlace left{.width = 600, .height = 800, .positioned = true, .x = -20, .y = 40, .fullscreen = true};
    {
        lumora::corner::DesktopFile file(path);
        const WindowPlace read = lumora::desktop::readKeptWindow(file);
        EXPECT_EQ(read, WindowPlace{}) << "nothing kept: the opening size, centred";
        lumora::desktop::keepWindow(file, read, left);
    }
    {
        // A second DesktopFile on the same path, so the place must come back from the disk and not
        // from the first object.
        lumora::corner::DesktopFile file(path);
        EXPECT_EQ(lumora::desktop::readKeptWindow(file), left);
    }
    struct Case {
        const char* file;
        WindowPlace read;
        const char* says;  // "": nothing
    };
    // Width and height count only as a pair, and so do x and y: a bad width drops the good height
    // of 800 with it, and a bad x drops the y of 5. A width with no height beside it gives the
    // default without a line, because nothing in it is damaged.
    const Case cases[] = {
        {R"({"window_width": 600, "window_height": 800, "window_x": 10, "window_y": 20})",
         {.width = 600, .height = 800, .positioned = true, .x = 10, .y = 20},
         ""},
        {R"({"window_width": "wide", "window_height": 800})", {}, "window_width is not a number from 48 to 16384"},
        {R"({"window_width": -5, "window_height": 800})", {}, "window_width is not a number from 48 to 16384"},
        {R"({"window_width": 600, "window_height": 1e9})", {}, "window_height is not a number from 48 to 16384"},
        {R"({"window_width": 600})", {}, ""},
        {R"({"window_x": 1e7, "window_y": 5})", {}, "window_x is not a number from -32767 to 32767"},
        {R"({"fullscreen": 3})", {}, "fullscreen is not true or false; the window opens as a window"},
    };
    for (const Case& c : cases) {
        scenario::writeFile(path, c.file);
        struct : lum::LogSink {
            std::vector<std::string> lines;
            void write(const char* tag, const char* text) override { lines.push_back(std::string(tag) + ": " + text); }
        } log;
        // In place before the file is opened, so a line from opening it and one from reading the
        // window are both caught. The count below therefore covers the two steps together.
        lum::setLogSink(&log);
        lumora::corner::DesktopFile file(path);
        const WindowPlace read = lumora::desktop::readKeptWindow(file);
        lum::setLogSink(nullptr);
        // The whole place is compared, so a field that should have gone back to its default cannot
        // slip through.
        EXPECT_EQ(read, c.read) << c.file;
        // True when the text is not empty: the first character of "" is the closing zero.
        if (*c.says) {
            ASSERT_EQ(log.lines.size(), 1u) << c.file;
            EXPECT_NE(log.lines[0].find(std::string("lumora: settings: desktop.json: ") + c.says), std::string::npos)
                << log.lines[0];
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.file << log.lines[0];
        }
    }
}
