// A real window of any size, as a user or a window manager makes it: after
// each change what the X window shows (a dump of it, as xwd takes it) is the
// game's own shot of the same moment scaled into the canvas rectangle, with
// bars beside it; the run ends with status 0 and no X error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/WindowKit.h"
#include "engine/backends/image/PngImage.h"
#include "support/Scenario.h"
#include "support/Targets.h"

namespace {

using namespace windowkit;

struct Box {
    int x, y, w, h;  // window pixels from the top left
};

// The canvas keeps its 3 : 4 proportions, as large as the window allows,
// centred (the odd pixel of a bar below it and to its left).
Box canvasIn(int w, int h)
{
    if (w * 4 > h * 3) {
        const int cw = std::max(1, static_cast<int>(std::lround(h * 3.0 / 4)));
        return {(w - cw) / 2, 0, cw, h};
    }
    const int ch = std::max(1, static_cast<int>(std::lround(w * 4.0 / 3)));
    return {0, h - ch - (h - ch) / 2, w, ch};
}

// The game in a window on a display: its X window, dumps of it, F12 shots.
class GameWindow {
public:
    GameWindow(const Home& home, const PrivateDisplay& display, std::vector<std::string> args = {"--scene", "Level5"})
        : home_(home), display_(display)
    {
        game_ = std::make_unique<Child>(gameCommand(std::move(args)), home.env({"DISPLAY=" + display.name()}),
                                        (home.dir.path / "game.out").string(), err().string());
        const std::string id = tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumora$"});
        window_ = id.substr(0, id.find('\n'));
        // The window is up before the game: running once its start hook has logged.
        for (auto until = Clock::now() + std::chrono::seconds(30);
             Clock::now() < until &&
             scenario::readFile(home.log().string()).find("kestrel package name") == std::string::npos;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool found() const { return !window_.empty(); }
    const std::string& id() const { return window_; }
    fs::path err() const { return home_.dir.path / "game.err"; }

    // A tool run on the display to its end; its standard output.
    std::string tool(std::vector<std::string> args) const
    {
        scenario::Process p =
            scenario::run(std::move(args), {"PATH=/usr/bin:/bin", "DISPLAY=" + display_.name()}, {.seconds = 60});
        return p.out;
    }
    // The window's size as X has it.
    bool size(int& w, int& h) const
    {
        std::istringstream in(tool({"xwininfo", "-id", window_}));
        w = h = 0;
        for (std::string line; std::getline(in, line);) {
            std::sscanf(line.c_str(), "  Width: %d", &w);
            std::sscanf(line.c_str(), "  Height: %d", &h);
        }
        return w > 0 && h > 0;
    }
    // What the window shows, RGB rows from the top.
    std::vector<uint8_t> dump(int& w, int& h) const
    {
        const fs::path file = home_.dir.path / "window.xwd";
        fs::remove(file);
        tool({"xwd", "-id", window_, "-silent", "-out", file.string()});
        return screenPixels(file, w, h);
    }
    // The game's own picture of this moment (F12).
    bool shot(lum::image::Picture& out)
    {
        const fs::path file = home_.dir.path / "Pictures/Lumora" / ("lumora-shot-" + std::to_string(++shots_) + ".png");
        tool({"xdotool", "key", "--window", window_, "F12"});
        for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
            // Written whole once the terminal says where.
            if (scenario::readFile(err().string()).find(file.string()) != std::string::npos)
                return lum::image::decodePng(scenario::readFile(file.string()), out) == lum::ImageFailure::None;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Ends the run as a user closing it would; its exit status (-1: it did not end).
    int close()
    {
        game_->signal(SIGTERM);
        if (!game_->wait(std::chrono::seconds(30))) return -1;
        return WIFEXITED(game_->status()) ? WEXITSTATUS(game_->status()) : 128 + WTERMSIG(game_->status());
    }

private:
    const Home& home_;
    const PrivateDisplay& display_;
    std::unique_ptr<Child> game_;
    std::string window_;
    int shots_ = 0;
};

// How the window's dump (w x h) differs from the shot scaled into the canvas
// rectangle with bars of `bar` beside it: "" when alike, else what differs.
// Compared in blocks of about a twenty-fourth of the window, by their mean
// colour: resampling and a wiggling button move a few, a stale strip or a
// shifted picture most.
std::string unlike(const std::vector<uint8_t>& rgb, int w, int h, const lum::image::Picture& shot, lum::Color3 bar)
{
    if (rgb.size() != size_t(w) * h * 3 || w <= 0 || h <= 0) return "no dump of the window";
    const Box c = canvasIn(w, h);
    auto expected = [&](int x, int y, int ch) -> int {
        if (x < c.x || x >= c.x + c.w || y < c.y || y >= c.y + c.h) return ch == 0 ? bar.r : ch == 1 ? bar.g : bar.b;
        const int sx = std::min(shot.width - 1, static_cast<int>((x - c.x + 0.5) * shot.width / c.w));
        const int sy = std::min(shot.height - 1, static_cast<int>((y - c.y + 0.5) * shot.height / c.h));
        return shot.rgba[(size_t(sy) * shot.width + sx) * 4 + ch];
    };
    const int block = std::max(4, std::min(w, h) / 24);
    int blocks = 0, differing = 0, firstX = -1, firstY = -1;
    for (int by = 0; by < h; by += block)
        for (int bx = 0; bx < w; bx += block) {
            double got[3] = {0, 0, 0}, want[3] = {0, 0, 0};
            int n = 0;
            for (int y = by; y < std::min(h, by + block); ++y)
                for (int x = bx; x < std::min(w, bx + block); ++x, ++n)
                    for (int ch = 0; ch < 3; ++ch) {
                        got[ch] += rgb[(size_t(y) * w + x) * 3 + ch];
                        want[ch] += expected(x, y, ch);
                    }
            ++blocks;
            for (int ch = 0; ch < 3; ++ch)
                if (std::fabs(got[ch] - want[ch]) / n > 20) {
                    if (differing++ == 0) firstX = bx, firstY = by;
                    break;
                }
        }
    if (differing * 100 <= blocks * 3) return "";
    std::ostringstream out;
    out << differing << " of " << blocks << " blocks unlike the shot, the first at " << firstX << ", " << firstY
        << " (canvas " << c.w << " x " << c.h << " at " << c.x << ", " << c.y << ")";
    return out.str();
}

// A change of the window, as a row of the table: what is done, then how large
// the window should be (0: whatever it became).
struct Change {
    std::string what;
    std::function<void(GameWindow&)> act;
    int w = 0, h = 0;
};

Change resize(int w, int h)
{
    return {std::to_string(w) + " x " + std::to_string(h),
            [w, h](GameWindow& g) {
                g.tool({"xdotool", "windowsize", g.id(), std::to_string(w), std::to_string(h)});
            },
            w, h};
}

// A window manager on the display (openbox): frames, maximise, full screen.
// Ready once it answers as the display's window manager. Seen once on a busy
// machine: an openbox that never answered in 20 s, alive and silent. One that
// has not answered in 10 s, or has ended, is replaced, three times at most.
class WindowManager {
public:
    WindowManager(const Home& home, const PrivateDisplay& display)
    {
        const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home.dir.path.string(),
                                              "DISPLAY=" + display.name()};
        for (int attempt = 1; attempt <= 3 && !ready_; ++attempt) {
            wm_.reset();  // a silent one is killed before the next starts
            wm_ = std::make_unique<Child>(std::vector<std::string>{"openbox"}, env, (home.dir.path / "wm.out").string(),
                                          (home.dir.path / "wm.err").string());
            for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until && !ready_;) {
                const scenario::Process answer = scenario::run({"wmctrl", "-m"}, env, {.seconds = 10});
                ready_ = answer.exitCode == 0;
                why_ = "openbox start " + std::to_string(attempt) + ": wmctrl -m ended " +
                       std::to_string(answer.exitCode) + ": " + answer.err + answer.startError;
                if (!ready_ && wm_->wait(std::chrono::seconds(0))) {
                    why_ += "; openbox ended with status " + std::to_string(wm_->status());
                    break;
                }
                if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        why_ += "; openbox said: " + scenario::readFile((home.dir.path / "wm.err").string());
    }
    bool ready() const { return ready_; }
    // Why it is not ready: the last answer and what openbox printed.
    const std::string& why() const { return why_; }

private:
    std::unique_ptr<Child> wm_;
    bool ready_ = false;
    std::string why_;
};

// Plays the changes on one window and checks each; then the run's end.
void playChanges(const Home& home, PrivateDisplay& display, const std::vector<Change>& changes)
{
    GameWindow game(home, display);
    ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
    for (const Change& c : changes) {
        c.act(game);
        // The window manager and the game's frames take their time on a busy
        // machine: the picture is looked at until it is right or 30 s have
        // passed. A stale strip or a picture drawn at another size stays wrong.
        int w = 0, h = 0;
        std::string difference = "not looked at";
        for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until && !difference.empty();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (!game.size(w, h)) {
                difference = "no window";
                break;
            }
            if (c.w && (w != c.w || h != c.h)) {
                difference = "the window is " + std::to_string(w) + " x " + std::to_string(h);
                continue;
            }
            int dw = 0, dh = 0;
            const std::vector<uint8_t> dump = game.dump(dw, dh);
            lum::image::Picture shot;
            if (!game.shot(shot)) {
                difference = "no shot: " + scenario::readFile(game.err().string());
                break;
            }
            difference = shot.width == 768 && shot.height == 1024 ? unlike(dump, dw, dh, shot, {0, 0, 0})
                                                                  : "a shot not of the canvas";
        }
        EXPECT_EQ(difference, "") << c.what << " (window " << w << " x " << h << ")";
        if (difference == "no window") break;
    }
    EXPECT_EQ(game.close(), 0);
    const std::string err = scenario::readFile(game.err().string());
    EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
}

}  // namespace

// With no window manager a resize takes effect at once, the harshest case.
TEST(WindowSize, EverySizeShowsTheWholeGame)
{
    Home home;
    PrivateDisplay display(home.dir.path, "1920x1080x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    std::vector<Change> changes = {
        {"moved to the corner",
         [](GameWindow& g) {
             g.tool({"xdotool", "windowmove", g.id(), "0", "0"});
         }},
        resize(900, 1060),  // larger
        resize(576, 768),   // smaller
        resize(384, 512),
        resize(1000, 600),  // wide
        resize(1900, 500),
        resize(400, 1060),  // tall
        resize(120, 90),    // tiny
        resize(768, 1024),  // back to the first
    };
    Change quick{"50 quick resizes",
                 [](GameWindow& g) {
                     for (int i = 0; i < 50; ++i)
                         g.tool({"xdotool", "windowsize", g.id(), std::to_string(200 + (i * 397) % 1500),
                                 std::to_string(150 + (i * 211) % 900)});
                     g.tool({"xdotool", "windowsize", g.id(), "700", "900"});
                 },
                 700, 900};
    changes.push_back(quick);
    playChanges(home, display, changes);
}

// A window manager maximises and restores it, and F11, Alt+Enter or the
// window manager make it full screen and back.
TEST(WindowSize, MaximisedAndFullScreenShowTheWholeGame)
{
    Home home;
    PrivateDisplay display(home.dir.path, "1920x1080x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    WindowManager wm(home, display);
    ASSERT_TRUE(wm.ready()) << wm.why();
    auto state = [](const std::string& what, const std::string& change, int w, int h) {
        return Change{what, [change](GameWindow& g) { g.tool({"wmctrl", "-i", "-r", g.id(), "-b", change}); }, w, h};
    };
    auto key = [](const std::string& what, const std::string& keys, int w, int h) {
        return Change{what, [keys](GameWindow& g) { g.tool({"xdotool", "key", "--window", g.id(), keys}); }, w, h};
    };
    playChanges(home, display,
                {
                    resize(600, 800),
                    state("maximised", "add,maximized_vert,maximized_horz", 0, 0),
                    state("restored", "remove,maximized_vert,maximized_horz", 600, 800),
                    key("full screen by F11", "F11", 1920, 1080),
                    key("back by F11", "F11", 600, 800),
                    key("full screen by Alt+Enter", "alt+Return", 1920, 1080),
                    key("back by Alt+Enter", "alt+Return", 600, 800),
                    state("full screen by the window manager", "add,fullscreen", 1920, 1080),
                    state("back by the window manager", "remove,fullscreen", 600, 800),
                });
}

// Opened on a desktop smaller than the canvas, the window fits it whole, frame
// and all, at 3 : 4; the next run opens where the last one left it, full
// screen if it was, and goes back to its size and corner from there.
TEST(WindowSize, TheWindowFitsTheDesktopAndOpensWhereItWasLeft)
{
    Home home;
    PrivateDisplay display(home.dir.path, "1280x800x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    WindowManager wm(home, display);
    ASSERT_TRUE(wm.ready()) << wm.why();
    // The window's size, its corner on the screen and its frame's edges.
    struct Seen {
        int w = 0, h = 0, x = 0, y = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    auto seen = [](const GameWindow& g) {
        Seen s;
        std::istringstream in(g.tool({"xwininfo", "-id", g.id()}));
        for (std::string line; std::getline(in, line);) {
            std::sscanf(line.c_str(), "  Width: %d", &s.w);
            std::sscanf(line.c_str(), "  Height: %d", &s.h);
            std::sscanf(line.c_str(), "  Absolute upper-left X: %d", &s.x);
            std::sscanf(line.c_str(), "  Absolute upper-left Y: %d", &s.y);
        }
        const std::string extents = g.tool({"xprop", "-id", g.id(), "_NET_FRAME_EXTENTS"});
        if (auto eq = extents.find('='); eq != std::string::npos)
            std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &s.left, &s.right, &s.top, &s.bottom);
        return s;
    };
    // What the window manager does takes its time on a busy machine: the window
    // is looked at until it is as `ready` says, for 30 s at most.
    auto when = [&seen](const GameWindow& g, const std::function<bool(const Seen&)>& ready) {
        Seen s = seen(g);
        for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until && !ready(s);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            s = seen(g);
        }
        return s;
    };
    auto framed = [](const Seen& s) { return s.top > 0 && s.w * 4 == s.h * 3; };
    const fs::path file = home.dir.path / ".config/lumora/desktop.json";
    Seen left;
    {
        GameWindow game(home, display);
        ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
        const Seen s = when(game, framed);
        EXPECT_EQ(s.w * 4, s.h * 3) << s.w << " x " << s.h;
        EXPECT_GT(s.top, 0) << "a frame with a title bar";
        EXPECT_GE(s.x - s.left, 0);
        EXPECT_GE(s.y - s.top, 0);
        EXPECT_LE(s.x + s.w + s.right, 1280);
        EXPECT_LE(s.y + s.h + s.bottom, 800) << "the frame's bottom on the screen";
        EXPECT_GE(s.h + s.top + s.bottom, 800 - 4) << "as large as the desktop allows";
        game.tool({"xdotool", "windowsize", game.id(), "450", "600"});
        game.tool({"xdotool", "windowmove", game.id(), "100", "60"});
        left = when(game, [](const Seen& s) { return s.w == 450 && s.h == 600 && s.x < 300 && s.y < 200; });
        EXPECT_EQ(left.w, 450);
        EXPECT_EQ(left.h, 600);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the game hears where it went
        game.tool({"xdotool", "key", "--window", game.id(), "F11"});
        EXPECT_EQ(when(game, [](const Seen& s) { return s.w == 1280; }).w, 1280) << "full screen";
        EXPECT_EQ(game.close(), 0);
    }
    const std::string kept = scenario::readFile(file.string());
    EXPECT_NE(kept.find("\"fullscreen\": true"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\"window_width\": 450"), std::string::npos) << kept;
    {
        GameWindow game(home, display);
        ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
        Seen s = when(game, [](const Seen& s) { return s.w == 1280 && s.h == 800; });
        EXPECT_EQ(s.w, 1280) << "opens full screen";
        EXPECT_EQ(s.h, 800) << "opens full screen";
        game.tool({"xdotool", "key", "--window", game.id(), "F11"});
        s = when(game, [&left](const Seen& s) { return s.w == left.w && s.x == left.x && s.y == left.y; });
        EXPECT_EQ(s.w, left.w);
        EXPECT_EQ(s.h, left.h);
        EXPECT_EQ(s.x, left.x) << "where it was left";
        EXPECT_EQ(s.y, left.y) << "where it was left";
        EXPECT_EQ(game.close(), 0);
    }
    EXPECT_NE(scenario::readFile(file.string()).find("\"fullscreen\": false"), std::string::npos);
    // A size that cannot be: one line, and the window opens at its fitted size.
    scenario::writeFile(file.string(), R"({"window_width": -450, "window_height": 600, "volume": 0.5})");
    {
        GameWindow game(home, display);
        ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
        const Seen s = when(game, framed);
        EXPECT_EQ(s.w * 4, s.h * 3) << s.w << " x " << s.h;
        EXPECT_GE(s.h + s.top + s.bottom, 800 - 4);
        EXPECT_EQ(game.close(), 0);
        const std::string err = scenario::readFile(game.err().string());
        EXPECT_NE(err.find("desktop.json: window_width is not a number from 48 to 16384; the window opens at its usual "
                           "size"),
                  std::string::npos)
            << err;
    }
}

// A click lands where the canvas shows it, whichever bars are beside it; one on
// a bar is held to the canvas's edge.
TEST(WindowSize, ClicksAreMappedThroughTheCanvasRectangle)
{
    Home home;
    PrivateDisplay display(home.dir.path, "1920x1080x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    GameWindow game(home, display, {"--scene", "MainScreen", "--verbose"});
    ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
    game.tool({"xdotool", "windowmove", game.id(), "0", "0"});
    struct Click {
        int windowW, windowH;  // the window's size
        float x, y;            // where on the canvas, in design units
        float atX, atY;        // where the game hears it
    };
    const std::vector<Click> clicks = {
        {1000, 600, 192, 768, 192, 768}, {1000, 600, 700, 100, 700, 100}, {600, 1000, 192, 768, 192, 768},
        {600, 1000, 700, 100, 700, 100}, {1000, 600, -200, 512, 0, 512},  // the left bar
    };
    std::string log;
    for (const Click& c : clicks) {
        game.tool({"xdotool", "windowsize", "--sync", game.id(), std::to_string(c.windowW), std::to_string(c.windowH)});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Box canvas = canvasIn(c.windowW, c.windowH);
        const int x = canvas.x + static_cast<int>(std::lround(c.x * canvas.w / 768));
        const int y = canvas.y + static_cast<int>(std::lround((1024 - c.y) * canvas.h / 1024));
        // The title menu logs where each touch ends; on a busy machine the
        // screen may not listen yet, so the click is made again until heard.
        const std::size_t from = log.size();
        for (auto until = Clock::now() + std::chrono::seconds(30);
             Clock::now() < until && log.find("Pos_Btns[", from) == std::string::npos;) {
            game.tool(
                {"xdotool", "mousemove", "--window", game.id(), std::to_string(x), std::to_string(y), "click", "1"});
            for (auto heard = Clock::now() + std::chrono::seconds(3);
                 Clock::now() < heard && log.find("Pos_Btns[", from) == std::string::npos;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                log = scenario::readFile(home.log().string());
            }
        }
        const std::size_t at = log.find("Pos_Btns[", from);
        ASSERT_NE(at, std::string::npos) << "no touch heard at " << x << ", " << y;
        float heardX = -1, heardY = -1;
        std::sscanf(log.c_str() + log.find("POSX*", at), "POSX*%f,POSY*%f", &heardX, &heardY);
        EXPECT_NEAR(heardX, c.atX, 2.5f) << c.windowW << " x " << c.windowH << " at " << c.x << ", " << c.y;
        EXPECT_NEAR(heardY, c.atY, 2.5f) << c.windowW << " x " << c.windowH << " at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(game.close(), 0);
}

namespace {

constexpr uint8_t kMark[3] = {255, 0, 255};

// How many pixels of the box in the window's dump (w wide) are the mark.
int marked(const std::vector<uint8_t>& rgb, int w, const Box& b)
{
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) n += std::equal(kMark, kMark + 3, &rgb[(size_t(y) * w + x) * 3]);
    return n;
}

}  // namespace

// A frame that changes a small box sends that box to the screen and nothing
// else, at whatever size the window opened (the canvas's own, one a little
// smaller, twice it): a mark painted onto the window beside the wiggling
// more-apps button stays while the button goes on being shown, and one
// painted over the button is drawn over. A frame sent whole would cover both.
TEST(WindowSize, ASmallChangeIsSentAsItsBoxAloneAtTheSizeTheWindowOpened)
{
    struct Desktop {
        const char* screen;
        int w, h;  // the window it opens, with no window manager
    };
    for (const Desktop& d :
         {Desktop{"768x1024x24", 768, 1024}, Desktop{"768x1008x24", 756, 1008}, Desktop{"1600x2100x24", 1536, 2048}}) {
        SCOPED_TRACE(d.screen);
        Home home;
        PrivateDisplay display(home.dir.path, d.screen);
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        GameWindow game(home, display);  // the pillars: only the more-apps button wiggles
        ASSERT_TRUE(game.found()) << "no window: " << scenario::readFile(game.err().string());
        int w = 0, h = 0;
        ASSERT_TRUE(game.size(w, h));
        EXPECT_EQ(w, d.w);
        EXPECT_EQ(h, d.h);
        const Box c = canvasIn(w, h);
        auto onWindow = [&](lum::Vec2 design, int side) {
            const int s = std::max(4, side * c.w / 768);
            return Box{c.x + static_cast<int>(design.x * c.w / 768) - s / 2,
                       c.y + static_cast<int>((1024 - design.y) * c.h / 1024) - s / 2, s, s};
        };
        const Box beside = onWindow({120, 200}, 40), over = onWindow(target::panelMoreApps, 16);
        std::vector<uint8_t> rgb;
        int dw = 0, dh = 0;
        // Paints the boxes and waits (a few wiggles, or 20 s on a loaded
        // machine) for the button to be shown over its mark.
        auto paintAndWaitForTheButton = [&](const std::vector<Box>& boxes) {
            std::vector<std::array<int, 4>> marks;
            for (const Box& b : boxes) marks.push_back({b.x, b.y, b.w, b.h});
            if (!paintOnWindow(display.name(), game.id(), marks, {kMark[0], kMark[1], kMark[2]})) return false;
            for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                rgb = game.dump(dw, dh);
                if (dw == w && dh == h && marked(rgb, w, over) == 0) return true;
            }
            return false;
        };
        // The first frames are drawn whole, however long a loaded machine
        // takes over them: the button drawn over its mark twice means the
        // game is past them, wiggling.
        ASSERT_TRUE(paintAndWaitForTheButton({over})) << "the button was not shown over the mark";
        ASSERT_TRUE(paintAndWaitForTheButton({over})) << "the button was not shown over the mark";
        ASSERT_TRUE(paintAndWaitForTheButton({beside, over})) << "the button was not shown over the mark";
        std::this_thread::sleep_for(std::chrono::seconds(1));  // a second more of wiggles
        rgb = game.dump(dw, dh);
        ASSERT_EQ(dw, w);
        EXPECT_EQ(marked(rgb, w, beside), beside.w * beside.h) << "pixels beside the button were sent again";
        EXPECT_EQ(game.close(), 0);
    }
}
