// The monkey: a run of the real game that reaches every screen and breaks
// nothing, repeats byte for byte, and checks that do fire on screens made to
// break them (input left off, a leaked node, a settings file spoilt behind the
// store's back).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/ScreenTable.h"
#include "desktop/Monkey.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;
using lumora::desktop::Monkey;
using lumora::desktop::MonkeyHost;

using scenario::readFile;

struct TempDir : scenario::TempDir {
    TempDir() : scenario::TempDir("lumora-monkey") {}
};

using Ran = scenario::Process;

// The real binary with these arguments.
Ran runLumora(std::vector<std::string> args)
{
    args.insert(args.begin(), LUMORA_BINARY);
    return scenario::run(std::move(args));
}

Ran runMonkey(long long events, unsigned seed, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"--headless", "--monkey", std::to_string(events), "--seed", std::to_string(seed)};
    args.insert(args.end(), more.begin(), more.end());
    return runLumora(args);
}

TEST(Monkey, ReachesEveryScreenAndBreaksNothing)
{
    Ran r = runMonkey(20000, 11);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The summary is the only line, so also the last one.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        r.out, m, std::regex(R"(monkey: events=20000 seconds=([0-9]+\.[0-9]{3}) screens=(\S+) broken=0\n)")))
        << r.out;
    EXPECT_GT(std::stod(m[1]), 20000 / 60.0) << "every event takes at least a frame";
    // The game's table against the monkey's own lists: a screen either one misses
    // is absent from the summary or never entered.
    std::vector<std::string> screens(lumora::kMenuScreens.begin(), lumora::kMenuScreens.end());
    screens.insert(screens.end(), lumora::kActivities.begin(), lumora::kActivities.end());
    std::string list = "," + m[2].str() + ",";
    for (const std::string& s : screens) {
        std::smatch count;
        ASSERT_TRUE(std::regex_search(list, count, std::regex("," + s + ":([0-9]+),"))) << s;
        EXPECT_GT(std::stoi(count[1]), 0) << s << " never entered";
    }
}

TEST(Monkey, TheSameSeedPlaysTheSameTraceByteForByte)
{
    TempDir dir;
    std::string a = (dir.path / "a.trace").string(), b = (dir.path / "b.trace").string(),
                c = (dir.path / "c.trace").string();
    Ran first = runMonkey(3000, 5, {"--trace", a});
    Ran again = runMonkey(3000, 5, {"--trace", b});
    Ran other = runMonkey(3000, 6, {"--trace", c});
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out, again.out);
    std::string traceA = readFile(a);
    EXPECT_GT(traceA.size(), 10000u);
    EXPECT_NE(traceA.find("] monkey tap "), std::string::npos) << "the events are in the trace";
    EXPECT_TRUE(traceA == readFile(b)) << "two runs of seed 5 differ";
    EXPECT_FALSE(traceA == readFile(c)) << "seeds 5 and 6 played the same";
}

TEST(Monkey, PlaysHeadlessAndInsteadOfAScriptOnly)
{
    EXPECT_EQ(runMonkey(10, 1, {"--script", "/dev/null"}).exitCode, 2);
    EXPECT_EQ(runLumora({"--monkey", "10"}).exitCode, 2);
    EXPECT_EQ(runLumora({"--headless", "--monkey", "0"}).exitCode, 2);
}

// --- the checks, on screens made to break them ---------------------------------

// A screen with one big button; what a press does is up to the test.
class TestScreen : public lum::Layer {
public:
    TestScreen(const char* cls, std::function<void(TestScreen&)> onPress) : cls_(cls), onPress_(std::move(onPress)) {}
    const char* className() const override { return cls_; }
    bool init() override
    {
        if (!Layer::init()) return false;
        auto* button = lum::Node::create();
        button->setContentSize({300, 300});
        button->setPosition(234, 362);
        addChild(button);
        addTouchListener({.began = [this](const lum::Touches&) { onPress_(*this); }});
        return true;
    }

private:
    const char* cls_;
    std::function<void(TestScreen&)> onPress_;
};

lum::Scene* sceneOf(const char* cls, std::function<void(TestScreen&)> onPress)
{
    auto* scene = lum::Scene::create();
    scene->addChild(lum::Node::makeNode<TestScreen>(cls, std::move(onPress)));
    return scene;
}

struct MonkeyResult {
    int broken = 0;
    std::string out;
};

// The monkey in this process over the scene `first` makes, with `eachFrame`
// run after every frame.
MonkeyResult play(const std::function<lum::Scene*()>& first, long long events, std::function<void()> eachFrame = {})
{
    TempDir dir;
    Monkey monkey(events, 3);
    lum::Director& d = lum::Director::get();
    d.reset();
    lum::Backends b;
    b.renderer = monkey.countTextures(lum::headless::createNullRenderer());
    d.setBackends(std::move(b));
    d.setDrawEveryFrame(false);
    lum::Settings::get().open((dir.path / "settings.json").string());
    lum::Settings::get().platformSetBool("AllowApplovin", false);
    d.runWithScene(first());
    MonkeyHost host{.frame =
                        [&] {
                            d.mainLoop(1.0 / 60);
                            if (eachFrame) eachFrame();
                            return !d.hasEnded();
                        },
                    .background = [&] { d.stopAnimation(); },
                    .foreground = [&] { d.startAnimation(); },
                    .relaunch = [] { return false; }};
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    MonkeyResult r;
    r.broken = monkey.run(host, out);
    std::fclose(out);
    r.out.assign(text, size);
    std::free(text);
    d.reset();
    lum::Settings::get().open("");
    return r;
}

void inputOff() { lum::Director::get().dispatcher().setEnabled(false); }
void inputOn() { lum::Director::get().dispatcher().setEnabled(true); }

TEST(MonkeyChecks, InputLeftOffForGoodIsBroken)
{
    MonkeyResult r = play([] { return sceneOf("Level3", [](TestScreen&) { inputOff(); }); }, 300);
    EXPECT_GE(r.broken, 1);
    EXPECT_NE(r.out.find("monkey: broken: input off for 2 s on Level3 with no timer or scene change to switch it on"),
              std::string::npos)
        << r.out;
}

TEST(MonkeyChecks, InputOffWithATimerToSwitchItOnIsFine)
{
    // Off for 5 s at a time: longer than 2 s, but a timer is pending that ends it.
    int presses = 0;
    MonkeyResult r = play(
        [&] {
            return sceneOf("Level3", [&](TestScreen& s) {
                ++presses;
                inputOff();
                s.scheduleOnce([](float) { inputOn(); }, 5, "on");
            });
        },
        300);
    EXPECT_EQ(r.broken, 0) << r.out;
    EXPECT_GE(presses, 5) << "input was hardly ever off";
}

TEST(MonkeyChecks, ANodeAliveOutsideTheSelectionScreenIsALeak)
{
    static std::vector<lum::Ref<lum::Node>> leaked;
    std::function<void(TestScreen&)> press = [&](TestScreen&) {
        leaked.emplace_back(lum::Node::create());  // kept by no tree: a leak
        lum::Director::get().replaceScene(sceneOf("LevelScreen", press), 0.1f);
    };
    MonkeyResult r = play([&] { return sceneOf("LevelScreen", press); }, 200);
    leaked.clear();
    EXPECT_GE(r.broken, 1);
    EXPECT_NE(r.out.find("alive on entering LevelScreen"), std::string::npos) << r.out;
}

TEST(MonkeyChecks, ASpoiltSettingsFileIsBrokenOnce)
{
    int frames = 0;
    MonkeyResult r = play([] { return sceneOf("Level1", [](TestScreen&) {}); }, 200,
                          [&] {
                              if (++frames == 100)
                                  std::ofstream(lum::Settings::get().path(), std::ios::trunc)
                                      << "{\"AllowApplovin\": tr";
                          });
    EXPECT_EQ(r.broken, 1) << r.out;
    EXPECT_NE(r.out.find("monkey: broken: settings: the file does not parse"), std::string::npos) << r.out;
}

}  // namespace
