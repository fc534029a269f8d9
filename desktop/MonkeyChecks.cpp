/*
 * Watches the app for the monkey and reports each broken rule through one callback. A renderer
 * decorator keeps the texture counts, which it shares with MonkeyChecks; onEnteringLevels compares
 * them and the node counts with those of the first entry. afterFrame times how long input stays
 * off, and afterEvent compares the settings file with the store. Baselines, start times and
 * failures already reported are kept between calls, so the calls must come in the order of play.
 */
#include "desktop/MonkeyChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "desktop/ForwardingRenderer.h"
#include "desktop/MonkeyNote.h"

namespace lumora::desktop {

namespace {

// Input may be off this long while nothing pending will switch it on again...
constexpr double kInputOffLimit = 2.0;
// ...and never this long, pending timer or not.
constexpr double kInputOffCeiling = 20.0;

// Sorts textures by where they came from: ids handed out by createTexture and createRenderTarget
// are kept in made_, and a destroyed texture that is not among them counts as a loaded one. It
// must therefore see each texture from its creation on. One set serves textures and render
// targets, which relies on their ids being distinct.
class CountingRenderer final : public ForwardingRenderer {
public:
    CountingRenderer(std::unique_ptr<lum::Renderer> inner, std::shared_ptr<TextureCounts> counts)
        : ForwardingRenderer(std::move(inner)), counts_(std::move(counts))
    {}

    lum::TextureInfo loadTexture(const std::string& p, lum::ImageFailure& f) override
    {
        lum::TextureInfo t = inner_->loadTexture(p, f);
        // A failed load gives an empty texture, which is not counted, since nothing will be freed
        // for it.
        if (t) ++counts_->loaded;
        return t;
    }
    lum::TextureInfo createTexture(int w, int h, const uint8_t* px) override
    {
        return made(inner_->createTexture(w, h, px));
    }
    void destroyTexture(const lum::TextureInfo& t) override
    {
        // erase returns 1 for an id in the set, so a texture made here lowers made once, and the
        // id can be counted again if it is reused.
        if (t && made_.erase(t.id)) --counts_->made;
        else if (t) --counts_->loaded;  // the file cache let one go
        inner_->destroyTexture(t);
    }
    lum::TextureInfo createRenderTarget(int w, int h) override { return made(inner_->createRenderTarget(w, h)); }
    void destroyRenderTarget(const lum::TextureInfo& t) override
    {
        if (t && made_.erase(t.id)) --counts_->made;
        inner_->destroyRenderTarget(t);
    }

private:
    lum::TextureInfo made(lum::TextureInfo t)
    {
        // insert reports false for an id already present, so one texture cannot raise the count
        // twice.
        if (t && made_.insert(t.id).second) ++counts_->made;
        return t;
    }

    std::shared_ptr<TextureCounts> counts_;
    std::set<uint32_t> made_;
};

// Returns false only if the file cannot be opened. A read error ends the loop like the end of the
// file, and the caller's parsing and comparison judge what was read.
bool readFile(const std::string& path, std::string& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before any byte arrives; that is no end of file, so it
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

std::unique_ptr<lum::Renderer> countingRenderer(std::unique_ptr<lum::Renderer> inner,
                                                std::shared_ptr<TextureCounts> counts)
{
    return std::make_unique<CountingRenderer>(std::move(inner), std::move(counts));
}

MonkeyChecks::MonkeyChecks(Fail fail, std::shared_ptr<TextureCounts> textures)
    : fail_(std::move(fail)), textures_(std::move(textures))
{}

// No node alive outside the selection screen, its tree as big as the first
// time, the textures made outside the file cache back to their first level.
void MonkeyChecks::onEnteringLevels(lum::Director& d, lum::Scene& scene, long long event)
{
    if (d.currentScene() != &scene) return;  // already on its way out
    size_t tree = scene.countNodes();
    size_t alive = lum::Node::liveCount();
    long long made = textures_->made;
    monkeyNote("levels nodes=" + std::to_string(alive) + " tree=" + std::to_string(tree) +
               " made=" + std::to_string(made) + " cache=" + std::to_string(d.textures().size()));
    if (alive != tree)
        fail_("nodes: " + std::to_string(alive) + " alive on entering LevelScreen, " + std::to_string(tree) +
              " in its tree (event " + std::to_string(event) + ")");
    // The first entry sets the baseline and has only the live nodes checked against the tree.
    // Later entries must match it exactly, so fewer nodes or textures fail as well as more.
    if (!haveLevel_) {
        haveLevel_ = true;
        levelNodes_ = tree;
        levelMade_ = made;
        return;
    }
    if (tree != levelNodes_)
        fail_("nodes: LevelScreen has " + std::to_string(tree) + " nodes, " + std::to_string(levelNodes_) +
              " the first time (event " + std::to_string(event) + ")");
    if (made != levelMade_)
        fail_("textures: " + std::to_string(made) + " made outside the file cache on entering LevelScreen, " +
              std::to_string(levelMade_) + " the first time (event " + std::to_string(event) + ")");
}

void MonkeyChecks::afterFrame(lum::Director& d, long long event) { checkInput(d, event); }

void MonkeyChecks::checkInput(lum::Director& d, long long event)
{
    if (d.dispatcher().isEnabled()) {
        // A negative value means input is on, so the next time it goes off is measured from its
        // own start.
        offSince_ = -1;
        return;
    }
    double now = d.runningTime();
    // The first frame with input off only starts the clock and allows both reports again.
    if (offSince_ < 0) {
        offSince_ = now;
        offReported_ = offCeilingReported_ = false;
        return;
    }
    double off = now - offSince_;
    std::string where = d.runningScene() ? d.runningScene()->screenClass() : std::string("no scene");
    if (!offReported_ && off > kInputOffLimit) {
        // While something is pending, offReported_ stays false and the test repeats each frame. If
        // input goes off at 10 s and a finite timer runs until 13 s, nothing is reported before 13
        // s, and then only if input is still off.
        bool pending =
            d.isTransitionRunning() || d.currentScene() != d.runningScene() || d.scheduler().finiteTimerCount() > 0;
        if (!pending) {
            offReported_ = true;
            fail_("input off for 2 s on " + where + " with no timer or scene change to switch it on (event " +
                  std::to_string(event) + ")");
        }
    }
    // Kept apart from the first report, so one long spell can count as two failures.
    if (!offCeilingReported_ && off > kInputOffCeiling) {
        offCeilingReported_ = true;
        fail_("input off for 20 s on " + where + " (event " + std::to_string(event) + ")");
    }
}

// The settings file parses and holds what the store holds.
void MonkeyChecks::afterEvent(long long event)
{
    auto& store = lum::Settings::get();
    if (store.path().empty()) return;
    std::string text;
    std::map<std::string, lum::Settings::Value> values;
    std::string problem;
    // Only the first problem found is named. parse fills values, so it has to run before the
    // comparison.
    if (!readFile(store.path(), text)) problem = "settings: the file is missing";
    else if (!lum::Settings::parse(text, values)) problem = "settings: the file does not parse";
    else if (values != store.values()) problem = "settings: the file holds other values than the store";
    // Called without a problem too, because that is what clears an earlier failure.
    condition("settings", problem, event);
}

// A condition that lasts is one failure until it clears.
void MonkeyChecks::condition(const std::string& name, const std::string& problem, long long event)
{
    if (problem.empty()) {
        failing_.erase(name);
    } else if (failing_.insert(name).second) {
        fail_(problem + " (event " + std::to_string(event) + ")");
    }
}

}  // namespace lumora::desktop
