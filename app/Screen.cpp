// The common screen: input switch, touch and key hooks, the layout log.
#include "Screen.h"

#include <string_view>

#include "GameApp.h"
#include "engine/core/Assert.h"

namespace lumora {

GameState& Screen::game() const
{
    GameApp* app = GameApp::current();
    LUM_ASSERT(app, "no GameApp: the start hook makes it; a test that builds screens holds one");
    return app->state();
}

void Screen::TouchOn() { lum::Director::get().dispatcher().setEnabled(true); }

void Screen::TouchOff() { lum::Director::get().dispatcher().setEnabled(false); }

lum::Vec2 Screen::firstTouchPoint(const lum::Touches& touches) const
{
    // An empty batch lands far outside the canvas, so it hits nothing (a node
    // left at the origin, like the title menu's frogs, included).
    if (touches.empty()) return {-1e6f, -1e6f};
    return convertToNodeSpace(touches.front().location);
}

void Screen::layoutLog(const char* format, lum::Vec2 p)
{
    // The formats carry zero, one or two "%d" before the two "%2.0f"; with two,
    // the first is always 1 (the spelling board's row).
    int ints = 0;
    for (std::string_view f = format; !f.empty();) {
        auto at = f.find('%');
        if (at == std::string_view::npos || at + 1 >= f.size()) break;
        if (f[at + 1] == 'd') ++ints;
        f.remove_prefix(at + 2);
    }
    double x = p.x, y = p.y;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (ints == 0) lum::logPrint(lum::kGameLogTag, format, x, y);
    else if (ints == 1) lum::logPrint(lum::kGameLogTag, format, logCounter_, x, y);
    else lum::logPrint(lum::kGameLogTag, format, 1, logCounter_, x, y);
#pragma GCC diagnostic pop
    ++logCounter_;
}

void Screen::readWindowSize()
{
    lum::Size win = lum::Director::get().winSize();
    width_ = win.width;
    height_ = win.height;
    POSX = width_ / lum::kDesignSize.width;
    POSY = height_ / lum::kDesignSize.height;
    POSXY = (POSX + POSY) / 2;
}

void Screen::listenForTouches()
{
    addTouchListener({
        .began = [this](const lum::Touches& t) { onTouchesBegan(t); },
        .moved = [this](const lum::Touches& t) { onTouchesMoved(t); },
        .ended = [this](const lum::Touches& t) { onTouchesEnded(t); },
        .cancelled = [this](const lum::Touches& t) { onTouchesEnded(t); },
    });
}

void Screen::listenForKeys()
{
    addKeyListener([this](int keyCode) { onKeyReleased(keyCode); });
}

void Screen::scheduleOnceUnlessPending(std::function<void()> fn, float delay, const std::string& key)
{
    if (isScheduled(key)) return;
    scheduleOnce([fn = std::move(fn)](float) { fn(); }, delay, key);
}

lum::Sprite* Screen::addSprite(const std::string& file, lum::Vec2 pos, int z)
{
    auto* s = lum::Sprite::create(file);
    s->setPosition(pos);
    addChild(s, z);
    return s;
}

lum::ParticleSystem* Screen::addParticles(const std::string& file, lum::Vec2 pos, float seconds, int z, float scale)
{
    auto* particles = lum::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setPosition(pos);
    particles->setDuration(seconds);
    particles->setScale(scale);
    addChild(particles, z);
    return particles;
}

}  // namespace lumora
