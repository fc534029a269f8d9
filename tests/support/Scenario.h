// Scenario tests: run the real `lumora` binary headless with a script, then look
// at its trace and node dumps.
//
//   auto r = runScript("wait 5.2\ndump\n", {.scene = "LevelScreen", .seed = 7});
//   EXPECT_TRUE(r.has("scene MainScreen fade 0.5"));
//   auto* next = r.find("Sprite", "LS_Next.png");
//   EXPECT_EQ(next->op, 255);
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct RunOptions {
    std::string scene;                   // --scene NAME: replace the splash at launch ("" = normal launch)
    unsigned long long seed = 1;         // --seed
    std::string settingsJson;            // initial content of the --settings file ("" = no file)
    std::string banner = "none";         // --banner
    float bannerScale = 0.9f;            // --banner-scale
    std::optional<std::string> package;  // --package (nullopt = the default)
    std::vector<std::string> extraArgs;
};

struct DumpNode {
    int depth = 0;  // 0 for the scene
    std::string type, content;
    float x = 0, y = 0, ax = 0, ay = 0, sx = 1, sy = 1, rot = 0;
    int op = 255;
    bool vis = true;
    int tag = -1, z = 0;
    int r = 255, g = 255, b = 255;
    float bx = 0, by = 0, bw = 0, bh = 0;     // box in the parent's space
    float cx() const { return bx + bw / 2; }  // centre of the box
    float cy() const { return by + bh / 2; }
};

struct TraceLine {
    double time = 0;
    std::string kind;     // "log", "sfx", "scene", ...
    std::string payload;  // the rest of the line after the kind
    std::string text;     // the whole line without the time stamp: "sfx play pop_13.mp3"
};

struct RunResult {
    int exitCode = -1;
    std::string trace;  // the whole trace file
    std::string stderrText;
    std::string settingsAfter;                 // the settings file's content after the run
    std::vector<TraceLine> lines;              // timed lines, in order
    std::vector<std::vector<DumpNode>> dumps;  // one per `dump` command, in order

    // Lines whose text (without the time stamp) contains `s`.
    bool has(std::string_view s) const { return count(s) > 0; }
    int count(std::string_view s) const;
    // Time of the first line containing `s` at or after `from`; -1 when none.
    double timeOf(std::string_view s, double from = 0) const;
    // Texts of the lines of one kind, in order ("sfx" -> "sfx play a.mp3", ...).
    std::vector<std::string> linesOf(std::string_view kind) const;
    // The sounds ("play a.mp3", ...) heard before dump 0, between dump 0 and 1,
    // ..., after the last: one entry more than there are dumps.
    std::vector<std::vector<std::string>> soundsByDump() const;
    // The first node of dump `dumpIndex` (-1: the last dump) with that type and content.
    const DumpNode* find(std::string_view type, std::string_view content, int dumpIndex = -1) const;
    std::vector<const DumpNode*> findAll(std::string_view type, std::string_view content, int dumpIndex = -1) const;
};

RunResult runScript(const std::string& script, const RunOptions& options = {});

// --- the grown-ups' corner -------------------------------------------------------

// "tap X Y" (and a short wait) on the right or a wrong answer of the gate's sum
// `sum` (1 or 2), as the run's last "log corner: the gate, ..." line shows it;
// "" and a test failure when the run shows no such sum.
std::string tapAnswer(const RunResult& r, int sum, bool right);
// `opening` (a script that opens the corner) and the taps that pass its gate,
// found run by run with `options`: the same seed draws the same sums.
std::string passingTheGate(const std::string& opening, const RunOptions& options);

// --- files of a test ---------------------------------------------------------------

// A whole file's bytes ("" when it cannot be read).
std::string readFile(const std::string& path);
// Replaces a file with `bytes`.
void writeFile(const std::string& path, const std::string& bytes);
// A narration's timing file among the built assets ("Story_1.words"):
// [part - 1][word] = (start, end) seconds, from its "word PART INDEX START END" lines.
std::vector<std::vector<std::pair<double, double>>> timingOf(const std::string& file);

// A program run to its end, its standard input empty, its output kept.
struct Process {
    bool started = false;
    bool signalled = false;  // ended by a signal
    int exitCode = -1;       // a signal reads as 128 + its number, as a shell reports it
    std::string out, err;    // standard output and error
    std::string startError;  // why it did not start
    double seconds = 0;      // wall time
    long peakMb = 0;         // peak resident memory, as seen every few milliseconds
    std::string overLimit;   // "time" or "memory" when it was killed for passing a Limits bound
};
// Bounds past which a run is a runaway and is killed.
struct Limits {
    double seconds = 0;
    long peakMb = 0;
};
// args[0] is found on PATH unless it holds a slash; `env` empty: this process's.
// Starts the program, standard input empty, standard output and error into the
// two files, `passFd` (when >= 0) as its descriptor 3; its pid, or -1 with why
// in `error`. The caller waits for it.
pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& outPath,
            const std::string& errPath, std::string& error, int passFd = -1);
// Runs it to its end.
Process run(std::vector<std::string> args, std::vector<std::string> env = {}, Limits limits = {});

// A fresh folder in the temporary directory, removed with everything in it.
// `path` is empty when it could not be made.
struct TempDir {
    explicit TempDir(const std::string& prefix = "lumora-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

// The build's assets as links in a fresh folder, some files replaced.
class LinkedAssets {
public:
    LinkedAssets();
    void replace(const std::string& name, const std::string& bytes);
    std::string path() const { return dir_.path.string(); }

private:
    TempDir dir_{"lumora-assets"};
};

}  // namespace scenario
