// What the demo tour holds at its most: the game started as ./run starts it,
// playing examples/tour.script with its shots (into a folder of its own), its
// resident size sampled from /proc every few milliseconds. Prints the peak
// (the kernel's own figure for the whole run) and, at the largest sample, what
// of it is code and data mapped from files (the GL driver and its compiler
// above all, which a phone's driver is not) and what is anonymous memory (the
// heap: the game's pictures, the driver's buffers and its compiled shaders).
// Then the same tour with an empty asset folder (and without its back keys,
// which there would close the app early): every picture, sound and font
// missing, so what remains is the driver, the engine and the code; the
// difference is the game's own share.
//
//   lumora_tour_memory [--window] [--runs N] [--binary LUMORA]
//
// --window plays it in a window on $DISPLAY (Xvfb will do), in real time; by
// default it runs headless with the off-screen window the shots need.
// --binary measures another build's game (the one before a change, say).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "lumora_tour_memory: %s\n", what.c_str());
    std::exit(1);
}

struct Sample {
    long totalKb = 0;
    std::map<std::string, long> byFileKb;  // Rss of each file's mappings
    long anonKb = 0;                       // the heap, anonymous mappings, stacks
};

// One reading of /proc/PID/smaps; false once the process is gone.
bool sample(pid_t pid, Sample& s)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/smaps");
    if (!f) return false;
    s = {};
    std::string line, file;
    bool any = false;
    while (std::getline(f, line)) {
        if (line.empty()) continue;
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream in(line);
            std::string range, perms, offset, dev, inode;
            in >> range >> perms >> offset >> dev >> inode;
            std::getline(in >> std::ws, file);
            if (inode == "0") file.clear();  // [heap], [stack], [anon] and the rest
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const long kb = std::atol(line.c_str() + 4);
        s.totalKb += kb;
        if (file.empty()) s.anonKb += kb;
        else s.byFileKb[fs::path(file).filename().string()] += kb;
        any = true;
    }
    return any;
}

struct Run {
    long peakKb = 0;  // the kernel's high-water mark of the whole run
    Sample largest;
    int status = -1;
};

std::string g_binary = LUMORA_BINARY;

Run play(const std::string& script, const std::string& assets, bool window)
{
    char tmpl[] = "/tmp/lumora-tour-memory-XXXXXX";
    if (!mkdtemp(tmpl)) die("no temporary folder");
    const fs::path dir = tmpl;
    fs::create_directories(dir / "home");
    std::vector<std::string> args = {g_binary, "--seed", "1", "--script", script, "--trace", "/dev/null"};
    if (!window) args.insert(args.begin() + 1, "--headless");
    if (!assets.empty()) {
        args.emplace_back("--assets");
        args.push_back(assets);
    }
    const pid_t pid = fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        // The shots land in the run's own folder; a window run keeps its files in its own home.
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run r;
    for (;;) {
        Sample s;
        if (sample(pid, s) && s.totalKb > r.largest.totalKb) r.largest = s;
        int status = 0;
        rusage use{};
        if (wait4(pid, &status, WNOHANG, &use) == pid) {
            // The kernel's mark is brought up to date lazily: a sample may lie above it.
            r.peakKb = std::max(use.ru_maxrss, r.largest.totalKb);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fs::remove_all(dir);
    return r;
}

double mb(long kb) { return static_cast<double>(kb) / 1024.0; }

void report(const char* what, const Run& r)
{
    std::vector<std::pair<long, std::string>> files;
    long fileKb = 0;
    for (const auto& [name, kb] : r.largest.byFileKb) {
        files.emplace_back(kb, name);
        fileKb += kb;
    }
    std::sort(files.rbegin(), files.rend());
    std::printf("%s: peak resident %.1f MB; at the largest sample (%.1f MB):\n", what, mb(r.peakKb),
                mb(r.largest.totalKb));
    std::printf("  mapped from files (code, data) %7.1f MB:", mb(fileKb));
    long named = 0;
    for (size_t i = 0; i < std::min<size_t>(3, files.size()); ++i) {
        std::printf(" %s %.1f,", files[i].second.c_str(), mb(files[i].first));
        named += files[i].first;
    }
    std::printf(" the rest %.1f\n", mb(fileKb - named));
    std::printf("  anonymous (heap, buffers)      %7.1f MB\n", mb(r.largest.anonKb));
}

// The tour without its back keys: with no pictures no button can be hit, and
// a back key on the title menu would close the app before the tour is over.
std::string withoutKeys(const std::string& script, const fs::path& dir)
{
    std::ifstream in(script);
    if (!in) die("cannot read " + script);
    const fs::path out = dir / "tour-no-keys.script";
    std::ofstream o(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("key ", 0) != 0) o << line << "\n";
    return out.string();
}

}  // namespace

int main(int argc, char** argv)
{
    bool window = false;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--window") window = true;
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--binary" && i + 1 < argc) g_binary = argv[++i];
        else die("unknown option " + a + " (lumora_tour_memory [--window] [--runs N] [--binary LUMORA])");
    }
    if (window && !std::getenv("DISPLAY")) die("--window needs a DISPLAY");
    char empty[] = "/tmp/lumora-no-assets-XXXXXX";
    if (!mkdtemp(empty)) die("no temporary folder");

    // The least of a few runs: the peak moves by a megabyte or so from run to run.
    auto least = [&](const std::string& script, const std::string& assets) {
        Run best;
        for (int n = 0; n < runs; ++n) {
            Run r = play(script, assets, window);
            if (r.status != 0) die("the tour ended with status " + std::to_string(r.status));
            if (best.peakKb == 0 || r.peakKb < best.peakKb) best = r;
        }
        return best;
    };
    const Run game = least(LUMORA_TOUR_SCRIPT, "");
    const fs::path bareAssets = fs::path(empty) / "assets";
    fs::create_directories(bareAssets);
    const Run bare = least(withoutKeys(LUMORA_TOUR_SCRIPT, empty), bareAssets.string());
    fs::remove_all(empty);
    const char* where = window ? "window" : "headless";
    std::printf("INFO the demo tour, %s, least peak of %d runs of %s\n", where, runs, g_binary.c_str());
    report("the tour", game);
    report("the tour with no assets", bare);
    std::printf("the game's share of the peak (the tour less the tour with no assets) %.1f MB of %.1f MB\n",
                mb(game.peakKb - bare.peakKb), mb(game.peakKb));
    return 0;
}
