// The settings store: values and types, what a file may hold, corrupt files,
// failed writes (refused, full disk) and the game's trace lines.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;
using lum::Settings;

using scenario::readFile;
using scenario::writeFile;

// Adds a listing to the shared temporary folder, so a test can compare everything that is in the
// folder and notice files that should not be there.
struct TempDir : scenario::TempDir {
    TempDir() : scenario::TempDir("lumora-settings") {}
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list. Folders and links are listed by name like files.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Captures the trace into a string for the life of the object.
struct TraceCapture {
    // The stream writes its buffer's address and length into these two. They must stay declared
    // before f: members are initialised in order, and their own initialisers would otherwise wipe
    // what open_memstream has stored.
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    TraceCapture() { lum::Trace::get().setSink(f); }
    ~TraceCapture()
    {
        // The sink is detached first, so the trace never holds a closed stream. The buffer is
        // freed last because closing still writes to it, and it belongs to the caller of
        // open_memstream.
        lum::Trace::get().setSink(nullptr);
        std::fclose(f);
        std::free(buf);
    }
    std::string text()
    {
        // The buffer and size are up to date only after a flush. The text is copied out because
        // later writes may move the buffer.
        std::fflush(f);
        return std::string(buf, size);
    }
    int count(const std::string& s)
    {
        std::string t = text();
        int n = 0;
        // The search goes on one character after each hit, so overlapping matches count
        // separately.
        for (size_t p = t.find(s); p != std::string::npos; p = t.find(s, p + 1)) ++n;
        return n;
    }
};

// Values written by both the game's setters and the platform's must come back from disk with their
// types. A getter asked for another type answers as for a missing key: false, 0 or an empty
// string.
TEST(SettingsStore, ValuesSurviveReopenAndOtherTypesReadAsAbsent)
{
    TempDir dir;
    std::string path = (dir.path / "settings.json").string();
    Settings& s = Settings::get();
    s.open(path);
    s.setBool("flag", true);
    s.setFloat("scaleRate", 0.85f);
    s.setString("PackageNameKestrel", "org/lumora/app");
    s.platformSetBool("banner_pos_top", false);
    ASSERT_TRUE(s.flush());

    // Opening the same path again makes the reads below come from the file, not from what the
    // setters left in memory.
    s.open(path);
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_EQ(s.getFloat("scaleRate"), 0.85f);
    EXPECT_EQ(s.getString("PackageNameKestrel"), "org/lumora/app");
    EXPECT_FALSE(s.getBool("banner_pos_top"));
    // The float is written as the decimal it was given, for the platform side.
    EXPECT_NE(readFile(path).find("0.85"), std::string::npos);
    // 0.85f widened to double is 0.8500000238..., so these digits in the file would show that the
    // widened value was written instead of the short decimal.
    EXPECT_EQ(readFile(path).find("0.8500000"), std::string::npos);

    struct Read {
        const char* key;
        bool b;
        float f;
        const char* str;
    };
    for (Read r : {Read{"flag", true, 0, ""}, Read{"scaleRate", false, 0.85f, ""},
                   Read{"PackageNameKestrel", false, 0, "org/lumora/app"}, Read{"absent", false, 0, ""}}) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.getBool(r.key), r.b);
        EXPECT_EQ(s.getFloat(r.key), r.f);
        EXPECT_EQ(s.getString(r.key), r.str);
    }
    // The store is one object shared by the whole process, so it is turned away from this folder
    // before the test ends.
    s.open("");
}

TEST(SettingsStore, ParseKeepsTopLevelScalarsOfAnObjectOnly)
{
    // A text, whether it parses, and the keys that must remain. A refused text must leave no keys,
    // even when a good object stood before the damage.
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> keys;
    };
    // Nested objects, arrays and null are dropped without failing the parse, while anything but
    // blanks after the closing brace does fail it. The texts with a zero byte give their length,
    // since a plain literal would be cut at that byte.
    const Case cases[] = {
        {R"({"AllowApplovin": false, "scaleRate": 0.85, "p": "a/b"})", true, {"AllowApplovin", "p", "scaleRate"}},
        {R"({})", true, {}},
        {R"({"n": {"deep": 1}, "a": [1, {"x": 2}], "z": null, "k": 3})", true, {"k"}},
        {R"({"k": 1, "k": true})", true, {"k"}},  // the last one wins
        {"  \n{\"k\": -12}\n", true, {"k"}},
        {"", false, {}},
        {"[]", false, {}},
        {"[{\"k\": 1}]", false, {}},
        {"\"text\"", false, {}},
        {"42", false, {}},
        {"null", false, {}},
        {R"({"k": 1)", false, {}},
        {R"({"k": 1} {"j": 2})", false, {}},
        {R"({"k": 1},)", false, {}},
        {"{\"k\": \"\xff\xfe\"}", false, {}},         // not UTF-8
        {std::string("{\"k\": 1}\0", 9), false, {}},  // a zero-filled tail
        {std::string("{\"k\": 1}\0junk", 13), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::map<std::string, Settings::Value> out;
        ASSERT_EQ(Settings::parse(c.text, out), c.ok);
        std::vector<std::string> keys;
        // The map hands out its keys in sorted order, which is why the expected lists are sorted
        // and not in the order of the text.
        for (auto& [k, v] : out) keys.push_back(k);
        EXPECT_EQ(keys, c.keys);
    }
    std::map<std::string, Settings::Value> out;
    ASSERT_TRUE(Settings::parse(R"({"b": true, "f": 2.5, "s": "x"})", out));
    EXPECT_EQ(out.at("b"), Settings::Value(true));
    EXPECT_EQ(out.at("f"), Settings::Value(2.5));
    EXPECT_EQ(out.at("s"), Settings::Value(std::string("x")));
}

// Quotes, backslashes and control characters must be escaped on the way out. The string that is
// not UTF-8 must not spoil the whole file, since parse refuses such bytes; its value is not
// compared, only that its key still counts. An empty key is a key like others.
TEST(SettingsStore, SerializedStoreParsesBackWhateverTheStrings)
{
    std::map<std::string, Settings::Value> in = {
        {"quote\"back\\slash", std::string("line\nbreak\ttab")},
        {"bad utf8", std::string("\xc3\x28")},
        {"", 1e300},
        {"neg", -0.5},
        {"yes", true},
    };
    std::map<std::string, Settings::Value> out;
    ASSERT_TRUE(Settings::parse(Settings::serialize(in), out));
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(out.at("quote\"back\\slash"), in.at("quote\"back\\slash"));
    EXPECT_EQ(out.at("neg"), in.at("neg"));
}

TEST(SettingsStore, HostileInputNeverThrowsAndNeverHangs)
{
    // Random mutations of a valid file: parse answers true or false, nothing else.
    std::mt19937 rng(7);
    const std::string base = R"({"AllowApplovin": false, "scaleRate": 0.85, "x": [1, {"y": "z"}], "s": "\u00e9"})";
    for (int i = 0; i < 3000; ++i) {
        std::string t = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which is right for an insertion at the end but
            // not for erasing or overwriting; those two skip the edit then.
            size_t at = rng() % (t.size() + 1);
            switch (rng() % 3) {
            case 0:
                t.insert(at, 1, static_cast<char>(rng()));
                break;
            case 1:
                if (at < t.size()) t.erase(at, 1);
                break;
            default:
                if (at < t.size()) t[at] = static_cast<char>(rng());
                break;
            }
        }
        std::map<std::string, Settings::Value> out;
        EXPECT_NO_THROW(Settings::parse(t, out));
    }
    // 10 MB of nesting under one key, and a huge flat object: both are read.
    std::string deep = "{\"a\": 1, \"n\": " + std::string(5'000'000, '[') + std::string(5'000'000, ']') + "}";
    std::map<std::string, Settings::Value> out;
    EXPECT_TRUE(Settings::parse(deep, out));
    EXPECT_EQ(out.size(), 1u);
    std::string flat = "{";
    for (int i = 0; i < 400'000; ++i) flat += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // The loop leaves a trailing comma, which JSON forbids before a brace, so one more key closes
    // the object: 400,000 + 1. Parse itself takes texts of this size; the 1 MiB limit belongs to
    // open.
    flat += "\"end\": true}";
    out.clear();
    EXPECT_TRUE(Settings::parse(flat, out));
    EXPECT_EQ(out.size(), 400'001u);
}

TEST(SettingsStore, CorruptFileIsMovedAsideLoggedOnceAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::string content;
    };
    // An empty file counts as corrupt too, and a valid array does, because the store must be an
    // object. The binary case gives its length to keep the zero bytes.
    const Case cases[] = {
        {"torn", R"({"AllowApplovin": tr)"},
        {"array", "[1, 2, 3]"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path path = dir.path / "settings.json";
        writeFile(path, c.content);
        // Set up before the open, since the line under test is written during it.
        TraceCapture trace;
        Settings& s = Settings::get();
        s.open(path.string());
        EXPECT_TRUE(s.values().empty());
        EXPECT_EQ(readFile(dir.path / "settings.json.corrupt"), c.content);
        // Moving the file aside leaves nothing under the old name; a new file appears only with
        // the next write.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(trace.count("log lumora: settings: corrupt settings.json moved aside\n"), 1);
        // Counts log lines of whatever text, so a second, different complaint would fail as well.
        EXPECT_EQ(trace.count("] log "), 1);
        // The game goes on: the next write makes a good file again.
        s.setBool("AllowApplovin", false);
        ASSERT_TRUE(s.flush());
        s.open(path.string());
        EXPECT_EQ(s.values().size(), 1u);
        s.open("");
    }
}

// Each damaged file is kept: the newest as NAME.corrupt, older ones shifted to
// NAME.corrupt.1 ... .4; beyond five the oldest goes.
TEST(SettingsStore, EveryCorruptFileIsKeptUpToAHandful)
{
    TempDir dir;
    fs::path path = dir.path / "settings.json";
    Settings& s = Settings::get();
    // Seven damaged files in a row for five places: 7 ends without a number, 6 as .1, 5 as .2, 4
    // as .3 and 3 as .4, while 1 and 2 are dropped.
    for (int i = 1; i <= 7; ++i) {
        writeFile(path, "torn " + std::to_string(i));
        s.open(path.string());
    }
    s.open("");
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"settings.json.corrupt", "settings.json.corrupt.1", "settings.json.corrupt.2",
                                        "settings.json.corrupt.3", "settings.json.corrupt.4"}));
    EXPECT_EQ(readFile(dir.path / "settings.json.corrupt"), "torn 7");
    EXPECT_EQ(readFile(dir.path / "settings.json.corrupt.4"), "torn 3");
}

// What cannot be the store is refused with one line, and nothing is renamed,
// created or written: a folder, a device, a pipe, a link to nothing, a file
// that cannot be read.
TEST(SettingsStore, APathThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    // Ways to put something at the path that the store must not use. Device and Pipe share one
    // message, as neither is a regular file.
    enum class Make { Folder, Device, Pipe, DanglingLink, Unreadable };
    struct Case {
        const char* name;
        Make make;
        const char* why;
    };
    const Case cases[] = {
        {"folder", Make::Folder, "a folder, not a file"},
        {"device", Make::Device, "not a regular file"},
        {"pipe", Make::Pipe, "not a regular file"},
        {"link to nothing", Make::DanglingLink, "a symlink to nothing"},
        {"unreadable", Make::Unreadable, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path path = dir.path / "settings.json";
        bool made = true;
        switch (c.make) {
        case Make::Folder:
            fs::create_directory(path);
            break;
        case Make::Device:
            made = ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
            break;
        case Make::Pipe:
            made = ::mkfifo(path.c_str(), 0644) == 0;
            break;
        case Make::DanglingLink:
            fs::create_symlink(dir.path / "gone.json", path);
            break;
        case Make::Unreadable:
            writeFile(path, "{\"k\": 1}");
            // The folder is opened to others so that a child running as nobody can get as far as
            // the file and is stopped by the file's own mode.
            made = ::chmod(path.c_str(), 0) == 0 && ::chmod(dir.path.c_str(), 0755) == 0;
            break;
        }
        // A case that cannot be set up counts as a failure, not as a silent pass, and the
        // remaining cases still run.
        if (!made) {
            ADD_FAILURE() << "could not make the " << c.name << " here";
            continue;
        }
        // Taken after the setup and compared after the open, to show that nothing was renamed,
        // added or removed.
        const std::vector<std::string> before = dir.names();
        // Root reads any file: the unreadable case opens as nobody, in a child.
        bool asNobody = c.make == Make::Unreadable && ::geteuid() == 0;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // Without the switch to nobody there is no fork: pid is simply 0, and the branch below
        // runs in the test process itself.
        pid_t pid = asNobody ? ::fork() : 0;
        ASSERT_GE(pid, 0);
        std::string error;
        bool opened = true;
        if (pid == 0) {
            // The group goes first, because after giving up root the process may no longer change
            // it. Exit code 77 tells the parent that the switch failed, apart from the two results
            // of the open.
            if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(77);
            opened = Settings::get().open(path.string(), &error);
            Settings::get().platformSetBool("k", true);  // lands in memory only
            if (asNobody) {
                (void)!::write(pipeFds[1], error.data(), error.size());
                // The child reports a refusal as 0 and a success as 1, and the parent turns that
                // back into opened. _exit keeps it from running the rest of the tests or the exit
                // handlers.
                _exit(opened ? 1 : 0);
            }
        } else {
            ::close(pipeFds[1]);
            char buf[512];
            // Reads until the end of the pipe, which comes only because the parent has closed its
            // own writing end; otherwise this would wait forever.
            for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<size_t>(n));
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 77) << "cannot become nobody";
            opened = WEXITSTATUS(status) != 0;
        }
        ::close(pipeFds[0]);
        // In the forked case the parent closed the writing end before reading, so it is closed
        // here only when there was no fork.
        if (!asNobody) ::close(pipeFds[1]);
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, "settings: " + path.string() + ": " + c.why);
        EXPECT_EQ(dir.names(), before);
        // A refused path is not kept, so later writes have no file to go to.
        EXPECT_EQ(Settings::get().path(), "");
        Settings::get().open("");
    }
}

// A symlinked store is written through: the target is replaced, the link stays.
TEST(SettingsStore, ASymlinkIsFollowedAndItsTargetReplaced)
{
    TempDir dir;
    fs::create_directory(dir.path / "real");
    fs::path target = dir.path / "real" / "store.json";
    fs::path link = dir.path / "settings.json";
    writeFile(target, "{\"kept\": true}");
    fs::create_symlink(target, link);
    Settings& s = Settings::get();
    ASSERT_TRUE(s.open(link.string()));
    EXPECT_TRUE(s.getBool("kept"));
    // A platform write reaches the disk at once, without a flush, so the target can be read
    // straight away.
    s.platformSetFloat("scaleRate", 0.85f);
    // Renaming a new file onto the link's own name would replace the link and leave the target
    // old; the store must work on the resolved path.
    EXPECT_TRUE(fs::is_symlink(link));
    std::map<std::string, Settings::Value> onDisk;
    ASSERT_TRUE(Settings::parse(readFile(target), onDisk));
    // The float went out as 0.85 and is read as the double nearest to it, which is not the same as
    // 0.85f widened.
    EXPECT_EQ(onDisk.at("scaleRate"), Settings::Value(0.85));
    EXPECT_EQ(onDisk.at("kept"), Settings::Value(true));
    // A corrupt target is moved aside beside itself.
    writeFile(target, "torn");
    s.open(link.string());
    // The name comes from the target, store.json, and not from the link, settings.json.
    EXPECT_EQ(readFile(dir.path / "real" / "store.json.corrupt"), "torn");
    s.open("");
}

// A value that would take the file past what open() reads back is refused, so
// no write can lose the other keys at the next launch.
TEST(SettingsStore, AValueTooLargeToReadBackIsRefusedAndTheOldOneKept)
{
    TempDir dir;
    std::string path = (dir.path / "settings.json").string();
    TraceCapture trace;
    Settings& s = Settings::get();
    s.open(path);
    s.platformSetString("rectads", "small");
    s.platformSetBool("AllowApplovin", false);
    // The string alone is 1 MiB, so with its key and quotes it cannot fit. Both the platform's
    // setter and the game's are tried, over an existing value and a new key.
    s.platformSetString("rectads", std::string(1 << 20, 'Z'));
    s.setString("other", std::string(1 << 20, 'Z'));
    // A refused value is not a failed write: the flush still succeeds with what the store kept.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.getString("rectads"), "small");
    EXPECT_EQ(s.getString("other"), "");
    EXPECT_EQ(trace.count("log lumora: settings: rectads not stored: the store would pass 1 MiB\n"), 1);
    EXPECT_EQ(trace.count("log lumora: settings: other not stored: the store would pass 1 MiB\n"), 1);
    // Up to the limit is fine, and reads back whole.
    s.platformSetString("big", std::string(1000000, 'Y'));
    s.open(path);
    EXPECT_EQ(s.getString("big").size(), 1000000u);
    EXPECT_EQ(s.getString("rectads"), "small");
    EXPECT_FALSE(s.getBool("AllowApplovin"));
    s.open("");
}

// JSON has no infinity: a number the file could not hold is refused, not
// written as null and lost at the next start.
TEST(SettingsStore, ANumberThatIsNotFiniteIsRefusedAndTheOldOneKept)
{
    TempDir dir;
    std::string path = (dir.path / "settings.json").string();
    TraceCapture trace;
    Settings& s = Settings::get();
    s.open(path);
    s.setFloat("scaleRate", 0.85f);
    // Both signs are tried, one through the game's setter and one through the platform's, so two
    // lines are expected and 0.85 must survive both.
    s.setFloat("scaleRate", std::numeric_limits<float>::infinity());
    s.platformSetFloat("scaleRate", -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(trace.count("log lumora: settings: scaleRate not stored: not a finite number\n"), 2);
    s.open(path);
    EXPECT_EQ(s.getFloat("scaleRate"), 0.85f);
    s.open("");
}

// One size rule for open and write: whatever open keeps is written back and
// read again whole, so no file is accepted once and set aside at the next start.
TEST(SettingsStore, WhatOpenKeepsAtTheBoundaryIsWrittenBackAndReadAgain)
{
    constexpr size_t kMiB = 1 << 20;
    // The size of a store whose one string is empty, which is the cost of the layout. Each further
    // Y adds one byte, so a string of 1 MiB less this size gives a file of exactly 1 MiB.
    const std::string laidOutEmpty = Settings::serialize({{"big", std::string()}});
    auto compact = [](size_t total) {  // {"big":"YYY..."} of `total` bytes
        // The 10 bytes are the braces, quotes, colon and key around the string, so total must be
        // at least 10; less would wrap around.
        return "{\"big\":\"" + std::string(total - 10, 'Y') + "\"}";
    };
    struct Case {
        const char* what;
        std::string file;
        bool kept;
    };
    // The limit applies to the file as the store would write it, not just as it is found.
    // compact(10) holds an empty string, so its difference from the laid-out form is what the
    // layout adds. A compact file that much below 1 MiB just fits, while one of exactly 1 MiB
    // would grow past the limit and is set aside.
    const Case cases[] = {
        {"the store's own layout, exactly 1 MiB",
         Settings::serialize({{"big", std::string(kMiB - laidOutEmpty.size(), 'Y')}}), true},
        {"compact, 1 MiB once laid out", compact(kMiB - (laidOutEmpty.size() - compact(10).size())), true},
        {"compact, exactly 1 MiB, larger once laid out", compact(kMiB), false},
        {"1 MiB and a byte", Settings::serialize({{"big", std::string(kMiB - laidOutEmpty.size() + 1, 'Y')}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = (dir.path / "settings.json").string();
        writeFile(path, c.file);
        TraceCapture trace;
        Settings& s = Settings::get();
        // Setting a file aside is no refusal of the path: open still returns true and the store
        // starts empty.
        ASSERT_TRUE(s.open(path));
        // A copy, so the second open cannot change what it is compared with.
        const auto kept = s.values();
        EXPECT_EQ(kept.empty(), !c.kept);
        EXPECT_EQ(trace.count("log lumora: settings: too large settings.json moved aside\n"), c.kept ? 0 : 1);
        // Also writes a file when the store is empty, which the size check on the next line relies
        // on in the cases that were set aside.
        EXPECT_TRUE(s.flush());
        EXPECT_LE(fs::file_size(path), kMiB);
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.values(), kept);
        // The capture spans both opens, so this total shows that the second one set nothing aside.
        EXPECT_EQ(trace.count("moved aside"), c.kept ? 0 : 1) << "the next start keeps it too";
        s.open("");
    }
}

// Opening removes the temporary files earlier writes left (a kill between
// create and rename), and nothing else that merely looks like one.
TEST(SettingsStore, StaleTemporaryFilesOfThisStoreAreRemovedAtOpen)
{
    TempDir dir;
    fs::path path = dir.path / "settings.json";
    writeFile(path, "{\"k\": 1}");
    // A leftover's name ends in exactly six letters or digits. The names further down miss that by
    // length, by punctuation or by belonging to another store, and must stay.
    for (const char* stale : {"settings.json.tmp.a1B2c3", "settings.json.tmp.ZZZZZZ"})
        writeFile(dir.path / stale, "{\"k\"");
    for (const char* other :
         {"settings.json.tmp.abc", "settings.json.tmp.abcdefg", "other.json.tmp.a1B2c3", "settings.json.tmp.a-b_c."})
        writeFile(dir.path / other, "x");
    // These two have a fitting six-character ending but are a folder and a link, so the name alone
    // must not decide: what goes has to be a regular file.
    fs::create_directory(dir.path / "settings.json.tmp.folder");
    fs::create_symlink(dir.path / "other.json.tmp.a1B2c3", dir.path / "settings.json.tmp.link00");
    ASSERT_TRUE(Settings::get().open(path.string()));
    Settings::get().open("");
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"other.json.tmp.a1B2c3", "settings.json", "settings.json.tmp.a-b_c.",
                                        "settings.json.tmp.abc", "settings.json.tmp.abcdefg",
                                        "settings.json.tmp.folder", "settings.json.tmp.link00"}));
}

TEST(SettingsStore, GameWritesAreTracedPlatformWritesAreNot)
{
    TempDir dir;
    std::string path = (dir.path / "settings.json").string();
    TraceCapture trace;
    Settings& s = Settings::get();
    s.open(path);
    s.setBool("AllowApplovin", false);
    s.setFloat("scaleRate", 0.85f);
    s.setString("name", "a b");
    s.flush();
    s.platformSetBool("banner_pos_top", true);
    s.platformSetFloat("scaleRate", 0.9f);
    s.platformSetString("PackageNameKestrel", "org/x");
    // The whole trace is compared, so it proves two things at once: the game's calls appear in
    // order, and the three platform writes after them add no line.
    EXPECT_EQ(trace.text(),
              "[0.000] settings set AllowApplovin false\n"
              "[0.000] settings set scaleRate 0.85\n"
              "[0.000] settings set name a b\n"
              "[0.000] settings flush\n");
    // ...but the platform's writes are on disk at once.
    std::map<std::string, Settings::Value> onDisk;
    ASSERT_TRUE(Settings::parse(readFile(path), onDisk));
    EXPECT_EQ(onDisk.at("PackageNameKestrel"), Settings::Value(std::string("org/x")));
    EXPECT_EQ(onDisk.at("banner_pos_top"), Settings::Value(true));
    s.open("");
}

// Local files whose every write is refused, as a read-only folder refuses
// them: the failure reaches the store through its file system, whoever runs
// the test (root writes into a read-only folder).
class RefusedWrites : public lum::FileSystem {
public:
    // Reading, file information and path resolution go to the real files, so the store opens its
    // old content normally and fails only when it wants to change something.
    lum::ReadResult read(const std::string& path, std::string& out, size_t maxBytes) override
    {
        return local_->read(path, out, maxBytes);
    }
    lum::ReadResult readStart(const std::string& path, std::string& out, size_t bytes) override
    {
        return local_->readStart(path, out, bytes);
    }
    lum::FileInfo info(const std::string& path) override { return local_->info(path); }
    bool writeAtomically(const std::string&, std::string_view, lum::FileError& error) override
    {
        // The failure is given as the step that failed and the reason for it, and the false result
        // tells the store that nothing was written.
        error = {"create", "Read-only file system"};
        return false;
    }
    bool rename(const std::string&, const std::string&, lum::FileError& error) override
    {
        error = {"rename", "Read-only file system"};
        return false;
    }
    std::string resolve(const std::string& path) override { return local_->resolve(path); }

private:
    // Held for the life of the object, as the calls that are passed on go through it.
    std::shared_ptr<lum::FileSystem> local_ = lum::localFiles();
};

// A write that cannot happen (refused, full disk) keeps the old file, leaves
// no temporary file behind, returns false and logs once. Run in a child
// process: the full disk is a process-wide file-size limit, which binds root
// too.
TEST(SettingsStore, FailedWriteKeepsTheOldFileAndLogsOnce)
{
    enum class Failure { Refused, DiskFull };
    for (Failure failure : {Failure::Refused, Failure::DiskFull}) {
        SCOPED_TRACE(failure == Failure::Refused ? "write refused" : "disk full");
        TempDir dir;
        // The store gets a folder of its own, so the listing at the end shows just what the failed
        // writes left behind.
        fs::create_directory(dir.path / "store");
        fs::path path = dir.path / "store" / "settings.json";
        const std::string old = "{\"AllowApplovin\": true, \"scaleRate\": 0.85}\n";
        writeFile(path, old);
        // The trace goes through a pipe: a file would be held by the size limit too.
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // From here to _exit the child runs alone; the replaced file system, the size limit and
        // the trace sink die with it and do not reach other tests.
        if (pid == 0) {
            close(pipeFds[0]);
            if (failure == Failure::Refused) {
                lum::Backends b;
                // Installed before the store is opened below, so its writes go through the
                // refusing files from the start.
                b.files = std::make_shared<RefusedWrites>();
                lum::Director::get().setBackends(std::move(b));
            } else {
                // Crossing the limit raises this signal, which by default ends the process. When
                // it is ignored, the write fails with an error the store can handle.
                signal(SIGXFSZ, SIG_IGN);
                // 16 bytes is less than the old content and far less than the 200-character string
                // needs, so no rewrite of the store fits.
                rlimit lim{16, 16};
                if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(3);
            }
            FILE* f = fdopen(pipeFds[1], "w");
            lum::Trace::get().setSink(f);
            Settings& s = Settings::get();
            s.open(path.string());
            s.setString("long enough to pass the size limit", std::string(200, 'x'));
            bool first = s.flush();
            // This setter writes at once, so with the two flushes around it there are three failed
            // attempts, and still one log line is expected.
            s.platformSetBool("banner_pos_top", true);
            bool second = s.flush();
            // Closing pushes the buffered trace into the pipe; _exit does not flush streams, so
            // without this the lines could be lost.
            std::fclose(f);
            _exit(first ? 1 : second ? 2 : 0);
        }
        // The parent's copy of the writing end must go, or the loop below would never see the end
        // of the pipe. Reading comes before waiting, so a child with much to say cannot block on a
        // full pipe.
        close(pipeFds[1]);
        std::string trace;
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) trace.append(buf, static_cast<size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the first flush succeeded, 2: the second did, 3: no size limit";
        // Byte for byte the old text, which also shows that it was not rewritten in the store's
        // own layout.
        EXPECT_EQ(readFile(path), old);
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(dir.path / "store")) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
        // Both failures share this beginning, whatever the step or reason after it. The second
        // search starts one character past the first hit and must find nothing.
        size_t first = trace.find("log lumora: settings: cannot ");
        EXPECT_NE(first, std::string::npos) << trace;
        EXPECT_EQ(trace.find("log lumora: settings: cannot ", first + 1), std::string::npos) << trace;
    }
}

}  // namespace
