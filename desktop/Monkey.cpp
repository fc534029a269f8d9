// The monkey's run (see Monkey.h): the frames, the screens it enters, the
// relaunches and the summary. What it presses is in MonkeyEvents, what it
// aims at in MonkeyTargets, what it checks in MonkeyChecks.
#include "desktop/Monkey.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "desktop/MonkeyChecks.h"
#include "desktop/MonkeyEvents.h"
#include "desktop/MonkeyNote.h"

namespace lumora::desktop {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

}  // namespace

// The state of one run. playOne calls back into step for each frame, step calls the host and then
// the checks, and the checks report through fail. The callbacks capture this, so the object must
// stay at one address; Monkey holds it by pointer.
struct Monkey::Impl {
    Impl(long long events, uint64_t seed)
        : events(events),
          checks([this](const std::string& what) { fail(what); }, textures),
          player(seed, {.step = [this] { return step(); },
                        .background = [this] { host->background(); },
                        .foreground = [this] { host->foreground(); }})
    {}

    long long events = 0;
    // Declared before checks, which receives it in the constructor: members are initialised in the
    // order of their declaration.
    std::shared_ptr<TextureCounts> textures = std::make_shared<TextureCounts>();
    const MonkeyHost* host = nullptr;
    std::FILE* out = nullptr;

    // Raised after an event has been played, so during the first event frame checks report event
    // 0, and the settings check after it reports event 1.
    long long done = 0;  // events played so far
    double seconds = 0;  // virtual time across launches
    bool ended = false;  // the app closed during this event
    int launches = 1;

    std::map<std::string, long long> entered, lastEntered;
    // Only compared with the running scene, not followed, as the scene may be gone by then.
    const lum::Scene* lastRunning = nullptr;

    int broken = 0;
    MonkeyChecks checks;
    MonkeyEvents player;

    // Needs out, which run sets first. The flush gets the line out even if the process dies soon
    // after.
    void fail(const std::string& what)
    {
        ++broken;
        std::fprintf(out, "monkey: broken: %s at %.3f\n", what.c_str(), seconds);
        std::fflush(out);
        monkeyNote("broken " + what);
    }

    // Once the app has closed, further steps of the same event return false without running a
    // frame. The closing frame itself still counts as time and is still checked.
    bool step()
    {
        if (ended) return false;
        bool alive = host->frame();
        seconds += kFrameSeconds;
        lum::Director& d = lum::Director::get();
        // Drawn like a phone draws every frame: labels get their pictures, the
        // drawing code runs under the sanitizers too.
        if (alive && d.isAnimating()) d.drawFrame();
        afterFrame(d);
        if (!alive) ended = true;
        return alive;
    }

    void afterFrame(lum::Director& d)
    {
        lum::Scene* running = d.runningScene();
        if (running != lastRunning) {
            lastRunning = running;
            if (running) enter(d, *running);
        }
        checks.afterFrame(d, done);
    }

    void enter(lum::Director& d, lum::Scene& scene)
    {
        std::string cls = scene.screenClass();
        ++entered[cls];
        lastEntered[cls] = done;
        monkeyNote("enter " + cls + " nodes=" + std::to_string(lum::Node::liveCount()) +
                   " made=" + std::to_string(textures->made));
        if (cls == "LevelScreen") checks.onEnteringLevels(d, scene, done);
    }

    bool relaunch()
    {
        monkeyNote("relaunch");
        ended = false;
        player.relaunched();
        checks.relaunched();
        lastRunning = nullptr;  // the new splash may sit where the old scene was
        // The checks, the player and the scene pointer are reset before the start, so nothing from
        // the closed app is compared with the new one. The entry counts and the time go on across
        // launches.
        if (!host->relaunch()) {
            fail("the app did not start again (event " + std::to_string(done) + ")");
            return false;
        }
        ++launches;
        return true;
    }

    void summary()
    {
        std::string line = "monkey: events=" + std::to_string(done);
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.3f", seconds);
        line += std::string(" seconds=") + secs + " screens=";
        std::set<std::string> listed;
        bool first = true;
        auto add = [&](const std::string& name) {
            auto it = entered.find(name);
            line += (first ? "" : ",") + name + ":" + std::to_string(it == entered.end() ? 0 : it->second);
            first = false;
            listed.insert(name);
        };
        // The known screens come first in their fixed order, with 0 if not entered; other classes
        // follow sorted by name, and an empty name shows as "?".
        for (std::string_view s : kMonkeyScreens) add(std::string(s));
        for (const auto& [name, count] : entered)
            if (!listed.count(name)) add(name.empty() ? "?" : name);
        line += " broken=" + std::to_string(broken);
        monkeyNote("launches " + std::to_string(launches));
        // Flushed first, so that trace lines already written do not come out after the summary
        // when both share an output.
        lum::Trace::get().flush();
        std::fprintf(out, "%s\n", line.c_str());
        std::fflush(out);
    }
};

Monkey::Monkey(long long events, uint64_t seed) : impl_(std::make_unique<Impl>(events, seed)) {}

Monkey::~Monkey() = default;

std::unique_ptr<lum::Renderer> Monkey::countTextures(std::unique_ptr<lum::Renderer> inner)
{
    return countingRenderer(std::move(inner), impl_->textures);
}

int Monkey::run(const MonkeyHost& host, std::FILE* out)
{
    Impl& m = *impl_;
    m.host = &host;
    m.out = out;
    // This screen came up before any step ran, so without this call its entry would be noticed
    // only after the first frame.
    m.afterFrame(lum::Director::get());  // the screen the launch put up
    while (m.done < m.events) {
        // The restart waits for the next event, so an app closed by the last event stays closed.
        if (m.ended && !m.relaunch()) break;
        m.player.playOne(m.done, m.lastEntered);
        ++m.done;
        m.checks.afterEvent(m.done);
    }
    m.summary();
    return m.broken;
}

}  // namespace lumora::desktop
