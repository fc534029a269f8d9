// Window runs of the real binary as a user meets them: a display that cannot
// be reached, the terminal and the log file, quitting on a signal, and the
// grown-ups' gate before the more-apps card. A private X server (Xvfb, its
// number chosen by itself) where a window must be seen; SDL's offscreen driver
// where only the window's own logic counts. HOME points into a fresh folder, so
// no test writes to the real one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop/WindowKit.h"
#include "engine/backends/image/PngImage.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

using namespace windowkit;
using scenario::backKey;
using scenario::repeat;
using scenario::tap;

int lineCount(const std::string& s)
{
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

TEST(WindowRun, AWindowThatCannotBeOpenedIsOneClearLineAndExitOne)
{
    const std::string display = unusedDisplay();
    struct Case {
        std::vector<std::string> env;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"DISPLAY=" + display}, "DISPLAY=" + display + " cannot be reached"},
        {{}, "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
    };
    for (const Case& c : cases) {
        Home home;
        auto started = Clock::now();
        scenario::Process p = scenario::run(gameCommand({}), home.env(c.env));
        double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        ASSERT_TRUE(p.started) << p.startError;
        EXPECT_EQ(p.exitCode, 1) << c.says;
        EXPECT_LT(seconds, 10.0) << "a run that cannot open its window ends at once";
        EXPECT_EQ(lineCount(p.err), 1) << p.err;
        EXPECT_NE(p.err.find("lumora: cannot open a window: " + c.says), std::string::npos) << p.err;
        EXPECT_NE(p.err.find("--headless"), std::string::npos) << "the line says what to do instead";
        EXPECT_EQ(p.out, "");
    }
}

TEST(WindowRun, TheTerminalShowsNoLayoutLinesAndTheLogFileHasThemAll)
{
    Home home;
    PrivateDisplay display(home.dir.path);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start: "
                                         << scenario::readFile((home.dir.path / "xvfb.err").string());
    // The selection screen logs its layout at start and at every tap.
    const std::string script = home.script("wait 0.5\ntap 384 512\nwait 0.3\ntap 700 100\nwait 0.3\n");
    const fs::path state = home.dir.path / "state";
    struct Case {
        bool verbose;
        std::vector<std::string> env;
        fs::path log;
    };
    const std::vector<Case> cases = {
        {false, {"DISPLAY=" + display.name()}, home.log()},
        {true, {"DISPLAY=" + display.name(), "XDG_STATE_HOME=" + state.string()}, state / "lumora/lumora.log"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--script", script, "--scene", "LevelScreen"};
        if (c.verbose) args.push_back("--verbose");
        scenario::Process p = scenario::run(gameCommand(args), home.env(c.env));
        ASSERT_EQ(p.exitCode, 0) << p.err;
        std::string terminal = p.out + p.err;
        std::string log = scenario::readFile(c.log.string());
        EXPECT_NE(log.find(" lumora: Name -> "), std::string::npos) << log;
        EXPECT_NE(log.find(" lumora: Pos_Levels["), std::string::npos) << log;
        EXPECT_NE(log.find(" main: kestrel_android_app_init"), std::string::npos) << log;
        EXPECT_EQ(terminal.find("Name -> ") != std::string::npos, c.verbose) << terminal;
        EXPECT_EQ(terminal.find("Pos_Levels[") != std::string::npos, c.verbose) << terminal;
        if (!c.verbose) {
            EXPECT_LE(lineCount(terminal), 1) << terminal;  // at most the sound notice
        }
    }
}

TEST(WindowRun, SigintSigtermAndSighupEndTheWindowPromptlyWithTheSettingsFlushed)
{
    Home home;
    PrivateDisplay display(home.dir.path);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string trace = (home.dir.path / "trace.txt").string();
        fs::remove(home.log());
        Child game(gameCommand({"--trace", trace}), home.env({"DISPLAY=" + display.name()}),
                   (home.dir.path / "out").string(), (home.dir.path / "err").string());
        ASSERT_TRUE(game.started());
        // Running once the start hook has logged and a few frames have passed.
        auto until = Clock::now() + std::chrono::seconds(30);
        while (scenario::readFile(home.log().string()).find("kestrel package name") == std::string::npos &&
               Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.signal(sig);
        // Half a second is the aim (about 0.1 s measured on an idle machine); the
        // bound only catches a hang, as the settings' fsync can stall on a busy disk.
        ASSERT_TRUE(game.wait(std::chrono::seconds(10))) << strsignal(sig) << " did not end the window";
        EXPECT_TRUE(WIFEXITED(game.status())) << strsignal(sig);
        EXPECT_EQ(WEXITSTATUS(game.status()), 0) << strsignal(sig);
        std::string t = scenario::readFile(trace);
        ASSERT_GE(t.size(), 2u);
        std::string last = t.substr(t.rfind('\n', t.size() - 2) + 1);
        EXPECT_NE(last.find("] settings flush"), std::string::npos) << "the last line: " << last;
        std::string settings = scenario::readFile((home.dir.path / ".config/lumora/settings.json").string());
        EXPECT_NE(settings.find("\"AllowApplovin\": false"), std::string::npos) << settings;
    }
}

// A real window shows each frame by copying only its changed boxes to the
// screen: after drags over the word search (a word missed, a word found), the
// screen holds exactly the picture a headless run draws whole, with nothing of
// a box left stale. Nothing else is presented whole on the way (no shot).
TEST(WindowRun, TheScreenShowsTheWholePictureAfterFramesShownInPart)
{
    Home home;
    PrivateDisplay display(home.dir.path, "768x1024x24", true);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // With seed 1, MUHAMMAD is the bottom row's fourth to eleventh letters.
    const std::string drags = "wait 1.5\ndrag 150 450 600 450 30\nwait 1\ndrag 208 204 608 204 30\n";
    const fs::path shot = home.dir.path / "whole.png", trace = home.dir.path / "trace.txt";
    scenario::Process headless =
        scenario::run(gameCommand({"--headless", "--seed", "1", "--scene", "Level2", "--script",
                                   home.script(drags + "wait 4\nshot " + shot.string() + "\n")}),
                      home.env());
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    lum::image::Picture whole;
    ASSERT_EQ(lum::image::decodePng(scenario::readFile(shot.string()), whole), lum::ImageFailure::None);

    Child game(gameCommand({"--script", home.script(drags + "wait 8\n"), "--scene", "Level2", "--seed", "1", "--trace",
                            trace.string()}),
               home.env({"DISPLAY=" + display.name()}), (home.dir.path / "out").string(),
               (home.dir.path / "err").string());
    ASSERT_TRUE(game.started());
    auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until && scenario::readFile(trace.string()).find("'MUHAMMAD'") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_LT(Clock::now(), until) << "the word was not found: " << scenario::readFile(trace.string());
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the board settles and is still
    int width = 0, height = 0;
    const std::vector<uint8_t> screen = screenPixels(home.dir.path / "Xvfb_screen0", width, height);
    ASSERT_TRUE(game.wait(std::chrono::seconds(60)));
    ASSERT_EQ(width, whole.width);
    ASSERT_EQ(height, whole.height);
    int differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(screen[size_t(i) * 3 + c]) - int(whole.rgba[size_t(i) * 4 + c])) > 1) {
                if (differing++ == 0) firstX = i % width, firstY = i / width;
                break;
            }
    EXPECT_EQ(differing, 0) << "pixels of the screen unlike the picture, the first at " << firstX << ", " << firstY
                            << " from the top left";
}

// --- the platform stand-in's answers ----------------------------------------------

// The lines of a trace file, each with its time stamp.
std::vector<std::string> traceLines(const fs::path& file)
{
    std::vector<std::string> lines;
    const std::string t = scenario::readFile(file.string());
    for (size_t at = 0; at < t.size();) {
        size_t nl = t.find('\n', at);
        if (nl == std::string::npos) nl = t.size();
        lines.push_back(t.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// The time of the first line holding `text` at or after `from`; -1 when none.
double timeOf(const std::vector<std::string>& lines, const std::string& text, double from = 0)
{
    for (const std::string& l : lines) {
        double t = -1;
        if (l.find(text) != std::string::npos && std::sscanf(l.c_str(), "[%lf]", &t) == 1 && t >= from) return t;
    }
    return -1;
}

int countOf(const std::vector<std::string>& lines, const std::string& text)
{
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

// A window run's trace is the headless run's, line for line and time for
// time, with the store's last flush as the window's end leaves it.
void expectSameTrace(const std::vector<std::string>& window, const std::vector<std::string>& headless)
{
    ASSERT_FALSE(window.empty());
    EXPECT_NE(window.back().find("] settings flush"), std::string::npos) << window.back();
    const std::vector<std::string> played(window.begin(), window.end() - 1);
    EXPECT_EQ(played.size(), headless.size());
    for (size_t i = 0; i < std::min(played.size(), headless.size()); ++i)
        if (played[i] != headless[i]) {
            ADD_FAILURE() << "line " << i + 1 << ": the window has\n  " << played[i] << "\nthe headless run\n  "
                          << headless[i];
            break;
        }
}

// The same choice twice on the selection screen: the second asks for an interstitial.
const std::string kSecondChoice = "wait 0.5\n" + tap(target::selectionButton) + "wait 1.6\n" + backKey() +
                                  "wait 0.4\n" + tap(target::popupYes) + "wait 0.8\n" + tap(target::selectionButton) +
                                  "wait 3\n";
// Hints used up, then the more-hints popup's video button.
const std::string kWordSearchHints =
    "wait 0.5\n" + repeat(tap(target::wordSearchHint) + "wait 0.3\n", 3) + tap(target::wordSearchHint) + "wait 0.5\n";
const std::string kWordSearchVideo = tap(target::wordSearchVideo);
const std::string kSpellingHints =
    "wait 0.5\n" + repeat(tap(target::spellingHint) + "wait 0.1\n", 3) + tap(target::spellingHint) + "wait 0.5\n";
const std::string kSpellingVideo = tap(target::spellingVideo);
constexpr const char* kAfterVideo = "wait 4\ndump\n";

struct AnswerCase {
    const char* name;
    const char* scene;
    std::string window;    // the script of the window run
    std::string headless;  // the same with the platform side's answers written in
    const char* call;      // the platform call the script makes
};

std::vector<AnswerCase> answerCases()
{
    // Headless a script is the platform side: "AllowApplovin" written right
    // after the video was asked for is what the phone without an ad network
    // does.
    const std::string paid = "setting AllowApplovin bool true\n";
    return {
        {"an interstitial", "LevelScreen", kSecondChoice, kSecondChoice, "showInterstitial"},
        {"a word search video", "Level2", kWordSearchHints + kWordSearchVideo + kAfterVideo,
         kWordSearchHints + kWordSearchVideo + paid + kAfterVideo, "ShowRewardedVideo"},
        {"a spelling video", "Level6", kSpellingHints + kSpellingVideo + kAfterVideo,
         kSpellingHints + kSpellingVideo + paid + kAfterVideo, "ShowRewardedVideo"},
    };
}

// The window runs on SDL's offscreen driver: only the platform side's answers count.
std::vector<std::string> windowTrace(const Home& home, const AnswerCase& c, std::vector<std::string> more = {})
{
    const fs::path trace = home.dir.path / "window.trace";
    std::vector<std::string> args = {"--seed",  "1",           "--scene", c.scene, "--script", home.script(c.window),
                                     "--trace", trace.string()};
    args.insert(args.end(), more.begin(), more.end());
    scenario::Process p = scenario::run(gameCommand(args), home.env({"SDL_VIDEODRIVER=offscreen"}));
    EXPECT_EQ(p.exitCode, 0) << p.err;
    return traceLines(trace);
}

TEST(WindowRun, TheDesktopAnswersThePlatformCallsAsThePhoneWithoutAnAdNetwork)
{
    for (const AnswerCase& c : answerCases()) {
        SCOPED_TRACE(c.name);
        Home home;
        const std::vector<std::string> window = windowTrace(home, c);
        const fs::path trace = home.dir.path / "headless.trace";
        scenario::Process h = scenario::run(gameCommand({"--headless", "--seed", "1", "--scene", c.scene, "--script",
                                                         home.script(c.headless), "--trace", trace.string()}),
                                            home.env());
        ASSERT_EQ(h.exitCode, 0) << h.err;
        const std::vector<std::string> headless = traceLines(trace);
        ASSERT_EQ(countOf(headless, std::string("AppActivity ") + c.call + " found"), 1) << "the script misses";
        expectSameTrace(window, headless);
        EXPECT_EQ(countOf(window, "lifecycle "), 0) << "no ad sends the game away";
        const std::string log = scenario::readFile(home.log().string());
        if (std::string(c.call) == "ShowRewardedVideo") {
            // Granted on the frame after the request, as on the phone.
            const double asked = timeOf(window, "ShowRewardedVideo");
            EXPECT_NEAR(timeOf(window, "settings set AllowApplovin false", asked), asked + scenario::kFrame, 0.002);
            EXPECT_NE(log.find("platform: rewarded video: no ad network, paid out at once"), std::string::npos) << log;
        }
    }
}

TEST(WindowRun, AdCardsPlayTheInterstitialAndTheVideoAsAnAdNetworkWould)
{
    for (const AnswerCase& c : answerCases()) {
        SCOPED_TRACE(c.name);
        Home home;
        const std::vector<std::string> window = windowTrace(home, c, {"--ad-cards"});
        const double asked = timeOf(window, std::string("AppActivity ") + c.call + " found");
        ASSERT_GE(asked, 0);
        if (std::string(c.call) == "showInterstitial") {
            // The game is in the background behind the card for 2 s, and its
            // activity starts only after it is back.
            EXPECT_NEAR(timeOf(window, "lifecycle background", asked), asked, 0.001);
            const double back = timeOf(window, "lifecycle foreground", asked);
            EXPECT_GE(back - asked, 2.0);
            EXPECT_LT(back - asked, 2.1);
            EXPECT_GT(timeOf(window, "scene Level1 fade 0.5", asked), back);
        } else {
            // The reward once the video card has played its 3 s.
            const double granted = timeOf(window, "settings set AllowApplovin false", asked);
            EXPECT_GE(granted - asked, 3.0);
            EXPECT_LT(granted - asked, 3.1);
            EXPECT_EQ(countOf(window, "lifecycle "), 0);
        }
    }
}

// The demo tour played in a real window gives the trace of the headless tour,
// line for line: nothing of the platform side holds the game up or sends it away.
TEST(WindowRun, TheTourInAWindowTracesAsTheHeadlessTour)
{
    Home home;
    PrivateDisplay display(home.dir.path);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string tour = scenario::readFile(LUMORA_SOURCE_DIR "/examples/tour.script");
    ASSERT_NE(tour.find("\nshot "), std::string::npos);
    // The tour, its shots into a folder of the test's own.
    std::vector<std::string> shots;
    auto tourShootingInto = [&](const fs::path& folder) {
        shots.clear();
        fs::create_directories(folder);
        std::string s;
        for (size_t at = 0; at < tour.size();) {
            size_t nl = tour.find('\n', at);
            if (nl == std::string::npos) nl = tour.size();
            std::string line = tour.substr(at, nl - at);
            if (line.rfind("shot ", 0) == 0) {
                shots.push_back(line.substr(5));
                line = "shot " + (folder / shots.back()).string();
            }
            s += line + "\n";
            at = nl + 1;
        }
        std::string script = folder.string() + ".script";
        scenario::writeFile(script, s);
        return script;
    };
    std::vector<std::string> traces[2];
    for (bool headless : {true, false}) {
        const fs::path folder = home.dir.path / (headless ? "headless" : "window");
        const fs::path trace = folder.string() + ".trace";
        std::vector<std::string> args = {"--seed",  "1",           "--script", tourShootingInto(folder),
                                         "--trace", trace.string()};
        std::vector<std::string> env;
        if (headless) args.insert(args.begin(), "--headless");
        else env.push_back("DISPLAY=" + display.name());
        scenario::Process p = scenario::run(gameCommand(args), home.env(env));
        ASSERT_EQ(p.exitCode, 0) << folder << ": " << p.err;
        traces[headless ? 0 : 1] = traceLines(trace);
        for (const std::string& shot : shots) EXPECT_TRUE(fs::exists(folder / shot)) << folder / shot;
    }
    const std::vector<std::string>& headless = traces[0];
    ASSERT_GT(countOf(headless, "scene Level10 fade 0.5"), 0) << "the tour visits every activity";
    ASSERT_GT(countOf(headless, "AppActivity showInterstitial found"), 0) << "the tour asks for interstitials";
    expectSameTrace(traces[1], headless);
}

// --- the grown-ups' corner --------------------------------------------------------

struct CornerCase {
    const char* name;
    // After the more-apps button was pressed and the corner is up; "PASS" and
    // "WRONG" stand for the taps on the gate's answers (found headless: the
    // same seed draws the same sums).
    std::string script;
    std::vector<const char*> logged;  // lines of the log file, in order
    bool leaves;                      // back to the game
};

class WindowCorner : public ::testing::TestWithParam<CornerCase> {};

TEST_P(WindowCorner, AnswersTheMoreAppsButton)
{
    const CornerCase& c = GetParam();
    Home home;
    const std::string opening = "wait 0.5\n" + tap(target::selectionMoreApps) + "wait 1.0\n";
    const scenario::RunOptions headless{.scene = "LevelScreen", .seed = 3};
    std::string rest = c.script;
    if (auto at = rest.find("PASS"); at != std::string::npos)
        rest.replace(at, 4, scenario::passingTheGate(opening, headless).substr(opening.size()));
    if (auto at = rest.find("WRONG"); at != std::string::npos)
        rest.replace(at, 5, scenario::tapAnswer(scenario::runScript(opening, headless), 1, false));
    std::string script = home.script(opening + rest + "wait 0.3\n");
    scenario::Process p = scenario::run(gameCommand({"--script", script, "--scene", "LevelScreen", "--seed", "3"}),
                                        home.env({"SDL_VIDEODRIVER=offscreen"}));
    ASSERT_EQ(p.exitCode, 0) << p.err;
    std::string log = scenario::readFile(home.log().string());
    size_t at = log.find("corner: the gate, sum 1 of 2: ");
    EXPECT_NE(at, std::string::npos) << log;
    for (const char* line : c.logged) {
        at = log.find(line, at == std::string::npos ? 0 : at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << log;
    }
    EXPECT_EQ(log.find("corner: back to the game") != std::string::npos, c.leaves) << log;
}

INSTANTIATE_TEST_SUITE_P(
    WindowRun, WindowCorner,
    ::testing::Values(
        CornerCase{
            "TheBackButtonReturns", tap(target::cornerBack), {"corner: back to the game (the back button)"}, true},
        CornerCase{"TheBackKeyReturns", backKey(), {"corner: back to the game (the back key)"}, true},
        CornerCase{"AWrongAnswerReturns", "WRONG", {"corner: back to the game (a wrong answer)"}, true},
        CornerCase{"TapsOnNothingDoNothing", "tap 40 40\ntap 700 1000\ntap 384 660\n", {}, false},
        CornerCase{"PassedItLeadsToTheStorePageCard",
                   "PASS\n" + tap(target::cornerMoreApps) + "wait 0.3\ntap 384 512\n",  // a tap on the card closes it
                   {"corner: the gate is passed", "corner: more apps: the store page",
                    "platform: more apps: the store page's card is shown", "platform: more apps: the card was closed"},
                   false}),
    [](const ::testing::TestParamInfo<CornerCase>& i) { return std::string(i.param.name); });
