// The grown-ups' corner: the platform side's answer to the game's "showMore",
// on the desktop and on the phone alike, drawn by the engine's renderer over
// the game. First a gate a child cannot pass (Gate.h), then the family's
// choices (Choices.h): music on or off, the sound level and, where the
// platform has a store page to open, more apps. The game runs on beneath it
// untouched: its screens, timers and sounds go on as they would, and no touch
// or key meant for the corner reaches it.
//
// How a platform layer uses it, in order:
//   Corner corner({.file = folder + "/desktop.json", .seed = seed, .openStore = ...,
//                  .apply = {.gain = ..., .music = ...}});
//   hand the director its backends (CornerCalls in front of a phone's calls)
//   corner.start()                    -> the choices read and applied (said in
//                                        the platform's log), before the first frame
//   showMore of the activity          -> corner.open()
//   each frame: poll the input        -> corner.takeInput(queue) -> the director's
//               frame -> corner.draw(renderer) -> present
// What it does is logged as "corner: ..." lines (the trace's log lines).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "corner/Buttons.h"
#include "corner/Choices.h"
#include "corner/Dice.h"
#include "corner/Gate.h"
#include "corner/Lettering.h"

namespace lumora::corner {

inline constexpr const char* kLogTag = "corner";

struct CornerOptions {
    std::string file;   // desktop.json ("" keeps the choices in memory)
    uint64_t seed = 1;  // the gate's draws
    // Opens the platform's store page; empty where there is none, and then the
    // corner offers no more apps.
    std::function<void()> openStore;
    Choices::Apply apply;
};

class Corner {
public:
    enum class Page { Closed, Gate, Choices };

    // The choices' buttons, design units.
    static constexpr lum::Rect kMusicButton{84, 690, 600, 140};
    static constexpr lum::Rect kQuieterButton{84, 440, 150, 150};
    static constexpr lum::Rect kLouderButton{534, 440, 150, 150};
    static constexpr lum::Rect kMoreAppsButton{84, 250, 600, 130};
    static constexpr lum::Rect kBackButton = Gate::kBackButton;

    explicit Corner(CornerOptions options);

    void start();
    void open();
    // Leaves without a word (a new launch).
    void close();
    bool isOpen() const { return page_ != Page::Closed; }
    Page page() const { return page_; }
    const Gate* gate() const { return gate_ ? &*gate_ : nullptr; }
    Choices& choices() { return *choices_; }  // once started
    bool hasStore() const { return static_cast<bool>(options_.openStore); }

    // Before the director's frame. While the corner shows, it takes every key
    // and every touch that begins; a finger that went down on it stays its own
    // to the end, even once the corner has closed, so the game never hears
    // half a touch. Touches that began on the game before it opened go on to
    // the game.
    void takeInput(lum::InputQueue& input);
    // After the game's frame: the corner over it, ending with endFrame().
    void draw(lum::Renderer& r);

private:
    void touch(lum::TouchPhase phase, int id, lum::Vec2 p);
    void choose(int button);
    void leave(const char* why);
    void showGateSum();
    std::span<const lum::Rect> choiceButtons() const;
    std::string describeSound() const;    // "sound level 7 of 10[, muted]"
    std::string describeChoices() const;  // "music off, sound level 7 of 10"
    void drawGate(lum::Renderer& r);
    void drawChoices(lum::Renderer& r);
    void drawButton(lum::Renderer& r, const lum::Rect& box, bool lit, lum::Color4 fill);

    CornerOptions options_;
    std::optional<Choices> choices_;
    Dice dice_;
    Page page_ = Page::Closed;
    std::optional<Gate> gate_;
    int gateSum_ = 0;  // the sum of the gate last logged
    Buttons buttons_;  // the choices page
    std::set<int> fingers_;
    Lettering lettering_;
};

// The phone's platform calls (and those of the desktop's --platform jni) with
// the corner in front: the activity's "showMore" opens the corner, and nothing
// is handed to the platform side's Java until the corner's more apps asks for
// the store; every other call goes straight on.
class CornerCalls final : public lum::PlatformCalls {
public:
    CornerCalls(std::unique_ptr<lum::PlatformCalls> inner, std::string activityClass, Corner& corner)
        : inner_(std::move(inner)), activity_(std::move(activityClass)), corner_(corner)
    {}
    bool callStaticVoid(const std::string& classPath, const std::string& method) override;
    lum::PlatformCalls& inner() { return *inner_; }

private:
    std::unique_ptr<lum::PlatformCalls> inner_;
    std::string activity_;
    Corner& corner_;  // the platform layer's, alive as long as the director's backends
};

}  // namespace lumora::corner
