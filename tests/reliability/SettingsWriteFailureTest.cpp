// A settings write that fails keeps the old file, is logged once, and the game
// goes on. The failures are real ones: the settings folder is a small tmpfs,
// read-only or full, mounted in a mount namespace of the run's own (so it goes
// away with the run). That takes root; elsewhere the test says so and skips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

namespace fs = std::filesystem;

using scenario::readFile;

int count(const std::string& text, const std::string& s)
{
    int n = 0;
    for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1)) ++n;
    return n;
}

constexpr int kCannotMount = 77;

// Mounts the store, puts the old file in, spoils the folder, runs the game,
// then copies out what the store holds (the mount ends with the namespace).
constexpr const char* kInNamespace = R"(
dir=$1 bin=$2 mode=$3
mount -t tmpfs -o size=64k tmpfs "$dir/store" || exit 77
cp "$dir/old.json" "$dir/store/settings.json"
if [ "$mode" = read-only ]; then
  mount -o remount,ro "$dir/store" || exit 77
else
  dd if=/dev/zero of="$dir/store/filler" bs=4096 2>/dev/null || true
fi
status=0
"$bin" --headless --scene LevelScreen --script "$dir/script.txt" --trace "$dir/trace.txt" \
  --settings "$dir/store/settings.json" 2>"$dir/stderr.txt" || status=$?
cp "$dir/store/settings.json" "$dir/after.json"
ls -A "$dir/store" > "$dir/left.txt"
exit $status
)";

TEST(SettingsWriteFailure, TheOldFileStaysOneLineIsLoggedAndTheGameGoesOn)
{
    struct Case {
        const char* mode;
        const char* logLine;
        const char* left;  // what the folder holds afterwards
    };
    const Case cases[] = {
        {"read-only", "log lumora: settings: cannot create settings.json: Read-only file system", "settings.json\n"},
        {"full", "log lumora: settings: cannot write settings.json: No space left on device",
         "filler\nsettings.json\n"},
    };
    const std::string old =
        "{\"AllowApplovin\": true, \"PackageNameKestrel\": \"org/lumora/app\", \"scaleRate\": 0.85}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        scenario::TempDir temp("lumora-store");
        ASSERT_FALSE(temp.path.empty());
        const fs::path& dir = temp.path;
        fs::create_directory(dir / "store");
        scenario::writeFile(dir / "old.json", old);
        // Choosing an activity writes "rectads" and flushes, as every screen's creation does.
        scenario::writeFile(dir / "script.txt", "wait 1\n" + scenario::tap(target::selectionButton) + "wait 1.5\n" +
                                                    scenario::backKey() + "wait 0.5\n");

        scenario::Process p = scenario::run({"unshare", "--mount", "--propagation", "private", "sh", "-c", kInNamespace,
                                             "sh", dir.string(), LUMORA_BINARY, c.mode});
        const std::string& setup = p.started ? p.err : p.startError;
        std::string trace = readFile(dir / "trace.txt");
        std::string after = readFile(dir / "after.json"), left = readFile(dir / "left.txt");

        // unshare itself fails (no privilege) with 1, the script's mount with 77.
        if (!p.started || p.signalled || ((p.exitCode == 1 || p.exitCode == kCannotMount) && trace.empty())) {
            GTEST_SKIP() << "cannot mount a small tmpfs in a mount namespace here (needs root): " << setup;
        }
        EXPECT_EQ(p.exitCode, 0) << setup;
        EXPECT_EQ(after, old) << "the old file was not kept";
        EXPECT_EQ(left, c.left) << "a temporary file was left behind";
        EXPECT_EQ(count(trace, "log lumora: settings: "), 1) << trace;
        EXPECT_EQ(count(trace, c.logLine), 1) << trace;
        // The game went on: the choice started the activity, whose back key opened the popup.
        EXPECT_EQ(count(trace, "scene Level1 fade 0.5"), 1) << trace;
        EXPECT_GE(count(trace, "settings flush"), 3) << trace;
        EXPECT_EQ(count(trace, "settings set rectads true"), 1) << trace;
    }
}

// A screenshot on a full disk: one line, and no cut or empty picture left
// behind (nor its temporary file), however many are tried.
constexpr const char* kShotsInNamespace = R"(
dir=$1 bin=$2
mount -t tmpfs -o size=64k tmpfs "$dir/store" || exit 77
dd if=/dev/zero of="$dir/store/filler" bs=4096 2>/dev/null || true
status=0
"$bin" --headless --scene MainScreen --script "$dir/script.txt" --trace "$dir/trace.txt" 2>"$dir/stderr.txt" ||
  status=$?
ls -A "$dir/store" > "$dir/left.txt"
exit $status
)";

TEST(ScreenshotWriteFailure, AFullDiskLeavesNoPictureBehind)
{
    scenario::TempDir temp("lumora-shots");
    ASSERT_FALSE(temp.path.empty());
    const fs::path& dir = temp.path;
    fs::create_directory(dir / "store");
    scenario::writeFile(dir / "script.txt", "wait 0.5\nshot " + (dir / "store/a.png").string() + "\nshot " +
                                                (dir / "store/b.png").string() + "\nwait 0.1\n");
    scenario::Process p = scenario::run({"unshare", "--mount", "--propagation", "private", "sh", "-c",
                                         kShotsInNamespace, "sh", dir.string(), LUMORA_BINARY});
    std::string trace = readFile(dir / "trace.txt");
    if (!p.started || p.signalled || ((p.exitCode == 1 || p.exitCode == kCannotMount) && trace.empty())) {
        GTEST_SKIP() << "cannot mount a small tmpfs in a mount namespace here (needs root)";
    }
    EXPECT_EQ(p.exitCode, 0) << readFile(dir / "stderr.txt");
    EXPECT_EQ(readFile(dir / "left.txt"), "filler\n");
    std::string err = readFile(dir / "stderr.txt");
    EXPECT_EQ(count(err, "shot: cannot write "), 2) << err;
}

}  // namespace
