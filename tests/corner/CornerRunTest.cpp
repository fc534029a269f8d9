// The corner in a whole run of the game (the real binary, headless): the
// choices kept across starts on both platform sides, music off over the tour,
// the game beneath it untouched, and what a damaged file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

using scenario::backKey;
using scenario::passingTheGate;
using scenario::RunOptions;
using scenario::RunResult;
using scenario::runScript;
using scenario::tap;

// The selection screen's more-apps button asks for showMore 0.5 s after the tap.
const std::string kOpenOnSelection = "wait 0.2\n" + tap(target::selectionMoreApps) + "wait 0.6\n";
// The title menu's more-apps button once it has landed: the middle of its box.
constexpr lum::Vec2 kTitleMoreApps{224, 76};
const std::string kTapMusic = tap(target::cornerMusic) + "wait 0.2\n";
const std::string kTapQuieter = tap(target::cornerQuieter) + "wait 0.2\n";
const std::string kTapBack = tap(target::cornerBack) + "wait 0.2\n";

std::vector<std::string> gameLines(const RunResult& r)
{
    std::vector<std::string> out;
    std::istringstream in(r.trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("] log corner: ") == std::string::npos) out.push_back(line);
    return out;
}

}  // namespace

TEST(CornerRun, TheChoicesAreKeptAcrossTwoStartsOnBothPlatforms)
{
    for (const char* platform : {"desktop", "jni"}) {
        SCOPED_TRACE(platform);
        scenario::TempDir dir;
        const std::string file = (dir.path / "desktop.json").string();
        const std::string audio = (dir.path / "audio.trace").string();
        RunOptions first{.scene = "LevelScreen", .extraArgs = {"--platform", platform, "--desktop-file", file}};
        std::string script = passingTheGate(kOpenOnSelection, first);
        script += kTapMusic;
        for (int i = 0; i < 3; ++i) script += kTapQuieter;
        script += kTapBack;
        RunResult r = runScript(script, first);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.has("log corner: the gate is passed: the family's choices (music on, sound level 10 of 10)"))
            << r.trace;
        EXPECT_TRUE(r.has("log corner: music off"));
        EXPECT_TRUE(r.has("log corner: sound level 7 of 10"));
        EXPECT_TRUE(r.has("log corner: back to the game (the back button)"));
        std::string kept = scenario::readFile(file);
        EXPECT_NE(kept.find("\"music\": false"), std::string::npos) << kept;
        EXPECT_NE(kept.find("\"volume\": 0.7"), std::string::npos) << kept;
        EXPECT_EQ(r.settingsAfter.find("music"), std::string::npos) << "not the game's store: " << r.settingsAfter;

        // The next start: the title music is silent from its first play, and
        // the corner shows what was chosen.
        RunOptions second{.scene = "MainScreen",
                          .extraArgs = {"--platform", platform, "--desktop-file", file, "--audio-trace", audio}};
        RunResult again = runScript(passingTheGate("wait 5.5\n" + tap(kTitleMoreApps) + "wait 0.8\n", second), second);
        ASSERT_EQ(again.exitCode, 0) << again.stderrText;
        EXPECT_TRUE(again.has("log corner: the gate is passed: the family's choices (music off, sound level 7 of 10)"))
            << again.trace;
        std::string heard = scenario::readFile(audio);
        EXPECT_NE(heard.find("[0.500] effect 0 play Brindlewick.mp3 gain 0 loop 0"), std::string::npos) << heard;
    }
}

TEST(CornerRun, MusicOffSilencesTheTourMusicAndNothingElse)
{
    // The tour without its pictures (the sounds and the game are the same).
    std::string tour;
    std::istringstream in(scenario::readFile(std::string(LUMORA_SOURCE_DIR) + "/examples/tour.script"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("shot ", 0) != 0) tour += line + "\n";
    ASSERT_FALSE(tour.empty());

    scenario::TempDir dir;
    auto play = [&](const char* name, const std::string& choices) {
        std::string file = (dir.path / (std::string(name) + ".json")).string();
        if (!choices.empty()) scenario::writeFile(file, choices);
        std::string audio = (dir.path / (std::string(name) + ".audio")).string();
        RunResult r = runScript(tour, {.extraArgs = {"--desktop-file", file, "--audio-trace", audio}});
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        std::vector<std::string> heard;
        std::istringstream lines(scenario::readFile(audio));
        for (std::string line; std::getline(lines, line);) heard.push_back(line);
        return std::make_pair(r, heard);
    };
    auto [onRun, on] = play("on", "");
    auto [offRun, off] = play("off", "{\"music\": false}");

    EXPECT_EQ(onRun.trace, offRun.trace);  // the game's own trace, byte for byte
    ASSERT_EQ(on.size(), off.size());
    const std::regex kMusicPlay(R"((\[[\d.]+\] effect \d+ play (Brindlewick|bg_music_crossword)\.mp3 gain )(\S+)(.*))");
    int musicPlays = 0, tracks = 0;
    for (size_t i = 0; i < on.size(); ++i) {
        std::smatch a, b;
        if (std::regex_match(on[i], a, kMusicPlay)) {
            ASSERT_TRUE(std::regex_match(off[i], b, kMusicPlay)) << off[i];
            EXPECT_EQ(a[1].str() + a[4].str(), b[1].str() + b[4].str());
            EXPECT_GT(std::stod(a[3]), 0) << on[i];
            EXPECT_EQ(b[3], "0") << off[i];  // played silent
            ++musicPlays;
        } else if (on[i].find("music gain") != std::string::npos) {
            EXPECT_EQ(on[i].substr(on[i].find(']')), "] music gain 1");
            EXPECT_EQ(off[i].substr(off[i].find(']')), "] music gain 0") << "before the track starts";
            EXPECT_NE(i + 1 < off.size() ? off[i + 1].find("music play bg_music_crossword.mp3") : std::string::npos,
                      std::string::npos);
            ++tracks;
        } else {
            EXPECT_EQ(on[i], off[i]);  // every other sound as before
        }
    }
    EXPECT_GE(musicPlays, 1);  // the title music
    EXPECT_GE(tracks, 1);      // the spelling board's
    for (const std::string& line : off)
        EXPECT_EQ(std::regex_search(line, std::regex(R"(effect \d+ gain [^0])")), false) << line;
}

TEST(CornerRun, TheGameRunsOnBeneathTheCornerUntouched)
{
    // On the stories: narration and timers run while the corner shows. The
    // corner is used (gate passed, music off, quieter, a slip) and left, or
    // opened and left at once after the same time; then the same taps on the
    // game. The game's lines are the same, byte for byte.
    RunOptions o{.scene = "Level1"};
    const std::string open = "wait 0.3\n" + tap(target::panelMoreApps) + "wait 0.7\n";
    const std::string after = "wait 0.5\n" + tap(target::panelBack) + "wait 0.5\n" + tap(target::popupYes) + "wait 1\n";
    // The slip: down on the music switch, off it and up elsewhere.
    std::string used = passingTheGate(open, o) + kTapMusic + kTapQuieter + scenario::down(target::cornerMusic) +
                       "move 384 500\nwait 0.2\nup 384 500\nwait 0.2\n" + kTapBack;
    // The same frames with nothing for the corner but the back key at the end.
    std::string idle;
    std::istringstream in(used.substr(open.size()));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("tap ", 0) == 0) idle += "frames 1\n";
        else if (line.rfind("wait ", 0) == 0) idle += line + "\n";
    }
    idle += backKey();

    RunResult a = runScript(used + after, o);
    RunResult b = runScript(open + idle + after, o);
    ASSERT_EQ(a.exitCode, 0) << a.stderrText;
    EXPECT_TRUE(a.has("log corner: music off")) << a.trace;
    EXPECT_TRUE(a.has("log corner: back to the game (the back button)"));
    EXPECT_TRUE(b.has("log corner: back to the game (the back key)")) << b.trace;
    EXPECT_TRUE(a.has("scene LevelScreen fade 0.1")) << "the game heard the taps after the corner";
    EXPECT_EQ(gameLines(a), gameLines(b));
}

TEST(CornerRun, ADamagedOrImpossibleValueIsOneLineAndTheDefault)
{
    struct Case {
        const char* file;
        const char* line;  // "" = none
        const char* titleGain;
    };
    const Case cases[] = {
        {"{\"music\": false, \"volume\": 0.3, \"muted\": false}", "", "0"},
        {"{\"music\": \"no\"}", "settings: desktop.json: music is not true or false; music on", "1"},
        {"{\"music\": false, \"volume\": 7}", "settings: desktop.json: volume is not a number from 0 to 1; full volume",
         "0"},
        {"{\"volume\": -0.5}", "settings: desktop.json: volume is not a number from 0 to 1; full volume", "1"},
        {"{\"muted\": 1}", "settings: desktop.json: muted is not true or false; not muted", "1"},
        {"{\"music\": false", "settings: corrupt desktop.json moved aside", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        scenario::TempDir dir;
        std::string file = (dir.path / "desktop.json").string(), audio = (dir.path / "audio").string();
        scenario::writeFile(file, c.file);
        RunResult r = runScript("wait 0.6\n",
                                {.scene = "MainScreen", .extraArgs = {"--desktop-file", file, "--audio-trace", audio}});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.count("desktop.json"), *c.line ? 1 : 0) << r.trace;
        if (*c.line) {
            EXPECT_TRUE(r.has(std::string("log lumora: ") + c.line)) << r.trace;
        }
        EXPECT_NE(scenario::readFile(audio).find(std::string("play Brindlewick.mp3 gain ") + c.titleGain + " "),
                  std::string::npos)
            << scenario::readFile(audio);
    }
}

TEST(CornerRun, BothPlatformsDrawTheSameCorner)
{
    // The gate and the choices as the desktop and the phone's layer (over
    // JNI) draw them: the same pictures. build/corner-shots/ keeps them for
    // a look.
    const std::string shots = std::string(LUMORA_BUILD_DIR) + "/corner-shots";
    std::filesystem::create_directories(shots);
    for (const char* platform : {"desktop", "jni"}) {
        SCOPED_TRACE(platform);
        RunOptions o{.scene = "LevelScreen", .extraArgs = {"--platform", platform}};
        std::string gate = shots + "/gate-" + platform + ".png", choices = shots + "/choices-" + platform + ".png";
        std::string script = kOpenOnSelection + "shot " + gate + "\n";
        script = passingTheGate(script, o) + "shot " + choices + "\n";
        RunResult r = runScript(script, o);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_FALSE(scenario::readFile(gate).empty());
        EXPECT_FALSE(scenario::readFile(choices).empty());
        EXPECT_NE(scenario::readFile(gate), scenario::readFile(choices));
    }
    EXPECT_EQ(scenario::readFile(shots + "/gate-desktop.png"), scenario::readFile(shots + "/gate-jni.png"));
    EXPECT_EQ(scenario::readFile(shots + "/choices-desktop.png"), scenario::readFile(shots + "/choices-jni.png"));
}
