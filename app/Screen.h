// The base of every screen (and of the settings panel and exit popup): the
// common fields, the input switch, touch and key hooks and the layout log.
//
// A screen class:
//   class Level9 : public Screen {
//       LUMORA_SCREEN(Level9)
//   public:
//       bool init() override;                 // its creation routine
//       void onTouchesBegan(const lum::Touches& t) override;
//   };
//   LUMORA_SCREEN_FACTORY(Level9)            // in the .cpp: create(), createScene() and
//                                            // the screen table's screens::createLevel9()
#pragma once
#include "app/DesignPos.h"
#include "app/GameState.h"
#include "engine/Engine.h"

namespace lumora {

class setting_penal;

class Screen : public lum::Layer {
public:
    // Common fields, read at creation (ScreenFrame::begin).
    float width_ = 768, height_ = 1024;
    float POSX = 1, POSY = 1, POSXY = 1;
    int logCounter_ = 1;
    setting_penal* settingPanel_ = nullptr;  // activities only; owned by the tree

    // What the screens share for the run, held by the app (GameApp::state()).
    GameState& game() const;

    // Enable / disable the app's one event dispatcher (keys included).
    void TouchOn();
    void TouchOff();
    virtual void EntrySound() {}

    // Touch hooks: the whole batch; firstTouchPoint() converts the first touch
    // into this screen's space. A cancelled touch arrives at onTouchesEnded.
    virtual void onTouchesBegan(const lum::Touches& touches) {}
    virtual void onTouchesMoved(const lum::Touches& touches) {}
    virtual void onTouchesEnded(const lum::Touches& touches) {}
    // Every released key; only lum::kKeyBack is handled by the screens.
    virtual void onKeyReleased(int keyCode) {}

    lum::Vec2 firstTouchPoint(const lum::Touches& touches) const;
    // printf with the layout-log format: "%d" takes the counter, the two
    // "%2.0f" take x and y; then the counter goes up by one.
    void layoutLog(const char* format, lum::Vec2 p);
    void readWindowSize();  // width_, height_, POSX, POSY, POSXY

    // Registers this screen's touch listener (began, moved, ended; cancelled ->
    // ended) and key listener, calling the hooks above.
    void listenForTouches();
    void listenForKeys();

    // A one-shot timer that a repeated press does not postpone: while one with
    // this key is pending, the first press's timer stands.
    void scheduleOnceUnlessPending(std::function<void()> fn, float delay, const std::string& key);

    // A point in design units (the 768 x 1024 canvas) in this screen's space.
    lum::Vec2 design(DesignPos p) const { return {p.x * POSX, p.y * POSY}; }

    // A picture at `pos` (this screen's space, already scaled), added at `z`.
    lum::Sprite* addSprite(const std::string& file, lum::Vec2 pos, int z = 0);

    // A particle effect at `pos` (this screen's space) emitting for `seconds`,
    // added at `z`; null, and nothing shown, when its file cannot be loaded.
    lum::ParticleSystem* addParticles(const std::string& file, lum::Vec2 pos, float seconds, int z, float scale = 1.0f);
};

template <class T>
lum::Scene* makeScreenScene()
{
    auto* scene = lum::Scene::create();
    if (auto* screen = T::create()) scene->addChild(screen);
    return scene;
}

}  // namespace lumora

// NOLINTBEGIN(bugprone-macro-parentheses): Class is a class name, which cannot be parenthesised
#define LUMORA_SCREEN(Class)                                  \
public:                                                       \
    static Class* create();                                   \
    static lum::Scene* createScene();                         \
    const char* className() const override { return #Class; } \
                                                              \
private:
// NOLINTEND(bugprone-macro-parentheses)

// Inside namespace lumora. screens::createClass() is what the screen table
// (app/ScreenTable.def) calls, so the table includes no screen's header.
#define LUMORA_SCREEN_FACTORY(Class)                                                \
    Class* Class::create() { return lum::Node::makeNode<Class>(); }                 \
    lum::Scene* Class::createScene() { return ::lumora::makeScreenScene<Class>(); } \
    namespace screens {                                                             \
    lum::Scene* create##Class() { return Class::createScene(); }                    \
    }
