// The software rasteriser's workers held a core each; RasterThreads.h says why.
#include "engine/backends/sdl/RasterThreads.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dirent.h>
#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace lum::sdl {

// Two workers on one core of two halve the frame's speed; of more cores a
// pair sharing one costs a fraction, while a worker held to a core that other
// work is using cannot leave it (on a shared machine of 15 cores, held
// workers made whole frames slower, not faster).
constexpr size_t kHeldUpTo = 2;

std::optional<std::vector<int>> coresForWorkers(const std::vector<int>& workers, const std::vector<int>& cpus)
{
    if (cpus.empty() || cpus.size() > kHeldUpTo || cpus.size() > workers.size()) return std::nullopt;
    std::vector<int> held;
    held.reserve(workers.size());
    for (int n : workers) held.push_back(cpus[static_cast<size_t>(n) % cpus.size()]);
    return held;
}

#if defined(__linux__) && !defined(__ANDROID__)

namespace {

struct Worker {
    pid_t tid;
    int number;
};

// The threads Mesa names "llvmpipe-N".
std::vector<Worker> rasterWorkers()
{
    std::vector<Worker> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return out;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        const std::string comm = "/proc/self/task/" + std::string(e->d_name) + "/comm";
        FILE* f = std::fopen(comm.c_str(), "r");
        if (!f) continue;  // a thread that has just ended
        char name[32] = {};
        const bool read = std::fgets(name, sizeof name, f) != nullptr;
        std::fclose(f);
        constexpr char kPrefix[] = "llvmpipe-";
        if (!read || std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) continue;
        char* end = nullptr;
        const long number = std::strtol(name + sizeof kPrefix - 1, &end, 10);
        if (end == name + sizeof kPrefix - 1 || number < 0) continue;
        out.push_back({static_cast<pid_t>(std::atol(e->d_name)), static_cast<int>(number)});
    }
    closedir(dir);
    return out;
}

}  // namespace

void holdRasterWorkersApart()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
    const std::vector<Worker> workers = rasterWorkers();
    std::vector<int> numbers;
    numbers.reserve(workers.size());
    for (const Worker& w : workers) numbers.push_back(w.number);
    const std::optional<std::vector<int>> held = coresForWorkers(numbers, cpus);
    static bool told = false;
    for (size_t i = 0; i < workers.size(); ++i) {
        cpu_set_t set = allowed;
        if (held) {
            CPU_ZERO(&set);
            CPU_SET((*held)[i], &set);
        }
        if (sched_setaffinity(workers[i].tid, sizeof set, &set) != 0 && !told) {
            told = true;
            SDL_Log("renderer: llvmpipe's workers stay where the kernel puts them: %s", std::strerror(errno));
        }
    }
}

#else

void holdRasterWorkersApart() {}

#endif

}  // namespace lum::sdl
