// Runs the real binary headless (posix_spawn, no shell) with the script and the
// settings file in a fresh temporary folder, then parses the trace it wrote.
// A dump line that does not parse is reported in stderrText, so a change of
// the dump format fails loudly instead of reading as default values.
#include "support/Scenario.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/Steps.h"
#include "support/Targets.h"

#ifndef LUMORA_BINARY
#error "LUMORA_BINARY must name the lumora executable"
#endif

// Turns a script into a finished run that a test can question. runScript writes the input files
// and hands the command line to run, which starts the child through spawn, watches it until it
// ends and collects its output; parseTrace then fills the lines and dumps that the RunResult
// queries search. The output files are read only after the child has ended and before their
// temporary folder goes. The gate helpers at the end build on this: they run a script to learn
// which sum is shown, then extend the script with the matching tap.
extern char** environ;

namespace scenario {

// A file that cannot be opened reads as an empty string, so callers see a missing trace or
// settings file as empty text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parts count from 1 in the file and from 0 in the result. Rows of another kind, or with a number
// missing, are skipped. If the first row is "word 2 1 0.5 0.9", the result grows to two parts, the
// first still empty, and the pair (0.5, 0.9) goes into parts[1]. The index is read only to get
// past it: the order of the rows decides the order of the words.
std::vector<std::vector<std::pair<double, double>>> timingOf(const std::string& file)
{
    std::vector<std::vector<std::pair<double, double>>> parts;
    std::istringstream in(readFile(std::string(LUMORA_ASSETS_DIR) + "/" + file));
    std::string line, kind;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        size_t part = 0, index = 0;
        double a = 0, b = 0;
        if (!(row >> kind) || kind != "word" || !(row >> part >> index >> a >> b)) continue;
        if (parts.size() < part) parts.resize(part);
        parts[part - 1].emplace_back(a, b);
    }
    return parts;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TempDir::TempDir(const std::string& prefix)
{
    // mkdtemp writes the final name over the X's, so it needs a buffer of its own. On failure path
    // stays empty, which is what callers test.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failed removal instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

LinkedAssets::LinkedAssets()
{
    // Only the top level is walked: a folder there becomes one link to the whole folder.
    for (const auto& e : std::filesystem::directory_iterator(LUMORA_ASSETS_DIR))
        std::filesystem::create_symlink(e.path(), dir_.path / e.path().filename());
}

void LinkedAssets::replace(const std::string& name, const std::string& bytes)
{
    // The link must go first: opening it for writing would follow it and overwrite the real asset.
    std::filesystem::remove(dir_.path / name);
    writeFile(dir_.path / name, bytes);
}

namespace {

// The peak resident memory of a running program in MB, from its own image (0
// when it is gone). Not the rusage figure: a spawned child's counts the test
// process's memory from before its exec.
long peakResidentMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string key; in >> key;) {
        if (key == "VmHWM:") {
            long kb = 0;
            in >> kb;
            // The kernel gives this figure in kB: 153600 becomes 150, and a part of a MB is
            // dropped.
            return kb / 1024;
        }
    }
    return 0;
}

}  // namespace

// Returns without waiting: the caller must reap the pid. On failure it returns -1 and fills error.
// args needs at least the program's name; an empty env means the child inherits this process's
// environment. A passFd of 0 or more reaches the child as descriptor 3.
pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& outPath,
            const std::string& errPath, std::string& error, int passFd)
{
    // These point into the strings of args and env, which must stay unchanged until the spawn call
    // returns. Both arrays end with a null pointer, as exec requires.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    pid_t pid = 0;
    // The spawn call returns its error number directly, so the message is made from that and not
    // from errno.
    int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        error = std::string("cannot start ") + args[0] + ": " + std::strerror(spawnError);
        return -1;
    }
    return pid;
}

Process run(std::vector<std::string> args, std::vector<std::string> env, Limits limits)
{
    Process p;
    TempDir dir("lumora-run");
    if (dir.path.empty()) {
        p.startError = std::string("mkdtemp: ") + std::strerror(errno);
        return p;
    }
    const std::string outPath = (dir.path / "out").string(), errPath = (dir.path / "err").string();
    pid_t pid = spawn(std::move(args), std::move(env), outPath, errPath, p.startError);
    if (pid < 0) return p;
    p.started = true;
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Watched every 2 ms: a runaway is caught long before it matters.
    int status = 0;
    // waitpid with WNOHANG gives 0 while the child still runs, its pid once it has ended, and -1
    // on an error.
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        // Only a wait interrupted by a signal gets here with a non-zero result: ask again at once.
        if (done != 0) continue;
        // The maximum is kept because a reading taken as the child ends can be 0.
        p.peakMb = std::max(p.peakMb, peakResidentMb(pid));
        // The first limit passed is recorded and the child is killed once. The loop then goes on
        // until waitpid has reaped it, so no zombie stays behind.
        if (p.overLimit.empty()) {
            if (limits.seconds > 0 && elapsed() > limits.seconds) p.overLimit = "time";
            else if (limits.peakMb > 0 && p.peakMb > limits.peakMb) p.overLimit = "memory";
            if (!p.overLimit.empty()) ::kill(pid, SIGKILL);
        }
        ::usleep(2000);
    }
    p.seconds = elapsed();
    p.signalled = !WIFEXITED(status);
    // A death by signal is given as a shell gives it: SIGKILL, number 9, becomes 137.
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    p.out = readFile(outPath);
    p.err = readFile(errPath);
    return p;
}

namespace {

std::string number(double v)
{
    char buf[64];
    // Six significant digits hide the float's rounding: 0.85f, widened to a double, still prints
    // as 0.85.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// `"CONTENT"` escaped as the trace escapes (\n, \r, \t, \xHH, \" and \\);
// `pos` is at the opening quote and ends after the closing one.
bool readQuoted(const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"') return false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            char e = line[++pos];
            if (e == 'x' && pos + 2 < line.size()) {
                // Two hex digits make one byte: \x41 becomes A.
                out.push_back(static_cast<char>(std::stoi(line.substr(pos + 1, 2), nullptr, 16)));
                pos += 2;
            } else {
                // Any other escaped character stands for itself, which covers the quote and the
                // backslash.
                out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e);
            }
        } else {
            out.push_back(c);
        }
    }
    // The line ended before the closing quote.
    return false;
}

bool parseNode(const std::string& line, DumpNode& n)
{
    size_t indent = line.find_first_not_of(' ');
    // Two spaces make one level: four spaces give depth 2, and an odd number is refused.
    if (indent == std::string::npos || indent % 2 != 0) return false;
    n.depth = static_cast<int>(indent / 2);
    size_t space = line.find(' ', indent);
    if (space == std::string::npos) return false;
    n.type = line.substr(indent, space - indent);
    size_t pos = space + 1;
    // The content is read apart from the numbers because it may hold spaces and escapes.
    if (!readQuoted(line, pos, n.content)) return false;
    int vis = 1, consumed = 0;
    int got = std::sscanf(line.c_str() + pos,
                          " pos=(%f,%f) anchor=(%f,%f) scale=(%f,%f) rot=%f op=%d vis=%d tag=%d z=%d"
                          " color=(%d,%d,%d) box=(%f,%f,%f,%f)%n",
                          &n.x, &n.y, &n.ax, &n.ay, &n.sx, &n.sy, &n.rot, &n.op, &vis, &n.tag, &n.z, &n.r, &n.g, &n.b,
                          &n.bx, &n.by, &n.bw, &n.bh, &consumed);
    n.vis = vis != 0;
    // All 18 values must be there; %n is not counted. It is set only after the last bracket has
    // matched, so without that bracket consumed stays 0 and the leftover text fails the line.
    // Extra fields at the end fail it too.
    return got == 18 && line.find_first_not_of(' ', pos + static_cast<size_t>(consumed)) == std::string::npos;
}

void parseTrace(RunResult& r)
{
    std::istringstream in(r.trace);
    std::string line;
    bool inDump = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '[') {
            TraceLine t;
            size_t close = line.find("] ");
            if (close == std::string::npos) {
                r.stderrText += "scenario: unparsed trace line: " + line + "\n";
                continue;
            }
            t.time = std::strtod(line.c_str() + 1, nullptr);
            // "[0.5] sfx play a.mp3" gives time 0.5, kind "sfx" and payload "play a.mp3"; text
            // keeps both kind and payload.
            t.text = line.substr(close + 2);
            size_t space = t.text.find(' ');
            t.kind = t.text.substr(0, space);
            t.payload = space == std::string::npos ? "" : t.text.substr(space + 1);
            // Node lines belong to the dump line just before them; a bracketed line of another
            // kind closes the dump.
            inDump = t.kind == "dump";
            // Added even if no node follows, so that dump indexes match the order of the dump
            // lines.
            if (inDump) r.dumps.emplace_back();
            r.lines.push_back(std::move(t));
            continue;
        }
        DumpNode n;
        if (!inDump || !parseNode(line, n)) {
            r.stderrText += "scenario: unparsed dump line: " + line + "\n";
            continue;
        }
        r.dumps.back().push_back(std::move(n));
    }
}

const std::vector<DumpNode>* dumpAt(const std::vector<std::vector<DumpNode>>& dumps, int index)
{
    if (dumps.empty()) return nullptr;
    // A negative index means the last dump; one past the end gives null.
    if (index < 0) return &dumps.back();
    return static_cast<size_t>(index) < dumps.size() ? &dumps[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// Counts lines, not occurrences: a line that holds the text twice counts once.
int RunResult::count(std::string_view s) const
{
    int n = 0;
    for (const auto& l : lines)
        if (l.text.find(s) != std::string::npos) ++n;
    return n;
}

// The first match at or after from, or -1 if there is none. The small tolerance lets in a line
// traced at the very time that an earlier call returned.
double RunResult::timeOf(std::string_view s, double from) const
{
    for (const auto& l : lines)
        if (l.time >= from - 1e-9 && l.text.find(s) != std::string::npos) return l.time;
    return -1;
}

std::vector<std::string> RunResult::linesOf(std::string_view kind) const
{
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.kind == kind) out.push_back(l.text);
    return out;
}

// Dumps cut the sounds into groups, one more than there are dumps: with two dumps, group 0 holds
// what played before the first, group 1 what played between them and group 2 the rest.
std::vector<std::vector<std::string>> RunResult::soundsByDump() const
{
    std::vector<std::vector<std::string>> out(1);
    for (const auto& l : lines) {
        if (l.kind == "dump") out.emplace_back();
        else if (l.kind == "sfx") out.back().push_back(l.payload);
    }
    return out;
}

const DumpNode* RunResult::find(std::string_view type, std::string_view content, int dumpIndex) const
{
    auto all = findAll(type, content, dumpIndex);
    return all.empty() ? nullptr : all.front();
}

// The pointers lead into this result's own dumps, in dump order, and hold only while the result
// lives and its dumps are unchanged.
std::vector<const DumpNode*> RunResult::findAll(std::string_view type, std::string_view content, int dumpIndex) const
{
    std::vector<const DumpNode*> out;
    if (const auto* dump = dumpAt(dumps, dumpIndex))
        for (const auto& n : *dump)
            if (n.type == type && n.content == content) out.push_back(&n);
    return out;
}

RunResult runScript(const std::string& script, const RunOptions& options)
{
    RunResult r;
    TempDir dir("lumora-scenario");
    if (dir.path.empty()) {
        r.stderrText = std::string("scenario: mkdtemp: ") + std::strerror(errno);
        return r;
    }
    const std::string folder = dir.path.string();
    const std::string scriptPath = folder + "/script.txt", tracePath = folder + "/trace.txt",
                      settingsPath = folder + "/settings.json";
    writeFile(scriptPath, script);
    // Without settings text no file is made, so the program starts with none at that path.
    if (!options.settingsJson.empty()) writeFile(settingsPath, options.settingsJson);

    std::vector<std::string> args = {LUMORA_BINARY,    "--headless",
                                     "--script",       scriptPath,
                                     "--trace",        tracePath,
                                     "--settings",     settingsPath,
                                     "--seed",         std::to_string(options.seed),
                                     "--banner",       options.banner,
                                     "--banner-scale", number(options.bannerScale)};
    // An unset package leaves the option out, while an empty one is still passed, as an empty
    // argument.
    if (options.package) args.insert(args.end(), {"--package", *options.package});
    if (!options.scene.empty()) args.insert(args.end(), {"--scene", options.scene});
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());

    Process p = run(std::move(args));
    if (!p.started) {
        r.stderrText = "scenario: " + p.startError;
    } else {
        r.exitCode = p.exitCode;
        r.trace = readFile(tracePath);
        r.stderrText = p.err;
        r.settingsAfter = readFile(settingsPath);
        // Must come after stderrText is set from the child's output: parseTrace appends its own
        // complaints, and the assignment would wipe them.
        parseTrace(r);
    }
    return r;
}

namespace {

int numberOf(const std::string& word)
{
    const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int n = 0; n < 10; ++n)
        if (word == kWords[n]) return n;
    // Far enough below zero that a sum with an unknown word stays negative and matches no answer
    // read from the log.
    return -100;
}

}  // namespace

// Finds which answer to tap from the run's log and returns that step, or records a test failure
// and returns an empty string. For "three plus four" with answers starting 5 7, right taps place
// 1, where 7 stands, and wrong taps place 0, the first answer that is not 7.
std::string tapAnswer(const RunResult& r, int sum, bool right)
{
    static const std::regex kSum(R"(log corner: the gate, sum (\d) of 2: (\w+) plus (\w+); answers ([\d ]+))");
    std::smatch m;
    std::string last[5];
    // Later matches overwrite earlier ones, so the sum logged last is the one used.
    for (const auto& line : r.lines)
        if (std::regex_search(line.text, m, kSum))
            for (int i = 0; i < 5; ++i) last[i] = m[i];
    // The gate must be at the sum the caller expects; otherwise the tap would answer a different
    // one.
    if (last[0].empty() || std::stoi(last[1]) != sum) {
        ADD_FAILURE() << "no sum " << sum << " in\n" << r.trace;
        return "";
    }
    int answer = numberOf(last[2]) + numberOf(last[3]);
    std::istringstream answers(last[4]);
    int n = 0;
    for (int place = 0; place < lumora::corner::Gate::kAnswers && answers >> n; ++place) {
        if ((n == answer) != right) continue;
        return tap(target::gateAnswer(place)) + "wait 0.2\n";
    }
    ADD_FAILURE() << "no such answer among " << last[4];
    return "";
}

// Each round plays the whole script so far from the start, reads the sum it ends on and adds the
// right tap. This relies on a replay with the same options showing the same sums. The extra frame
// is only in the trial runs, not in the script returned.
std::string passingTheGate(const std::string& opening, const RunOptions& options)
{
    std::string script = opening;
    for (int sum = 1; sum <= 2; ++sum) script += tapAnswer(runScript(script + "frames 1\n", options), sum, true);
    return script;
}

}  // namespace scenario
