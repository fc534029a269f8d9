/*
 * Plays parsed commands in order, turning each into queued input, a settings write, a trace dump
 * or a call on the host. Time moves only when a command runs frames: wait, frames, tap and drag
 * do, the others return at once. Touches and keys go into the director's input queue and wait
 * there for a later frame. When the host's frame() returns false, that result passes up through
 * the helpers and the rest of the script is dropped.
 */
#include "desktop/ScriptPlayer.h"

#include "engine/Engine.h"

namespace lumora::desktop {

namespace {

// A count of 0 runs nothing and returns true, so "wait 0" does not end the run.
bool frames(const ScriptHost& host, long long n)
{
    for (long long i = 0; i < n; ++i)
        if (!host.frame()) return false;
    return true;
}

void dump()
{
    lum::Trace& trace = lum::Trace::get();
    // Emitted before the scene is looked up, so the trace shows the dump even when there is no
    // current scene.
    trace.emit(lum::TraceKind::Dump, "");
    std::string out;
    if (lum::Scene* s = lum::Director::get().currentScene()) s->dumpTree(out);
    if (!out.empty()) trace.raw(out);
}

// False once the run is over.
bool execute(const Command& c, const ScriptHost& host)
{
    using K = Command::Kind;
    using lum::TouchPhase;
    auto& input = lum::Director::get().input();
    switch (c.kind) {
    case K::Wait:
    case K::Frames:
        return frames(host, c.frames);
    case K::Down:
        input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1});
        return true;
    case K::Move:
        input.pushTouch(TouchPhase::Moved, 0, {c.x1, c.y1});
        return true;
    case K::Up:
        input.pushTouch(TouchPhase::Ended, 0, {c.x1, c.y1});
        return true;
    case K::Cancel:
        input.pushTouch(TouchPhase::Cancelled, 0, {c.x1, c.y1});
        return true;
    case K::Tap:
        input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1});
        // The frame between the two pushes separates press from release. The release itself stays
        // queued for the next frame.
        if (!frames(host, 1)) return false;
        input.pushTouch(TouchPhase::Ended, 0, {c.x1, c.y1});
        return true;
    case K::Drag:
        input.pushTouch(TouchPhase::Began, 0, {c.x1, c.y1});
        // "drag 0 0 100 0 4" moves to x = 25, 50, 75 and 100, with a frame before each move and
        // one more before the release: N + 1 frames in all.
        for (long long k = 1; k <= c.frames; ++k) {
            if (!frames(host, 1)) return false;
            float t = static_cast<float>(k) / static_cast<float>(c.frames);
            input.pushTouch(TouchPhase::Moved, 0, {c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t});
        }
        if (!frames(host, 1)) return false;
        input.pushTouch(TouchPhase::Ended, 0, {c.x2, c.y2});
        return true;
    case K::Key:
        input.pushKey(c.key);
        return true;
    case K::Background:
        host.background();
        return true;
    case K::Foreground:
        host.foreground();
        return true;
    case K::Setting: {
        auto& store = lum::Settings::get();
        // The parser filled only the value field that matches the type.
        if (c.type == Command::ValueType::Bool) store.platformSetBool(c.name, c.boolValue);
        else if (c.type == Command::ValueType::Float) store.platformSetFloat(c.name, c.floatValue);
        else store.platformSetString(c.name, c.stringValue);
        return true;
    }
    case K::Shot:
        host.shot(c.name);
        return true;
    case K::Dump:
        dump();
        return true;
    }
    return true;
}

}  // namespace

void playScript(const std::vector<Command>& script, const ScriptHost& host)
{
    for (const Command& c : script)
        if (!execute(c, host)) return;  // the engine ended or the window closed
    // Input still waiting is delivered before the run ends.
    if (!lum::Director::get().input().empty()) host.frame();
}

}  // namespace lumora::desktop
