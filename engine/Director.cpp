// The director: scenes and their replacement, the frame loop and the clocks,
// the services, and the texture cache.
//
// A replacement without a fade takes effect at the start of the next frame. A
// fade of d seconds draws the outgoing scene under black rising 0 -> 255 for
// d/2, then the incoming one under black falling 255 -> 0; the incoming scene
// becomes the running one when the fade ends. Neither touches nor keys reach
// either scene meanwhile. The event whose handler asks for a replacement
// reaches no further listener of the screen it leaves, and the events after it
// in the same frame are dropped as during a fade.
#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/StatsDisplay.h"
#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/GameThread.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

namespace lum {

namespace {

bool g_alive = false;

// Stand-ins for backends the platform layer did not hand over, so the core
// never dereferences a missing one: nothing loads, nothing draws, nothing plays.
class NoRenderer : public Renderer {
public:
    TextureInfo loadTexture(const std::string&, ImageFailure&) override { return {}; }
    TextureInfo createTexture(int, int, const uint8_t*) override { return {}; }
    void destroyTexture(const TextureInfo&) override {}
    TextureInfo createRenderTarget(int, int) override { return {}; }
    void destroyRenderTarget(const TextureInfo&) override {}
    void beginTarget(const TextureInfo&, bool, Color4) override {}
    void endTarget() override {}
    void beginFrame(Color4) override {}
    void drawQuad(const TextureInfo&, const Quad&, BlendFunc) override {}
    void drawRect(const Rect&, Color4) override {}
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    RenderStats stats() const override { return {}; }
    bool drawsPixels() const override { return false; }
};
class NoText : public TextRasterizer {
public:
    bool measure(const TextStyle&, const std::string&, Size&) override { return false; }
    bool render(const TextStyle&, const std::string&, TextImage&) override { return false; }
};
class NoAudio : public AudioDevice {
public:
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void setEffectGain(int, float) override {}
    bool playMusic(const std::string&, bool) override { return false; }
    void setMusicGain(float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
};
class NoPlatform : public PlatformCalls {
public:
    bool callStaticVoid(const std::string&, const std::string&) override { return false; }
};
class NoLog : public LogSink {
public:
    void write(const char*, const char*) override {}
};

void fillMissing(Backends& b)
{
    if (!b.renderer) b.renderer = std::make_unique<NoRenderer>();
    if (!b.text) b.text = std::make_unique<NoText>();
    if (!b.audio) b.audio = std::make_unique<NoAudio>();
    if (!b.platform) b.platform = std::make_unique<NoPlatform>();
    if (!b.log) b.log = std::make_unique<NoLog>();
    if (!b.files) b.files = localFiles();
    // One file system for every load, so a phone serves them all from its package.
    b.renderer->useFiles(b.files);
    b.text->useFiles(b.files);
    b.audio->useFiles(b.files);
}

double traceClock() { return Director::get().time(); }

}  // namespace

Director& Director::get()
{
    static Director d;
    return d;
}

bool Director::isAlive() { return g_alive; }

Director::Director()
    : stats_(std::make_unique<StatsDisplay>()),
      scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      textures_(std::make_unique<TextureCache>())
{
    // Made first so they outlive the director at exit.
    AutoreleasePool::get();
    Trace::get();
    fillMissing(backends_);
    setLogSink(backends_.log.get());
    g_alive = true;
    Trace::get().setClock(&traceClock);
}

Director::~Director()
{
    // Scenes go while the services their nodes unregister from still exist.
    running_.reset();
    next_.reset();
    AutoreleasePool::get().drain();
    textures_->clear();
    stats_->release(renderer());
    g_alive = false;
    Trace::get().setClock(nullptr);
    setLogSink(nullptr);
}

void Director::setBackends(Backends b)
{
    // Ids of the old renderer mean nothing to the new one.
    textures_->clear();
    stats_->release(renderer());
    setLogSink(nullptr);  // the old sink goes with its set
    backends_ = std::move(b);
    fillMissing(backends_);
    setLogSink(backends_.log.get());
    adoptGameThread();
}

Renderer& Director::renderer() { return *backends_.renderer; }
TextRasterizer& Director::text() { return *backends_.text; }
AudioDevice& Director::audioDevice() { return *backends_.audio; }
PlatformCalls& Director::platformCalls() { return *backends_.platform; }
LogSink& Director::logSink() { return *backends_.log; }
FileSystem& Director::files() { return *backends_.files; }

void Director::setView(std::unique_ptr<RenderView> v) { view_ = std::move(v); }

Size Director::winSize() const { return view_ ? view_->designResolutionSize() : kDesignSize; }

// --- scenes ---

void Director::runWithScene(SceneMaker make)
{
    Trace& t = Trace::get();
    size_t mark = t.beginHold();
    Scene* s = make ? make() : nullptr;
    std::string created = t.endHold(mark);
    if (s) runWithScene(s);
    t.write(created);
}

void Director::replaceScene(SceneMaker make, float fadeSeconds)
{
    Trace& t = Trace::get();
    size_t mark = t.beginHold();
    Scene* s = make ? make() : nullptr;
    std::string created = t.endHold(mark);
    if (s) replaceScene(s, fadeSeconds);
    t.write(created);
}

void Director::runWithScene(Scene* s)
{
    if (!s) return;
    Trace::get().emit(TraceKind::Scene, s->screenClass() + " none");
    fading_ = false;
    next_.reset();
    running_ = Ref<Scene>(s);
    dispatcher_.resetTouches();
    dispatcher_.stopDelivery();
}

void Director::replaceScene(Scene* s, float fadeSeconds)
{
    if (!s) return;
    if (fadeSeconds > 0) Trace::get().emit(TraceKind::Scene, s->screenClass() + " fade " + traceNumber(fadeSeconds));
    else Trace::get().emit(TraceKind::Scene, s->screenClass() + " none");
    // A second request replaces a waiting or fading one; a new fade starts
    // from the running scene.
    next_ = Ref<Scene>(s);
    dispatcher_.stopDelivery();
    if (fadeSeconds > 0) {
        fading_ = true;
        fadeDuration_ = fadeSeconds;
        fadeElapsed_ = 0;
        fadeStart_ = runningTime_;
    } else {
        fading_ = false;
    }
}

Scene* Director::currentScene() const { return next_ ? next_.get() : running_.get(); }

bool Director::isTransitionRunning() const { return fading_; }

void Director::finishTransition()
{
    fading_ = false;
    Ref<Scene> old = running_;
    running_ = next_;
    next_.reset();
    dispatcher_.resetTouches();
    // `old` goes here: the outgoing screen and everything it owns end now.
}

// --- loop ---

void Director::deliverInput()
{
    // Only what was queued before this frame: a handler's own pushes wait.
    dispatcher_.setViewSize(winSize());
    size_t n = input_.events().size();
    for (size_t i = 0; i < n && !input_.events().empty(); ++i) {
        InputEvent e = std::move(input_.events().front());
        input_.events().pop_front();
        // A scene on its way out or not yet in takes no input: a back key during
        // a fade would otherwise act on the screen that is already leaving.
        if (fading_ || next_) continue;
        if (Ref<Scene> target = running_) dispatcher_.dispatch(target.get(), e);
    }
}

void Director::mainLoop(double dt)
{
    time_ += dt;
    runPostedWork();  // also in the background: the platform side's writes land
    if (!animating_) {
        auto& q = input_.events();
        q.erase(
            std::remove_if(q.begin(), q.end(), [](const InputEvent& e) { return e.kind == InputEvent::Kind::Touch; }),
            q.end());
        return;
    }
    runningTime_ += dt;
    ++frames_;
    if (next_ && !fading_) {
        Ref<Scene> old = running_;
        running_ = next_;
        next_.reset();
        dispatcher_.resetTouches();
    }
    deliverInput();
    scheduler_->tick(static_cast<float>(dt));
    actions_->tick(static_cast<float>(dt));
    if (fading_) {
        // Timed like an action: a request made during this frame has had no time yet.
        fadeElapsed_ = static_cast<float>(runningTime_ - fadeStart_);
        if (fadeElapsed_ >= fadeDuration_ - 1e-6f) finishTransition();
    }
    holdPicturesInView(true);
    if (drawEveryFrame_ && renderer().drawsPixels()) drawShown();
    AutoreleasePool::get().drain();
    // What the frame stopped showing (a screen left, a picture changed) goes now.
    textures_->trim();
}

void Director::end()
{
    if (ended_) return;
    ended_ = true;
    Trace::get().emit(TraceKind::End, "");
}

void Director::drawFrame()
{
    holdPicturesInView(false);  // a frame drawn outside the loop (a shot) shows them too
    drawShown();
}

void Director::drawShown()
{
    Renderer& r = renderer();
    r.beginFrame({0, 0, 0, 255});
    Scene* shown = running_.get();
    float overlay = 0;
    if (fading_ && fadeDuration_ > 0) {
        float p = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        if (p < 0.5f) {
            overlay = p * 2;
        } else {
            shown = next_.get();
            overlay = 2 - p * 2;
        }
    }
    // Design units throughout: the renderer stretches the canvas to the window.
    if (shown) shown->visit(r, Affine{}, 255);
    if (overlay > 0) {
        Size s = winSize();
        r.drawRect({0, 0, s.width, s.height}, {0, 0, 0, static_cast<uint8_t>(overlay * 255 + 0.5f)});
    }
    if (displayStats_) stats_->draw(r, text(), assetPath(statsFont_), time_);
    r.endFrame();
}

std::string Director::assetPath(const std::string& file) const
{
    // Names come from files too (a particle description names its texture):
    // only bare names inside the asset folder.
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
        file.find('\\') != std::string::npos || file.find('\0') != std::string::npos)
        return "";
    return assetRoot_ + "/" + file;
}

void Director::reset()
{
    fading_ = false;
    fadeDuration_ = fadeElapsed_ = 0;
    fadeStart_ = 0;
    running_.reset();
    next_.reset();
    input_.clear();
    AutoreleasePool::get().drain();
    // Nodes kept alive elsewhere lose their timers and actions with the old services.
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    textures_->clear();
    textures_->setKeepBytes(TextureCache::kDefaultKeepBytes);
    textures_->setCeilingBytes(TextureCache::kDefaultCeilingBytes);
    stats_->release(renderer());
    dispatcher_.reset();
    inView_.clear();
    time_ = runningTime_ = 0;
    frames_ = 0;
    interval_ = 1.0 / 60;
    animating_ = true;
    displayStats_ = false;
    ended_ = false;
    drawEveryFrame_ = true;
}

void Director::holdInView(Sprite* s)
{
    if (std::find(inView_.begin(), inView_.end(), s) == inView_.end()) inView_.push_back(s);
}

void Director::forgetInView(Sprite* s) { inView_.erase(std::remove(inView_.begin(), inView_.end(), s), inView_.end()); }

void Director::holdPicturesInView(bool ahead)
{
    const Size canvas = winSize();
    bool loadedAhead = false;
    for (Sprite* s : inView_) {
        const Scene* scene = s->scene();
        if (!scene || (scene != running_.get() && scene != next_.get())) {
            s->holdPicture(false);
            continue;
        }
        // The box of its picture on the canvas, whatever turns and scales it,
        // and the part of the canvas it can be seen in.
        const Rect box = s->nodeToWorldTransform().applyRect({0, 0, s->contentSize().width, s->contentSize().height});
        Rect view{0, 0, canvas.width, canvas.height};
        if (const Sprite* cover = s->cover(); cover && cover->holdsPicture() && cover->isVisible() &&
                                              cover->displayedOpacity() == 255 && cover->scene() == scene)
            view = cover->nodeToWorldTransform().applyRect(s->coverWindow());
        auto within = [&](float margin) {
            return box.minX() < view.maxX() + margin && box.maxX() > view.minX() - margin &&
                   box.minY() < view.maxY() + margin && box.maxY() > view.minY() - margin;
        };
        if (within(0)) {
            s->holdPicture(true);
        } else if (!s->isNear() && !within(s->reach())) {
            s->holdPicture(false);
        } else if (ahead && !loadedAhead && !s->holdsPicture()) {
            // Near: loaded ahead, one picture a frame, so that a page turned
            // finds its pictures ready and no frame decodes a whole page.
            s->holdPicture(true);
            loadedAhead = true;
        }
    }
}

// --- render view ---

Rect RenderView::canvasIn(Size frame) const
{
    const float w = std::max(frame.width, 1.0f), h = std::max(frame.height, 1.0f);
    if (policy() == Policy::ExactFit || design_.width <= 0 || design_.height <= 0) return {0, 0, w, h};
    // Show all: the side that runs out first spans the frame; the other is
    // rounded to whole pixels and centred.
    if (w * design_.height > h * design_.width) {
        const float cw = std::max(1.0f, std::round(h * design_.width / design_.height));
        return {std::floor((w - cw) / 2), 0, cw, h};
    }
    const float ch = std::max(1.0f, std::round(w * design_.height / design_.width));
    return {0, std::floor((h - ch) / 2), w, ch};
}

Vec2 RenderView::frameToDesign(Size frame, float px, float py) const
{
    if (frame.width <= 0 || frame.height <= 0) return {px, py};
    // Through the canvas's rectangle; the window's y runs downwards.
    const Rect c = canvasIn(frame);
    return {(px - c.minX()) * design_.width / c.size.width,
            (frame.height - py - c.minY()) * design_.height / c.size.height};
}

// --- textures ---

TextureCache::Use::Use(TextureCache* cache, Entry* entry)
    : cache_(cache), entry_(entry), generation_(cache->generation_)
{
    ++entry_->uses;
}

TextureCache::Use::Use(const Use& o) : cache_(o.cache_), entry_(o.entry_), generation_(o.generation_)
{
    if (entry_ && cache_->generation_ == generation_) ++entry_->uses;
}

TextureCache::Use& TextureCache::Use::operator=(const Use& o)
{
    if (this != &o) *this = Use(o);
    return *this;
}

TextureCache::Use::Use(Use&& o) noexcept : cache_(o.cache_), entry_(o.entry_), generation_(o.generation_)
{
    o.entry_ = nullptr;
}

TextureCache::Use& TextureCache::Use::operator=(Use&& o) noexcept
{
    if (this != &o) {
        drop();
        cache_ = o.cache_;
        entry_ = o.entry_;
        generation_ = o.generation_;
        o.entry_ = nullptr;
    }
    return *this;
}

TextureCache::Use::~Use() { drop(); }

void TextureCache::Use::drop()
{
    // A node outliving the director (at exit) or the cache's clear holds nothing.
    if (entry_ && Director::isAlive() && cache_->generation_ == generation_) cache_->release(*entry_);
    entry_ = nullptr;
}

void TextureCache::Use::letGoAtOnce()
{
    if (!entry_ || !Director::isAlive() || cache_->generation_ != generation_) {
        entry_ = nullptr;
        return;
    }
    Entry* e = entry_;
    TextureCache* cache = cache_;
    drop();
    if (e->uses > 0) return;
    for (auto it = cache->cache_.begin(); it != cache->cache_.end(); ++it) {
        if (&it->second != e) continue;
        if (e->texture) Director::get().renderer().destroyTexture(e->texture);
        cache->cache_.erase(it);
        return;
    }
}

const TextureInfo& TextureCache::Use::texture() const
{
    static const TextureInfo kNone{};
    return entry_ && cache_->generation_ == generation_ ? entry_->texture : kNone;
}

TextureCache::Use TextureCache::use(const std::string& file)
{
    if (file.empty()) return {};
    auto it = cache_.find(file);
    if (it == cache_.end()) {
        Director& d = Director::get();
        std::string path = d.assetPath(file);
        TextureInfo t;
        ImageFailure failure = ImageFailure::Missing;
        // Room first, from the size its header gives: the kept pictures it
        // pushes past the budget go before it is decoded, not beside it.
        if (std::optional<Size> s = sizeOf(file))
            letGoUnused(static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4);
        if (!path.empty()) t = d.renderer().loadTexture(path, failure);
        if (!t) {
            const char* why = failure == ImageFailure::TooLarge     ? "too large"
                              : failure == ImageFailure::Unreadable ? "unreadable"
                                                                    : "missing";
            logOnce("asset", why, file);
            t = {};  // no size either: nothing drawn, nothing hit
        }
        it = cache_.emplace(file, Entry{t}).first;
        Use use(this, &it->second);
        if (t) letGoUnused();  // room for it, should its header have told nothing
        return use;
    }
    return Use(this, &it->second);
}

std::optional<Size> TextureCache::sizeOf(const std::string& file)
{
    if (auto it = sizes_.find(file); it != sizes_.end()) return it->second;
    Director& d = Director::get();
    const std::string path = d.assetPath(file);
    // The signature, then IHDR first: its length, its name, the width and the height.
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    std::string bytes;
    if (path.empty() || d.files().readStart(path, bytes, 24) != ReadResult::Ok) return std::nullopt;
    if (bytes.size() < 24 || bytes.compare(0, 16, kSignature, 16) != 0) return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxTextureSide) || h > uint32_t(kMaxTextureSide)) return std::nullopt;
    const Size size{static_cast<float>(w), static_cast<float>(h)};
    sizes_.emplace(file, size);
    return size;
}

void TextureCache::release(Entry& e)
{
    if (--e.uses > 0) return;
    e.lastUse = ++lastUse_;
    released_ = true;
}

size_t TextureCache::bytesOf(const Entry& e)
{
    return static_cast<size_t>(e.texture.width) * static_cast<size_t>(e.texture.height) * 4;
}

size_t TextureCache::size() const
{
    return static_cast<size_t>(std::count_if(cache_.begin(), cache_.end(),
                                             [](const auto& kv) { return static_cast<bool>(kv.second.texture); }));
}

size_t TextureCache::bytes() const
{
    size_t n = 0;
    for (const auto& [name, e] : cache_) n += bytesOf(e);
    return n;
}

bool TextureCache::holds(const std::string& file) const
{
    auto it = cache_.find(file);
    return it != cache_.end() && it->second.texture;
}

void TextureCache::setKeepBytes(size_t bytes)
{
    keepBytes_ = bytes;
    released_ = true;
}

void TextureCache::setCeilingBytes(size_t bytes)
{
    ceilingBytes_ = bytes;
    released_ = true;
}

void TextureCache::trim()
{
    if (!released_) return;
    released_ = false;
    letGoUnused();
}

void TextureCache::letGoUnused(size_t coming)
{
    // The unused ones, most recently used first: those that fit the budget stay.
    std::vector<std::map<std::string, Entry>::iterator> unused;
    size_t inUse = coming;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->second.uses > 0) inUse += bytesOf(it->second);
        else if (it->second.texture) unused.push_back(it);
    }
    std::sort(unused.begin(), unused.end(), [](auto a, auto b) { return a->second.lastUse > b->second.lastUse; });
    const size_t budget = std::min(keepBytes_, ceilingBytes_ > inUse ? ceilingBytes_ - inUse : 0);
    size_t kept = 0;
    Renderer& r = Director::get().renderer();
    for (auto it : unused) {
        const size_t bytes = bytesOf(it->second);
        if (kept + bytes <= budget) {
            kept += bytes;
            continue;
        }
        r.destroyTexture(it->second.texture);
        cache_.erase(it);
    }
}

void TextureCache::clear()
{
    if (Director::isAlive()) {
        Renderer& r = Director::get().renderer();
        for (auto& [name, e] : cache_)
            if (e.texture) r.destroyTexture(e.texture);
    }
    cache_.clear();
    sizes_.clear();  // another asset folder may come, with other files of the same names
    ++generation_;
    released_ = false;
}

}  // namespace lum
