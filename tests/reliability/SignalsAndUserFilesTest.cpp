// How a run ends and what it does with the user's folders. A signal (SIGINT,
// SIGTERM, or SIGHUP when the terminal closes) ends every run at its next
// frame with status 0 and the settings written, headless with or without a GL
// context as well as in a window. A window run whose folders cannot be made, or
// whose files are not regular files (a FIFO at the log), says so in one line
// and never blocks; the stores are never kept in memory without a word.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/settings/Settings.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far longer than any test waits: only a signal ends it.
std::string longScript(const std::string& first)
{
    std::string s = first;
    for (int i = 0; i < 20; ++i) s += "wait 3600\n";
    return s;
}

// Waits up to `limit` for the child; true once it ended, `status` as waitpid gives it.
bool waitFor(pid_t pid, int& status, Clock::duration limit)
{
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

TEST(Signals, EndEveryHeadlessRunAtTheNextFrameWithTheSettingsWritten)
{
    struct Case {
        const char* what;
        std::string first;  // the script's first line, before hours of waiting
        std::vector<std::string> more;
    };
    const Case cases[] = {
        {"no GL context", "", {}},
        {"a GL context for a shot", "shot @DIR@/first.png\n", {}},
        {"a GL context for --check-frames", "", {"--check-frames", "copy"}},
    };
    for (const Case& c : cases) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.what) + ", " + strsignal(sig));
            scenario::TempDir dir("lumora-signal");
            std::string script = longScript(c.first);
            for (size_t at; (at = script.find("@DIR@")) != std::string::npos;) script.replace(at, 5, dir.path.string());
            scenario::writeFile(dir.path / "long.script", script);
            const fs::path trace = dir.path / "trace.txt", settings = dir.path / "settings.json";
            std::vector<std::string> args = {LUMORA_BINARY,     "--headless",   "--assets",
                                             LUMORA_ASSETS_DIR, "--script",     (dir.path / "long.script").string(),
                                             "--trace",         trace.string(), "--settings",
                                             settings.string()};
            args.insert(args.end(), c.more.begin(), c.more.end());
            std::string error;
            pid_t pid = scenario::spawn(args, {}, (dir.path / "out").string(), (dir.path / "err").string(), error);
            ASSERT_GT(pid, 0) << error;
            // Running once its first scene is in the trace (written a frame at a time).
            auto until = Clock::now() + std::chrono::seconds(60);
            while (scenario::readFile(trace).find("scene StartScreen none") == std::string::npos &&
                   Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::kill(pid, sig);
            int status = 0;
            // The bound only catches a run that ignores the signal.
            ASSERT_TRUE(waitFor(pid, status, std::chrono::seconds(60))) << "the signal did not end the run";
            ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
            EXPECT_EQ(WEXITSTATUS(status), 0) << scenario::readFile(dir.path / "err");
            std::map<std::string, lum::Settings::Value> values;
            ASSERT_TRUE(lum::Settings::parse(scenario::readFile(settings), values));
            EXPECT_EQ(values["AllowApplovin"], lum::Settings::Value(false));
            std::string t = scenario::readFile(trace);
            EXPECT_EQ(t.find("[72000."), std::string::npos) << "the script ran to its end";
        }
    }
}

// A window run on SDL's off-screen driver, HOME in a fresh folder.
struct WindowHome {
    scenario::TempDir dir{"lumora-home"};
    fs::path config() const { return dir.path / ".config/lumora"; }
    fs::path state() const { return dir.path / ".local/state/lumora"; }
    std::vector<std::string> env() const
    {
        return {"PATH=/usr/bin:/bin", "HOME=" + dir.path.string(), "SDL_VIDEODRIVER=offscreen",
                "SDL_AUDIODRIVER=dummy"};
    }
};

TEST(UserFiles, EachUnusableFolderOrFileIsOneLineAndNoRunBlocks)
{
    struct Case {
        const char* what;
        void (*setup)(const WindowHome&);
        int exitCode;
        std::string line;  // on standard error; @HOME@ is the home folder
    };
    const Case cases[] = {
        {"the config folder is a file",
         [](const WindowHome& h) {
             fs::create_directories(h.config().parent_path());
             scenario::writeFile(h.config(), "x");
         },
         1, "lumora: settings: @HOME@/.config/lumora: not a folder"},
        {"a folder on the way to it is a file",
         [](const WindowHome& h) { scenario::writeFile(h.dir.path / ".config", "x"); }, 1,
         "lumora: settings: @HOME@/.config: not a folder"},
        {"the log is a FIFO",
         [](const WindowHome& h) {
             fs::create_directories(h.state());
             ::mkfifo((h.state() / "lumora.log").c_str(), 0644);
         },
         0, "lumora: cannot write the log @HOME@/.local/state/lumora/lumora.log: "},
        {"the state folder is a file",
         [](const WindowHome& h) {
             fs::create_directories(h.state().parent_path());
             scenario::writeFile(h.state(), "x");
         },
         0, "lumora: no log file: @HOME@/.local/state/lumora: not a folder"},
        {"desktop.json is a FIFO",
         [](const WindowHome& h) {
             fs::create_directories(h.config());
             ::mkfifo((h.config() / "desktop.json").c_str(), 0644);
         },
         0, "settings: @HOME@/.config/lumora/desktop.json: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowHome home;
        c.setup(home);
        scenario::writeFile(home.dir.path / "run.script", "wait 0.2\n");
        scenario::Process p = scenario::run(
            {LUMORA_BINARY, "--assets", LUMORA_ASSETS_DIR, "--script", (home.dir.path / "run.script").string()},
            home.env(), {.seconds = 60, .peakMb = 1000});
        ASSERT_TRUE(p.started) << p.startError;
        std::printf("user files: %-36s exit %d, %4ld MB, %.2f s\n", c.what, p.exitCode, p.peakMb, p.seconds);
        EXPECT_EQ(p.overLimit, "") << "blocked";
        EXPECT_EQ(p.exitCode, c.exitCode) << p.err;
        std::string line = c.line;
        line.replace(line.find("@HOME@"), 6, home.dir.path.string());
        EXPECT_NE(p.err.find(line), std::string::npos) << p.err;
    }
}

}  // namespace
