// The runner's script grammar: what each line becomes, and the first malformed
// line reported with its number.
#include <gtest/gtest.h>

#include "desktop/Script.h"

namespace {

using lumora::desktop::Command;
using lumora::desktop::framesForSeconds;
using lumora::desktop::parseScript;
using lumora::desktop::ScriptError;
using K = Command::Kind;

TEST(RunnerScript, WaitRoundsUpToWholeFrames)
{
    struct Case {
        double seconds;
        long long frames;
    };
    // There are 60 frames to the second and any part of a frame costs a whole one: 0.017 s is 1.02
    // frames and becomes 2, and 0.0001 s becomes 1. Times like 0.1 and 5.1 have no exact binary
    // form, yet must give 6 and 306 without an extra frame.
    for (Case c : {Case{0, 0}, Case{1.0 / 60, 1}, Case{0.1, 6}, Case{0.5, 30}, Case{0.6, 36}, Case{5.1, 306},
                   Case{0.0001, 1}, Case{0.017, 2}, Case{60, 3600}, Case{0.35, 21}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(framesForSeconds(c.seconds), c.frames);
    }
}

TEST(RunnerScript, EveryCommandParses)
{
    const std::string text =
        "# a comment line\n"
        "wait 5.2   # trailing comment\n"
        "frames 3\n"
        "\n"
        "down 10 20.5\n"
        "move -1 1e2\n"
        "up 3 4\n"
        "cancel 5 6\n"
        "tap 384 512\n"
        "drag 1 2 3 4 5\n"
        "key 6\n"
        "background\n"
        "\tforeground\n"
        "setting AllowApplovin bool true\n"
        "setting scaleRate float 0.85\n"
        "setting PackageNameKestrel string org/lumora/app  with spaces  \n"
        "shot out/first.png\n"
        "dump\n";
    std::vector<Command> cs;
    ScriptError e;
    ASSERT_TRUE(parseScript(text, cs, e)) << e.text();
    const std::vector<std::pair<K, int>> kinds = {
        {K::Wait, 2},     {K::Frames, 3},   {K::Down, 5},  {K::Move, 6},        {K::Up, 7},          {K::Cancel, 8},
        {K::Tap, 9},      {K::Drag, 10},    {K::Key, 11},  {K::Background, 12}, {K::Foreground, 13}, {K::Setting, 14},
        {K::Setting, 15}, {K::Setting, 16}, {K::Shot, 17}, {K::Dump, 18}};
    // Stops the test on a mismatch, since the loop and the fixed indexes below could otherwise
    // read past the end.
    ASSERT_EQ(cs.size(), kinds.size());
    for (size_t i = 0; i < cs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cs[i].kind, kinds[i].first);
        EXPECT_EQ(cs[i].line, kinds[i].second);
    }
    // 5.2 s at 60 frames a second is 312; the trailing comment is not taken as an argument.
    EXPECT_EQ(cs[0].frames, 312);
    EXPECT_EQ(cs[1].frames, 3);
    EXPECT_EQ(cs[2].x1, 10);
    EXPECT_EQ(cs[2].y1, 20.5f);
    EXPECT_EQ(cs[3].x1, -1);
    EXPECT_EQ(cs[3].y1, 100);
    // drag reads x1 y1 x2 y2 frames, so 1 2 3 4 5 puts 4 in y2 and 5 in frames.
    EXPECT_EQ(cs[7].x1, 1);
    EXPECT_EQ(cs[7].y2, 4);
    EXPECT_EQ(cs[7].frames, 5);
    EXPECT_EQ(cs[8].key, 6);
    EXPECT_EQ(cs[11].name, "AllowApplovin");
    EXPECT_EQ(cs[11].type, Command::ValueType::Bool);
    EXPECT_TRUE(cs[11].boolValue);
    EXPECT_EQ(cs[12].type, Command::ValueType::Float);
    EXPECT_EQ(cs[12].floatValue, 0.85f);
    EXPECT_EQ(cs[13].type, Command::ValueType::String);
    // The value is the rest of the line: the double space inside it stays, the spaces at its end
    // go.
    EXPECT_EQ(cs[13].stringValue, "org/lumora/app  with spaces");
    // shot keeps its file name in name, the field that holds the key of a setting.
    EXPECT_EQ(cs[14].name, "out/first.png");
}

TEST(RunnerScript, MalformedLineIsReportedWithItsNumber)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // The lower limits differ: frames refuses -1 but allows 0, while drag needs at least 1 frame.
    // nan and inf are turned down as not being numbers, and 0,85 shows that the decimal mark has
    // to be a point.
    const Case cases[] = {
        {"jump 1 2", "unknown command: jump"},
        {"wait", "wait: expected 1 argument, got 0"},
        {"wait 1 2", "wait: expected 1 argument, got 2"},
        {"wait soon", "wait: not a number: soon"},
        {"wait -1", "wait: negative time: -1"},
        {"wait nan", "wait: not a number: nan"},
        {"frames 2.5", "frames: not a whole number: 2.5"},
        {"frames -1", "frames: must be at least 0: -1"},
        {"tap 1", "tap: expected 2 arguments, got 1"},
        {"tap 1 2x", "tap: not a number: 2x"},
        {"down 1 inf", "down: not a number: inf"},
        {"drag 0 0 10 10 0", "drag: must be at least 1: 0"},
        {"drag 0 0 10 10", "drag: expected 5 arguments, got 4"},
        {"key back", "key: not a whole number: back"},
        {"dump now", "dump: expected 0 arguments, got 1"},
        {"background 1", "background: expected 0 arguments, got 1"},
        {"setting AllowApplovin bool yes", "setting: not a bool (true or false): yes"},
        {"setting AllowApplovin bool 1", "setting: not a bool (true or false): 1"},
        {"setting scaleRate float 0,85", "setting: not a number: 0,85"},
        {"setting scaleRate double 1", "setting: unknown type double (bool, float or string)"},
        {"setting scaleRate float", "setting: expected KEY bool|float|string VALUE"},
        {"setting a bool true false", "setting: expected 3 arguments, got 4"},
        {"shot picture.jpg", "shot: the file name must end in .png: picture.jpg"},
        {"shot", "shot: expected 1 argument, got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Good lines before and after: the bad one is found wherever it is,
        // and nothing is handed back to run.
        std::string text = "wait 1\n# note\n" + std::string(c.line) + "\ndump\n";
        // Starts with one command, so the size check at the end notices an output that was cleared
        // as well as one that was added to; a script that fails must not change the count.
        std::vector<Command> cs = {Command{}};
        ScriptError e;
        ASSERT_FALSE(parseScript(text, cs, e));
        // The comment line counts too, which puts the bad line at 3.
        EXPECT_EQ(e.text(), "script:3: " + std::string(c.message));
        EXPECT_EQ(cs.size(), 1u);
    }
}

}  // namespace
