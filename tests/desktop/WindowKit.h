// What the window tests share: a child process run beside the test, a private
// X server, a fresh home, the game's command line and a window dump read back.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/Scenario.h"

namespace windowkit {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A child process that runs while the test goes on.
class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env, const std::string& out, const std::string& err,
          int fdToPass = -1)
    {
        std::string error;
        pid_ = scenario::spawn(std::move(args), std::move(env), out, err, error, fdToPass);
    }
    ~Child()
    {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            wait(std::chrono::seconds(10));
        }
    }
    bool started() const { return pid_ > 0; }
    void signal(int sig) { ::kill(pid_, sig); }
    // True once it has ended (within `limit`); `status` as waitpid gives it.
    bool wait(Clock::duration limit)
    {
        auto until = Clock::now() + limit;
        while (!done_) {
            pid_t r = ::waitpid(pid_, &status_, WNOHANG);
            if (r == pid_) done_ = true;
            else if (Clock::now() > until) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = 0;
};

// Xvfb on a display number it picks itself (-displayfd); with `screenFile`,
// its screen is also a file in `dir` (-fbdir), read while it runs.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const fs::path& dir, const std::string& screen = "800x1100x24", bool screenFile = false)
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        if (screenFile) args.insert(args.end(), {"-fbdir", dir.string()});
        xvfb_ = std::make_unique<Child>(args, env, (dir / "xvfb.out").string(), (dir / "xvfb.err").string(), fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until && number.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[16];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        if (auto nl = number.find('\n'); nl != std::string::npos) name_ = std::string(":").append(number, 0, nl);
    }
    ~PrivateDisplay()
    {
        if (!xvfb_) return;
        xvfb_->signal(SIGTERM);
        xvfb_->wait(std::chrono::seconds(10));
    }
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> xvfb_;
    std::string name_;  // "" when it did not start
};

// The user's world for one run: a fresh home, sound on the dummy driver.
struct Home {
    scenario::TempDir dir{"lumora-window"};
    std::vector<std::string> env(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> e = {"PATH=/usr/bin:/bin", "HOME=" + dir.path.string(), "SDL_AUDIODRIVER=dummy"};
        e.insert(e.end(), more.begin(), more.end());
        return e;
    }
    fs::path log() const { return dir.path / ".local/state/lumora/lumora.log"; }
    std::string script(const std::string& text) const
    {
        std::string path = (dir.path / "run.script").string();
        scenario::writeFile(path, text);
        return path;
    }
};

// The game's command line: the binary, `args`, then the build's assets.
inline std::vector<std::string> gameCommand(std::vector<std::string> args)
{
    args.insert(args.begin(), LUMORA_BINARY);
    args.push_back("--assets");
    args.push_back(LUMORA_ASSETS_DIR);
    return args;
}

// A display number with no server behind it.
inline std::string unusedDisplay()
{
    for (int n = 4000 + static_cast<int>(::getpid() % 1000);; ++n) {
        std::string number = std::to_string(n);
        fs::path socket = fs::path("/tmp/.X11-unix") / ("X" + number),
                 lock = fs::path("/tmp") / (".X" + number + "-lock");
        if (!fs::exists(socket) && !fs::exists(lock)) return std::string(":").append(number);
    }
}

// Paints boxes ({x, y, w, h} from the top left) of one colour straight onto an
// X window (`window`: its id in decimal, as xdotool gives it), as any X client
// may: the window shows them until its own client sends pixels there. False
// when the display or the window cannot be reached.
bool paintOnWindow(const std::string& display, const std::string& window, const std::vector<std::array<int, 4>>& boxes,
                   std::array<uint8_t, 3> rgb);

// The screen of a display run with a screen file (an X window dump, 32 bits
// a pixel, blue first), as RGB rows from the top; empty if it cannot be read.
inline std::vector<uint8_t> screenPixels(const fs::path& file, int& width, int& height)
{
    const std::string d = scenario::readFile(file.string());
    auto field = [&d](size_t i) {
        const auto* b = reinterpret_cast<const unsigned char*>(d.data()) + i * 4;
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    };
    if (d.size() < 100) return {};
    const uint32_t headerSize = field(0), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    width = static_cast<int>(field(4));
    height = static_cast<int>(field(5));
    const size_t start = headerSize + size_t{colours} * 12;
    if (bitsPerPixel != 32 || field(7) != 0 || d.size() < start + size_t{bytesPerLine} * height) return {};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char* p = d.data() + start + size_t{bytesPerLine} * y + size_t(x) * 4;
            rgb.insert(rgb.end(), {uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0])});
        }
    return rgb;
}

}  // namespace windowkit
