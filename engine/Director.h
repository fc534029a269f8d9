// The director: the running scene, scene replacement (at once or through a fade
// to black and back), the frame loop, the clocks, and the engine's services.
//
// One frame (mainLoop), in order: run the work other threads posted to the
// game's thread (platform/GameThread.h), deliver queued input, run per-frame updates
// and timers, step actions, draw (when the backend draws), drain the autorelease
// pool. Two clocks: time() is the trace's clock and always advances (also in the
// background); runningTime() advances only while the loop animates, and drives
// timers and actions.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/core/Ref.h"
#include "engine/event/Events.h"
#include "engine/scene/Scene.h"

namespace lum {

class Scheduler;
class ActionManager;
class Sprite;
class TextureCache;
class RenderView;
class StatsDisplay;

class Director {
public:
    static Director& get();
    // False once the director is being torn down at exit (late node destructors).
    static bool isAlive();

    // Hands the backends to the engine (the platform layer does this first).
    void setBackends(Backends b);
    Renderer& renderer();
    TextRasterizer& text();
    AudioDevice& audioDevice();
    PlatformCalls& platformCalls();
    LogSink& logSink();
    FileSystem& files();

    // --- render view ---
    RenderView* view() const { return view_.get(); }
    void setView(std::unique_ptr<RenderView> v);
    // The size every screen reads: the design resolution (exact fit).
    Size winSize() const;
    Size visibleSize() const { return winSize(); }

    // --- scenes ---
    void runWithScene(Scene* s);  // traced "scene CLASS none"
    // The same with a screen's createScene: the scene line is traced before
    // what the screen's creation traces, as the request comes first.
    using SceneMaker = Scene* (*)();
    void runWithScene(SceneMaker make);
    void replaceScene(SceneMaker make, float fadeSeconds = 0);
    // fadeSeconds 0: at the next frame; otherwise out to black and in from black.
    void replaceScene(Scene* s, float fadeSeconds = 0);  // traced "scene CLASS fade D"
    Scene* runningScene() const { return running_.get(); }
    // During a fade: the incoming scene (the dump shows it).
    Scene* currentScene() const;
    bool isTransitionRunning() const;

    // --- loop ---
    void mainLoop(double dt);
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The statistics display (frames a second, draw calls, frame time) in the
    // bottom left corner, drawn from the renderer's figures in the font (an
    // asset name) the app chooses.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setStatsFont(std::string file) { statsFont_ = std::move(file); }
    // Closes the app: traced "end"; the platform layer stops at the next check.
    void end();
    bool hasEnded() const { return ended_; }
    // Draws the current frame through the renderer (window: every frame;
    // headless: for a screenshot).
    void drawFrame();
    // When false, mainLoop does not draw (headless without screenshots).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    double time() const { return time_; }
    double runningTime() const { return runningTime_; }
    uint64_t frameCount() const { return frames_; }

    // --- services ---
    InputQueue& input() { return input_; }
    EventDispatcher& dispatcher() { return dispatcher_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    TextureCache& textures() { return *textures_; }

    // The asset folder; bare file names resolve inside it.
    void setAssetRoot(std::string dir) { assetRoot_ = std::move(dir); }
    const std::string& assetRoot() const { return assetRoot_; }
    // Full path of an asset, or "" for a name that would leave the folder.
    std::string assetPath(const std::string& file) const;

    // Drops every scene and service state (tests, a fresh run in one process).
    void reset();

    // Sprites made to hold their pictures only in view (Sprite::createInView):
    // before every frame drawn, and every frame run, those of the running and
    // the incoming scene that reach into the canvas take their pictures, those
    // within their reach of it keep theirs (and, with `ahead`, one a frame
    // takes its picture), and the others let them go.
    void holdInView(Sprite* s);
    void forgetInView(Sprite* s);
    void holdPicturesInView(bool ahead);

private:
    Director();
    ~Director();
    void deliverInput();
    void finishTransition();
    // The frame as the pictures in view stand (mainLoop has just held them).
    void drawShown();

    Backends backends_;
    std::unique_ptr<RenderView> view_;
    Ref<Scene> running_;
    Ref<Scene> next_;  // replacement waiting or fading in
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    double fadeStart_ = 0;  // running time of the request
    bool fading_ = false;
    double interval_ = 1.0 / 60;
    double time_ = 0, runningTime_ = 0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    std::string statsFont_;
    std::unique_ptr<StatsDisplay> stats_;
    bool ended_ = false;
    bool drawEveryFrame_ = true;
    std::string assetRoot_ = "assets";
    InputQueue input_;
    EventDispatcher dispatcher_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TextureCache> textures_;
    std::vector<Sprite*> inView_;
};

// The render view: a name, the frame size of the window and the design
// resolution with its policy: exact fit (each axis stretched on its own, as a
// phone shows it) or show all (the canvas keeps its proportions, as large as
// the frame allows, centred, with bars beside it). The game asks for exact
// fit; a platform may show its frames otherwise (the desktop keeps the
// proportions in any window) without the game reading another size.
class RenderView {
public:
    static std::unique_ptr<RenderView> create(std::string name)
    {
        return std::unique_ptr<RenderView>(new RenderView(std::move(name)));
    }
    const std::string& name() const { return name_; }
    enum class Policy { ExactFit, ShowAll };
    void setDesignResolutionSize(float w, float h, Policy p)
    {
        design_ = {w, h};
        policy_ = p;
    }
    Size designResolutionSize() const { return design_; }
    // The platform's way of fitting the canvas, over the game's policy.
    void setPlatformPolicy(std::optional<Policy> p) { platformPolicy_ = p; }
    Policy policy() const { return platformPolicy_.value_or(policy_); }
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const { return frame_; }
    // The whole pixels of a frame of `frame` that the canvas covers (origin bottom left).
    Rect canvasIn(Size frame) const;
    // View (window pixel, origin top left) -> design canvas (origin bottom left).
    Vec2 windowToDesign(float px, float py) const { return frameToDesign(frame_, px, py); }
    Vec2 frameToDesign(Size frame, float px, float py) const;

private:
    explicit RenderView(std::string n) : name_(std::move(n)) {}
    std::string name_;
    Size design_ = kDesignSize;
    Size frame_ = kDesignSize;
    Policy policy_ = Policy::ExactFit;
    std::optional<Policy> platformPolicy_;
};

// Textures by file name, loaded once and kept while anything uses them: a
// sprite, a progress bar, a particle system or an animation holds a Use of its
// picture. A picture no Use holds is let go at the end of the frame, unless it
// is among the most recently used ones that fit in the keep budget: a screen
// left and entered again soon (the selection screen between two activities)
// then starts without decoding its pictures again. So when a screen is
// replaced, what only it showed goes with it, on a phone's memory as here.
// The budget shrinks as the pictures in use grow: kept ones stay only while
// all that is held fits under the ceiling, and a new picture makes room
// before it is decoded. A fade into a large screen, when both screens are in
// use, then holds no more than that ceiling besides.
// Missing files are logged once and give a texture with id 0 and size zero.
class TextureCache {
    struct Entry {
        TextureInfo texture;
        int uses = 0;
        uint64_t lastUse = 0;  // when the last Use went, for the keep budget
    };

public:
    // One use of a cached picture. A Use made before the cache was cleared
    // holds nothing (and its texture is gone with the renderer's ids).
    class Use {
    public:
        Use() = default;
        Use(const Use& o);
        Use& operator=(const Use& o);
        Use(Use&& o) noexcept;
        Use& operator=(Use&& o) noexcept;
        ~Use();
        const TextureInfo& texture() const;
        explicit operator bool() const { return static_cast<bool>(texture()); }
        // Lets go of the picture, and unloads it at once when nothing else
        // uses it: a picture out of view is not one to keep for a screen's start.
        void letGoAtOnce();

    private:
        friend class TextureCache;
        Use(TextureCache* cache, Entry* entry);
        void drop();
        TextureCache* cache_ = nullptr;
        Entry* entry_ = nullptr;
        uint64_t generation_ = 0;
    };

    Use use(const std::string& file);
    // A picture's size from its file's header (PNG signature and IHDR: the
    // first 24 bytes, read alone), without loading it; none for a file that
    // is missing, not a PNG or past kMaxTextureSide, which use() then reports.
    std::optional<Size> sizeOf(const std::string& file);
    // Textures loaded now (in use or kept), and their pixel bytes.
    size_t size() const;
    size_t bytes() const;
    bool holds(const std::string& file) const;
    // Pixel bytes of pictures nobody uses that may stay loaded.
    void setKeepBytes(size_t bytes);
    size_t keepBytes() const { return keepBytes_; }
    // Pixel bytes of all pictures held, in use and kept, past which none is kept.
    void setCeilingBytes(size_t bytes);
    size_t ceilingBytes() const { return ceilingBytes_; }
    // Lets go of what no Use holds, past the keep budget (the director does it
    // at the end of every frame).
    void trim();
    void clear();

private:
    void release(Entry& e);
    // Lets go of the unused past the budget that the pictures in use leave,
    // with `coming` bytes of a picture about to be loaded counted as in use.
    void letGoUnused(size_t coming = 0);
    static size_t bytesOf(const Entry& e);

    std::map<std::string, Entry> cache_;  // entries stay put as it grows
    std::map<std::string, Size> sizes_;   // read from the headers
    size_t keepBytes_ = kDefaultKeepBytes;
    size_t ceilingBytes_ = kDefaultCeilingBytes;
    uint64_t generation_ = 1;
    uint64_t lastUse_ = 0;
    bool released_ = false;  // a Use went since the last trim

public:
    // Measured (lumora_screen_memory): holds the selection screen's pictures
    // (12.9 MB) across an activity, so its first frame back takes ~4 ms
    // instead of ~108 ms with none kept (~24 ms with 12 MB); more helps no
    // screen's start.
    static constexpr size_t kDefaultKeepBytes = 13u << 20;
    // Measured: above the selection screen's pictures (12.9 MB) beside the
    // largest activity's in use (the tracing screen, 12.4 MB), so that only a
    // fade between two large screens drops them; the first frame back stays
    // ~4 ms from every activity.
    static constexpr size_t kDefaultCeilingBytes = 26u << 20;
};

}  // namespace lum
