// Damaged files (tests/fixtures/bad/) in place of real assets and of the
// settings file. Each must leave the game running with exactly one log line
// naming the file, and nothing else lost: the run's trace, that line left
// out, is the trace of the same run with the intact files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "engine/settings/Settings.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using scenario::RunOptions;
using scenario::RunResult;

using scenario::readFile;
using scenario::writeFile;

std::string fixture(const std::string& name)
{
    return readFile(fs::path(LUMORA_SOURCE_DIR) / "tests/fixtures/bad" / name);
}

struct TempDir : scenario::TempDir {
    TempDir() : scenario::TempDir("lumora-bad") {}
};

// The timed lines as text, without the log lines that name `file`.
std::vector<std::string> linesWithout(const RunResult& r, const std::string& file)
{
    std::vector<std::string> out;
    for (const auto& l : r.lines)
        if (l.kind != "log" || l.payload.find(file) == std::string::npos)
            out.push_back(std::to_string(l.time) + " " + l.text);
    return out;
}

int logLinesNaming(const RunResult& r, const std::string& file)
{
    int n = 0;
    for (const auto& l : r.lines) n += l.kind == "log" && l.payload.find(file) != std::string::npos;
    return n;
}

// The fireworks of a choice on the selection screen, padded with keys the
// game does not know to 12 MB: a valid description, far too large for one.
std::string hugeParticles()
{
    std::string real = readFile(fs::path(LUMORA_ASSETS_DIR) / "fireworksParticles.plist");
    size_t dict = real.find("<dict>") + 6;
    std::string pad;
    pad.reserve(12 << 20);
    for (int i = 0; pad.size() < (12u << 20); ++i)
        pad += "\t<key>unused" + std::to_string(i) + "</key>\n\t<string>padding padding padding</string>\n";
    return real.substr(0, dict) + "\n" + pad + real.substr(dict);
}

// The settings a store holds, then one key the game never reads holding a
// 10 MB string: valid JSON, far too large for the store.
std::string tenMegabyteSettings()
{
    return "{\"AllowApplovin\": false, \"PackageNameKestrel\": \"org/lumora/app\", \"scaleRate\": 0.9, \"notes\": \"" +
           std::string(10u << 20, 'x') + "\"}\n";
}

RunOptions options(std::string scene, std::vector<std::string> extraArgs = {},
                   std::optional<std::string> package = std::nullopt)
{
    RunOptions o;
    o.scene = std::move(scene);
    o.extraArgs = std::move(extraArgs);
    o.package = std::move(package);
    return o;
}

const std::string kChooseFirst = "wait 1\n" + scenario::tap(target::selectionButton) + "wait 1.5\n";  // button 1
const std::string kTurnPage = "wait 1\n" + scenario::tap(target::storyNext) + "wait 1\n";

struct BadAsset {
    const char* what;
    std::string bytes;
    const char* replaces;
    const char* scene;
    std::string script;
    const char* logLine;
};

TEST(BadFiles, ADamagedAssetIsOneLogLineAndTheScreenGoesOn)
{
    const BadAsset cases[] = {
        {"truncated PNG", fixture("truncated-header.png"), "LS_Next.png", "LevelScreen", kChooseFirst,
         "log lumora: asset: unreadable LS_Next.png"},
        {"PNG cut in its pixel data", fixture("truncated-data.png"), "LS_Next.png", "LevelScreen", kChooseFirst,
         "log lumora: asset: unreadable LS_Next.png"},
        {"empty MP3", fixture("empty.mp3"), "levelScreenVocal.mp3", "LevelScreen", kChooseFirst,
         "log lumora: asset: unplayable levelScreenVocal.mp3"},
        {"garbage font", fixture("garbage.ttf"), "Station.ttf", "Level1", kTurnPage,
         "log lumora: asset: unreadable Station.ttf"},
        {"malformed property list", fixture("malformed.plist"), "fireworksParticles.plist", "LevelScreen", kChooseFirst,
         "log lumora: asset: unreadable fireworksParticles.plist"},
        {"huge property list", hugeParticles(), "fireworksParticles.plist", "LevelScreen", kChooseFirst,
         "log lumora: asset: too large fireworksParticles.plist"},
    };
    for (const BadAsset& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult clean = scenario::runScript(c.script, options(c.scene));
        ASSERT_EQ(clean.exitCode, 0) << clean.stderrText;
        ASSERT_EQ(logLinesNaming(clean, c.replaces), 0) << "the sound assets already complain";

        scenario::LinkedAssets assets;
        assets.replace(c.replaces, c.bytes);
        RunResult bad = scenario::runScript(c.script, options(c.scene, {"--assets", assets.path()}));
        EXPECT_EQ(bad.exitCode, 0) << bad.stderrText;
        EXPECT_EQ(logLinesNaming(bad, c.replaces), 1) << bad.trace;
        EXPECT_TRUE(bad.has(c.logLine)) << bad.trace;
        EXPECT_EQ(linesWithout(bad, c.replaces), linesWithout(clean, c.replaces));
    }
    // The runs above did something worth comparing.
    RunResult chosen = scenario::runScript(kChooseFirst, options("LevelScreen"));
    EXPECT_TRUE(chosen.has("scene Level1 fade 0.5"));
    RunResult turned = scenario::runScript(kTurnPage, options("Level1"));
    EXPECT_TRUE(turned.has("sfx play pop_13.mp3"));
}

// A settings file that cannot be used is moved aside whole (its bytes kept in
// NAME.corrupt for whoever wants them) and the game starts as on a fresh store.
TEST(BadFiles, AnUnusableSettingsFileIsMovedAsideAndTheGameStartsFresh)
{
    const std::pair<const char*, std::string> cases[] = {
        {"settings: corrupt settings.json moved aside", fixture("settings-garbage.json")},
        {"settings: too large settings.json moved aside", tenMegabyteSettings()},
    };
    const std::string script = "wait 6\ntap 312 380\nwait 2\n";
    RunResult fresh = scenario::runScript(script);
    ASSERT_TRUE(fresh.has("scene MainScreen fade 0.5"));
    for (const auto& [line, bytes] : cases) {
        SCOPED_TRACE(line);
        TempDir dir;
        fs::path settings = dir.path / "settings.json";
        writeFile(settings, bytes);
        RunResult bad = scenario::runScript(script, options("", {"--settings", settings.string()}));
        EXPECT_EQ(bad.exitCode, 0) << bad.stderrText;
        EXPECT_EQ(logLinesNaming(bad, "settings.json"), 1) << bad.trace;
        EXPECT_TRUE(bad.has(std::string("log lumora: ") + line)) << bad.trace;
        EXPECT_EQ(linesWithout(bad, "settings.json"), linesWithout(fresh, "settings.json"));
        EXPECT_TRUE(readFile(dir.path / "settings.json.corrupt") == bytes) << "the damaged file was not kept";
        std::map<std::string, lum::Settings::Value> store;
        ASSERT_TRUE(lum::Settings::parse(readFile(settings), store));
        EXPECT_EQ(store.at("AllowApplovin"), lum::Settings::Value(false));
    }
}

// Values of the wrong type read as absent, with one line naming the file, and
// stay in the file as the platform side wrote them.
TEST(BadFiles, SettingsOfTheWrongTypeReadAsAbsentAndAreKept)
{
    TempDir dir;
    fs::path settings = dir.path / "settings.json";
    writeFile(settings, fixture("settings-wrong-types.json"));
    // No package from the runner: the file's number stands where the path should be.
    RunResult r = scenario::runScript("wait 6\nsetting scaleRate string 0.85\nwait 1.1\ndump\n",
                                      options("", {"--settings", settings.string()}, ""));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(logLinesNaming(r, "settings.json"), 1) << r.trace;
    EXPECT_TRUE(r.has("log lumora: settings: settings.json: PackageNameKestrel is not a string")) << r.trace;
    EXPECT_TRUE(r.has("log lumora: kestrel package name /AppActivity"));
    EXPECT_TRUE(r.has("scene MainScreen fade 0.5"));
    // A squeeze factor given as text is no squeeze.
    const auto* screen = r.find("Layer", "MainScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->sy, 1.0f);
    std::map<std::string, lum::Settings::Value> after;
    ASSERT_TRUE(lum::Settings::parse(readFile(settings), after));
    EXPECT_EQ(after.at("PackageNameKestrel"), lum::Settings::Value(7.0));
    EXPECT_EQ(after.at("scaleRate"), lum::Settings::Value(std::string("0.85")));
}

// Real decoders: in a window (off-screen, silent audio driver) a PNG whose
// pixel data is cut short is refused as in a headless run (one decoder serves
// both), and an MP3 of noise by SDL_mixer, where the headless audio reads
// headers only.
TEST(BadFiles, RealDecodersRefuseDamagedPicturesAndSounds)
{
    scenario::LinkedAssets assets;
    assets.replace("LS_Next.png", fixture("truncated-data.png"));
    assets.replace("levelScreenVocal.mp3", fixture("garbage.mp3"));
    TempDir dir;
    fs::path script = dir.path / "script.txt", trace = dir.path / "trace.txt";
    writeFile(script, kChooseFirst);
    std::vector<std::string> args = {LUMORA_BINARY,
                                     "--script",
                                     script.string(),
                                     "--trace",
                                     trace.string(),
                                     "--settings",
                                     (dir.path / "settings.json").string(),
                                     "--assets",
                                     assets.path(),
                                     "--scene",
                                     "LevelScreen"};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
    scenario::Process game = scenario::run(args, env);
    ASSERT_TRUE(game.started) << game.startError;
    ASSERT_TRUE(!game.signalled && game.exitCode == 0) << game.err;

    std::string text = readFile(trace);
    auto logLines = [&](const std::string& file) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.find("] log ") != std::string::npos && line.find(file) != std::string::npos)
                found.push_back(line.substr(line.find("] ") + 2));
        return found;
    };
    auto count = [&](const std::string& s) {
        int n = 0;
        for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(logLines("LS_Next.png"), std::vector<std::string>{"log lumora: asset: unreadable LS_Next.png"}) << text;
    EXPECT_EQ(logLines("levelScreenVocal.mp3"),
              std::vector<std::string>{"log lumora: asset: unplayable levelScreenVocal.mp3"})
        << text;
    EXPECT_EQ(count("scene Level1 fade 0.5"), 1) << "the choice did not go through:\n" << text;
}

}  // namespace
