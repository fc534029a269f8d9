// Headless speed: the cost of one empty frame of the director on the headless
// backends (no trace, nothing drawn), and of a whole 60-second scripted run of
// the game through the real binary (start-up, launch, splash, title menu).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"

extern char** environ;

namespace {

void setUpHeadless()
{
    static bool done = false;
    if (done) return;
    done = true;
    lum::Backends b;
    b.renderer = lum::headless::createNullRenderer();
    b.audio = lum::headless::createSilentAudio();
    b.platform = std::make_unique<lum::headless::PlatformRegistry>();
    b.log = lum::headless::createNullLog();
    lum::Director& d = lum::Director::get();
    d.setBackends(std::move(b));
    d.setDrawEveryFrame(false);
    d.runWithScene(lum::Scene::create());
    d.mainLoop(1.0 / 60);
}

void BM_EmptyHeadlessFrame(benchmark::State& state)
{
    setUpHeadless();
    lum::Director& d = lum::Director::get();
    for (auto _ : state) d.mainLoop(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyHeadlessFrame);

// One run of `lumora --headless` playing 60 s of virtual time: the splash, the
// title menu, the selection screen and a few taps, trace thrown away.
void BM_Scripted60sScenario(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::string script = dir + "/scenario.txt";
    std::ofstream(script) << "wait 6\n"
                             "tap 384 300\n"  // the title menu's play button area
                             "wait 10\n"
                             "tap 200 600\n"
                             "wait 14\n"
                             "key 6\n"
                             "wait 29.9\n";
    std::vector<std::string> args = {LUMORA_BINARY, "--headless", "--script", script, "--trace", "/dev/null"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int err = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (err != 0) {
            state.SkipWithError("cannot start lumora");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lumora failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Scripted60sScenario)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
