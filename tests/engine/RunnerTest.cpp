// The runner end to end: the real binary, headless, driven by scripts against
// the game's own screens, checked line by line against its trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Scenario.h"
#include "support/Steps.h"

namespace {

using scenario::backKey;
using scenario::RunResult;
using scenario::runScript;

// "[T] text" for the lines of the given kinds, in order.
std::vector<std::string> stamped(const RunResult& r, std::initializer_list<std::string_view> kinds,
                                 std::string_view containing = "")
{
    std::vector<std::string> out;
    // A line passes when its kind is one of the wanted ones and its text contains the filter. The
    // default empty filter is found at position 0 of any text, so it lets each line through.
    for (const auto& l : r.lines) {
        bool wanted = false;
        for (auto k : kinds) wanted = wanted || l.kind == k;
        if (!wanted || l.text.find(containing) == std::string::npos) continue;
        char t[32];
        // Times are compared as text with three decimals, so frame 62 at 1/60 s shows as 1.033 and
        // a test needs no tolerance of its own.
        std::snprintf(t, sizeof t, "[%.3f] ", l.time);
        out.push_back(t + l.text);
    }
    return out;
}

// Running time stops in the background, while trace time goes on: 2 s before the stop and 3.1 s
// after the return at 12 s make the splash's 5.1 s, so the next screen comes at 15.1.
TEST(Runner, LaunchesInOrderAndKeepsVirtualTimeAcrossTheBackground)
{
    // Two seconds into the splash the app goes away for ten: the splash still
    // waits its remaining 3.1 s once it is back.
    RunResult r = runScript("wait 2\nbackground\nwait 10\nforeground\nwait 3.2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Checked with an assert because the loop below indexes the first four lines directly.
    ASSERT_GE(r.lines.size(), 4u);
    const std::vector<std::string> launch = {
        "log main: kestrel_android_app_init",
        "settings set AllowApplovin false",
        "settings flush",
        "log lumora: kestrel package name org/lumora/app/AppActivity",
    };
    // The launch lines are pinned by position as well as text, so one written out of turn fails
    // here, and they carry time 0 because no frame has run yet.
    for (size_t i = 0; i < launch.size(); ++i) {
        EXPECT_EQ(r.lines[i].text, launch[i]);
        EXPECT_EQ(r.lines[i].time, 0.0);
    }
    // The kind "end" is asked for although none is expected: a run that stops because its script
    // is finished leaves no such line, unlike one the app closes itself.
    EXPECT_EQ(stamped(r, {"scene", "lifecycle", "music", "call", "end"}),
              (std::vector<std::string>{
                  "[0.000] scene StartScreen none",
                  "[2.000] lifecycle background",
                  "[2.000] music pause",
                  "[12.000] lifecycle foreground",
                  "[12.000] music resume",
                  "[15.100] scene MainScreen fade 0.5",  // asked for, then the new screen's creation
                  "[15.100] call org/lumora/app/AppActivity cacheInterstitial found",
              }));
    // The filter keeps the two lines that pause and resume all effects and drops other sfx lines,
    // so single sounds do not matter here.
    EXPECT_EQ(stamped(r, {"sfx"}, "-all"),
              (std::vector<std::string>{"[2.000] sfx pause-all", "[12.000] sfx resume-all"}));
    EXPECT_DOUBLE_EQ(r.timeOf("dump"), 15.2);  // 912 frames of 1/60 s
    ASSERT_EQ(r.dumps.size(), 1u);
}

// Input given between frames is seen by the frame that follows. After wait 1, which is 60 frames,
// the press lands on frame 61 and the release on frame 62, at 62/60 = 1.033 s.
TEST(Runner, TouchesArriveAtTheNextFrameAndQueuedOnesGetOneMore)
{
    // down at frame 61, up at frame 62: the up is still queued when the script
    // ends and is delivered by one last frame. The splash logs every touch end.
    RunResult r = runScript("wait 1\ntap 100 200\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(stamped(r, {"log"}, "scalefactor"),
              std::vector<std::string>{"[1.033] log lumora: Vec2(scalefactorx*100,scalefactory*200)"});

    // A cancelled touch ends like an ended one; a drag ends where it was going.
    r = runScript("down 5 6\nframes 2\ncancel 7 8\ndrag 10 10 300 400 3\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(stamped(r, {"log"}, "scalefactor"),
              (std::vector<std::string>{"[0.050] log lumora: Vec2(scalefactorx* 7,scalefactory* 8)",
                                        "[0.117] log lumora: Vec2(scalefactorx*300,scalefactory*400)"}));
}

// The drag covers 100 in x and 200 in y over 4 moves, so y grows by 50 a frame: 50, 100, 150, 200.
// The x in the lines stays 0 although the finger moves sideways too. The first move comes one
// frame after the press, on frame 62.
TEST(Runner, DragMovesAreOneFrameApartAlongTheLine)
{
    // The pillars column follows every move by its delta from the previous one.
    RunResult r = runScript("wait 1\ndrag 100 100 200 300 4\n", {.scene = "Level5"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(stamped(r, {"log"}, "Img_Pillers"),
              (std::vector<std::string>{
                  "[1.033] log lumora: Img_Pillers[1]->setPosition(Vec2(POSX* 0,POSY*50));",
                  "[1.050] log lumora: Img_Pillers[1]->setPosition(Vec2(POSX* 0,POSY*100));",
                  "[1.067] log lumora: Img_Pillers[1]->setPosition(Vec2(POSX* 0,POSY*150));",
                  "[1.083] log lumora: Img_Pillers[1]->setPosition(Vec2(POSX* 0,POSY*200));",
              }));
}

TEST(Runner, PlatformSideWritesBeforeLaunchAndFromTheScript)
{
    // One start-up configuration and what must follow from it in the trace, the settings file and
    // the splash layer. With banner "none" the scale passed in, 0.9, has no effect: scaleRate and
    // the layer stay at 1.
    struct Case {
        const char* banner;
        float scale;
        // No value and an empty string are different cases: without a value the trace shows
        // org/lumora/app, while an empty one gives a bare /AppActivity.
        std::optional<std::string> package;
        const char* packageLine;
        const char* settingsHas[2];
        // The layer shrinks vertically by the banner's scale, with anchor 0 for a banner at the
        // top and 1 for one at the bottom.
        float layerScaleY, anchorY;
    };
    const Case cases[] = {
        {"none",
         0.9f,
         std::nullopt,
         "kestrel package name org/lumora/app/AppActivity",
         {"\"scaleRate\": 1", "\"banner_pos_top\": false"},
         1.0f,
         1.0f},
        {"top",
         0.85f,
         std::string("com/example/kids"),
         "kestrel package name com/example/kids/AppActivity",
         {"\"scaleRate\": 0.85", "\"banner_pos_top\": true"},
         0.85f,
         0.0f},
        {"bottom",
         0.8f,
         std::string(""),
         "kestrel package name /AppActivity",
         {"\"scaleRate\": 0.8", "\"banner_pos_top\": false"},
         0.8f,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        // The dump comes at 1.5 s, while the splash is still up, and the two settings are written
        // after it. The string value runs to the end of the line, blanks included.
        RunResult r = runScript("wait 1.5\ndump\nsetting rectads bool true\nsetting note string a b  c\n",
                                {.banner = c.banner, .bannerScale = c.scale, .package = c.package});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.has(c.packageLine));
        for (const char* s : c.settingsHas) EXPECT_NE(r.settingsAfter.find(s), std::string::npos) << r.settingsAfter;
        // The key is missing from the file exactly when the package was given as empty. The test
        // for a value comes first, so the optional is not dereferenced when it holds nothing.
        EXPECT_EQ(r.settingsAfter.find("PackageNameKestrel") == std::string::npos, c.package && c.package->empty());
        // The script's writes are the platform side's: in the file, not in the trace.
        EXPECT_NE(r.settingsAfter.find("\"rectads\": true"), std::string::npos);
        // The double blank must survive, which splitting the line into words and joining them
        // again would lose.
        EXPECT_NE(r.settingsAfter.find("\"note\": \"a b  c\""), std::string::npos);
        EXPECT_FALSE(r.has("settings set rectads true"));
        EXPECT_FALSE(r.has("settings set note"));
        const auto* screen = r.find("Layer", "StartScreen");
        // An assert rather than an expect, since the pointer is dereferenced right after.
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->depth, 1);
        EXPECT_FLOAT_EQ(screen->sy, c.layerScaleY);
        EXPECT_FLOAT_EQ(screen->ay, c.anchorY);
    }
}

TEST(Runner, DumpWritesTheRunningSceneTree)
{
    // The first dump shows the splash at frame 1, the second the title menu at frame 361, well
    // after the change at 5.1 s.
    RunResult r = runScript("frames 1\ndump\nwait 6\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("unparsed"), std::string::npos) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.count("dump"), 2);
    // One frame is 0.01667 s, and the trace rounds it to 0.017, so that is the value read back;
    // the time is that of the first of the two dumps.
    EXPECT_DOUBLE_EQ(r.timeOf("dump"), 0.017);
    for (const auto& dump : r.dumps) {
        ASSERT_GE(dump.size(), 2u);
        EXPECT_EQ(dump[0].type, "Scene");
        EXPECT_EQ(dump[0].depth, 0);
        EXPECT_EQ(dump[1].depth, 1);
        EXPECT_EQ(dump[1].tag, 100);
        // Nodes are listed parent first, so depth may rise by one at most from a line to the next,
        // but may fall by more when a branch ends. A larger rise would mean a node without its
        // parent.
        for (size_t i = 1; i < dump.size(); ++i) EXPECT_LE(dump[i].depth, dump[i - 1].depth + 1);
    }
    EXPECT_EQ(r.dumps[0][1].content, "StartScreen");
    EXPECT_EQ(r.dumps[1][1].content, "MainScreen");  // after the fade at 5.1 s
    // The last argument picks the dump: the splash's progress bar is in the first and must be gone
    // from the second, or the old screen would still be in the tree.
    EXPECT_NE(r.find("ProgressBar", "StartScreen_ProgressFront.png", 0), nullptr);
    EXPECT_EQ(r.find("ProgressBar", "StartScreen_ProgressFront.png", 1), nullptr);
}

TEST(Runner, EndOfTheEngineEndsTheRun)
{
    // The title menu's back key closes the app: nothing of the script runs after.
    RunResult r = runScript("wait 6\n" + backKey() + "wait 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back().text, "end");
    EXPECT_DOUBLE_EQ(r.lines.back().time, 6.017);
    EXPECT_TRUE(r.dumps.empty());
}

TEST(Runner, MalformedScriptOrCommandLineRunsNothing)
{
    struct Case {
        std::string script;
        std::vector<std::string> args;
        std::string stderrText;
    };
    const Case cases[] = {
        {"wait 1\ndump\nfly 3\n", {}, "script:3: unknown command: fly\n"},
        {"wait 1\n\n# fine\ntap 10\n", {}, "script:4: tap: expected 2 arguments, got 1\n"},
        {"setting AllowApplovin bool maybe\nwait 1\n", {}, "script:1: setting: not a bool (true or false): maybe\n"},
        {"wait 1\nwait 1O\n", {}, "script:2: wait: not a number: 1O\n"},
        {"wait 1\n", {"--ad-cards"}, "lumora: --ad-cards is for a window run\n"},
        {"wait 1\n",
         {"--ad-cards", "--platform", "jni"},
         "lumora: --ad-cards is the desktop stand-in's: not with --platform jni\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stderrText);
        RunResult r = runScript(c.script, {.extraArgs = c.args});
        EXPECT_EQ(r.exitCode, 2);
        // The whole of the error output is compared, so a second message would fail as well.
        EXPECT_EQ(r.stderrText, c.stderrText);
        EXPECT_EQ(r.trace, "");
        EXPECT_EQ(r.settingsAfter, "");  // not even the launch ran
    }
    RunResult r = runScript("", {.extraArgs = {"--banner", "left"}});
    EXPECT_EQ(r.exitCode, 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and leaves room for text after the message.
    EXPECT_EQ(r.stderrText.rfind("lumora: --banner: none, top or bottom, not left\n", 0), 0u) << r.stderrText;
    // The menus, then the activities in button order; an activity added after
    // the tenth follows them (assets.screens holds the whole list to the table).
    r = runScript("wait 1\n", {.extraArgs = {"--scene", "NoSuchScreen"}});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.trace, "");
    EXPECT_EQ(r.settingsAfter, "");
    EXPECT_EQ(r.stderrText.rfind("lumora: unknown scene NoSuchScreen; the screens: StartScreen, MainScreen, "
                                 "LevelScreen, Level1, Level2, Level5, Level4, Level8, Level6, Level7, Level3, "
                                 "Level9, Level10",
                                 0),
              0u)
        << r.stderrText;
    EXPECT_EQ(r.stderrText.back(), '\n');
    // One newline in all, and the check above puts it at the end: however long the list of screens
    // grows, the message stays a single line.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1);
}

// --help and --version answer on standard output, exit 0 and run nothing.
TEST(Runner, HelpSaysEveryOptionTheKeysTheScreensAndWhereFilesLive)
{
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        scenario::Process p = scenario::run({LUMORA_BINARY, flag});
        ASSERT_EQ(p.exitCode, 0) << p.err;
        EXPECT_EQ(p.err, "");
        // Each option starts a line of its own, with what it means after it
        // (on the next line for a long one).
        for (const char* option : {"--headless",
                                   "--script FILE",
                                   "--trace FILE",
                                   "--settings FILE",
                                   "--assets DIR",
                                   "--seed N",
                                   "--scene NAME",
                                   "--banner none|top|bottom",
                                   "--banner-scale F",
                                   "--package PATH",
                                   "--platform desktop|jni",
                                   "--classpath DIR",
                                   "--ad-cards",
                                   "--monkey N",
                                   "--verbose",
                                   "--frame-counts",
                                   "--check-frames copy|age|keep",
                                   "--desktop-file FILE",
                                   "--audio-trace FILE",
                                   "--help, -h",
                                   "--version"}) {
            // The newline and indent before the option make sure it is found as an entry of its
            // own and not as a mention inside another option's text.
            const std::string line = std::string("\n  ") + option;
            const size_t at = p.out.find(line);
            ASSERT_NE(at, std::string::npos) << option << "\n" << p.out;
            const char after = p.out[at + line.size()];
            // Either a blank follows and the meaning stands on the same line, or the line ends and
            // the next one is indented by at least nine blanks.
            EXPECT_TRUE(after == ' ' || (after == '\n' && p.out.compare(at + line.size(), 10, "\n         ") == 0))
                << option << " has no meaning beside it";
        }
        for (const char* key : {"\n  mouse ", "\n  Esc, Backspace ", "\n  M ", "\n  + / - ", "\n  F1 ", "\n  F2 ",
                                "\n  F3 ", "\n  F4 ", "\n  F11, Alt+Enter ", "\n  F12 "})
            EXPECT_NE(p.out.find(key), std::string::npos) << key;
        // Number and name are checked together, which pins the button order: button 3 opens
        // Level5. The comma keeps Level1 from being satisfied by Level10.
        for (const char* screen :
             {"StartScreen", "MainScreen", "LevelScreen", "1 Level1,", "2 Level2,", "3 Level5,", "4 Level4,",
              "5 Level8,", "6 Level6,", "7 Level7,", "8 Level3,", "9 Level9,", "10 Level10"})
            EXPECT_NE(p.out.find(screen), std::string::npos) << screen;
        for (const char* file : {"~/.config/lumora/settings.json", "desktop.json", "~/.local/state/lumora/lumora.log",
                                 "~/Pictures/Lumora/", "Exit status: 0"})
            EXPECT_NE(p.out.find(file), std::string::npos) << file;
        // Walks the text newline by newline; nl is declared beside at so that the step can start
        // the next line just behind the newline found. Lengths are in bytes, without the newline.
        for (size_t at = 0, nl; (nl = p.out.find('\n', at)) != std::string::npos; at = nl + 1)
            EXPECT_LE(nl - at, 88u) << "a line for an 80-column terminal: " << p.out.substr(at, nl - at);
    }
}

TEST(Runner, VersionIsOneLineThatThePhonesVersionNameAgreesWith)
{
    scenario::Process p = scenario::run({LUMORA_BINARY, "--version"});
    ASSERT_EQ(p.exitCode, 0) << p.err;
    EXPECT_EQ(p.err, "");
    const std::string gradle = scenario::readFile(LUMORA_SOURCE_DIR "/android/app/build.gradle");
    const std::string key = "versionName '";
    const size_t at = gradle.find(key);
    ASSERT_NE(at, std::string::npos) << "no versionName in android/app/build.gradle";
    // Takes what stands between the quotes after versionName: the length is the closing quote's
    // position less the start of the value. A value of 1.2 would require the output "lumora 1.2"
    // and a newline.
    const std::string phone = gradle.substr(at + key.size(), gradle.find('\'', at + key.size()) - at - key.size());
    EXPECT_EQ(p.out, "lumora " + phone + "\n");
}

}  // namespace
