// Mesa's software rasteriser's workers, each held to a core of its own when
// the process has two cores and none to spare for them, so that two never
// share one for a whole frame while the other idles; elsewhere left to the
// kernel.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RenderKit.h"
#include "engine/backends/sdl/RasterThreads.h"

using lum::sdl::coresForWorkers;

namespace {

struct LiveWorker {
    pid_t tid;
    int number;
};

// The threads named "llvmpipe-N", read apart from the code under test.
std::vector<LiveWorker> liveWorkers()
{
    std::vector<LiveWorker> out;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        FILE* f = std::fopen((e.path() / "comm").c_str(), "r");
        if (!f) continue;
        char name[32] = {};
        if (std::fgets(name, sizeof name, f) && std::strncmp(name, "llvmpipe-", 9) == 0)
            out.push_back({static_cast<pid_t>(std::atol(e.path().filename().c_str())), std::atoi(name + 9)});
        std::fclose(f);
    }
    return out;
}

std::vector<int> cpusOf(pid_t tid)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(tid, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

void allow(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus) CPU_SET(c, &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
}

// Every worker where the rule puts it for a process of `cpus`: on a core
// of its own out of two, else free to run on any of them.
void expectHeld(const std::vector<LiveWorker>& workers, const std::vector<int>& cpus)
{
    for (const LiveWorker& w : workers) {
        SCOPED_TRACE("llvmpipe-" + std::to_string(w.number));
        if (cpus.size() > 2 || cpus.size() > workers.size()) EXPECT_EQ(cpusOf(w.tid), cpus);
        else EXPECT_EQ(cpusOf(w.tid), std::vector<int>{cpus[static_cast<size_t>(w.number) % cpus.size()]});
    }
}

}  // namespace

TEST(RasterWorkers, OneCoreEachOnlyOnTwoCoresWithNoneToSpare)
{
    struct Case {
        const char* what;
        std::vector<int> workers, cpus;
        std::optional<std::vector<int>> held;
    };
    const Case cases[] = {
        {"two on two", {0, 1}, {0, 1}, std::vector<int>{0, 1}},
        {"by number, not as found", {1, 0}, {4, 9}, std::vector<int>{9, 4}},
        {"more workers than cores", {0, 1, 2, 3}, {2, 3}, std::vector<int>{2, 3, 2, 3}},
        {"two screens' workers", {0, 1, 0, 1}, {0, 1}, std::vector<int>{0, 1, 0, 1}},
        {"one core", {0, 1}, {3}, std::vector<int>{3, 3}},
        {"a core to spare", {0}, {0, 1}, std::nullopt},
        {"three on three", {0, 1, 2}, {0, 1, 2}, std::nullopt},
        {"no workers", {}, {0}, std::nullopt},
        {"no cpus known", {0}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(coresForWorkers(c.workers, c.cpus), c.held);
    }
}

TEST(RasterWorkers, HeldApartOnceTheContextIsMade)
{
    const std::vector<int> all = cpusOf(0);
    if (all.size() < 2) GTEST_SKIP() << "on one core llvmpipe draws on the calling thread";
    struct GiveBack {
        const std::vector<int>& cpus;
        ~GiveBack()
        {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c : cpus) CPU_SET(c, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
    } giveBack{all};
    // The context made on two cores (unless an earlier test of this process made it).
    const std::vector<int> two{all[0], all[1]};
    allow(two);
    lum::sdl::Window& window = rendertest::offscreenWindow();
    if (window.describe().find("llvmpipe") == std::string::npos) GTEST_SKIP() << "not on llvmpipe";
    const std::vector<LiveWorker> workers = liveWorkers();
    ASSERT_FALSE(workers.empty());
    if (workers.size() == two.size()) expectHeld(workers, two);  // by the window, as it made the context

    allow(all);
    lum::sdl::holdRasterWorkersApart();
    expectHeld(workers, all);
    allow(two);
    lum::sdl::holdRasterWorkersApart();
    expectHeld(workers, two);
    allow(all);
    lum::sdl::holdRasterWorkersApart();
    expectHeld(workers, all);
}
