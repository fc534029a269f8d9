// Script steps that say what they do. Each is one or more whole lines of the
// runner's script, ready to be joined with the plain ones ("wait 0.3\n"):
//
//   runScript("wait 0.3\n" + backKey() + "wait 0.3\n" + tap(target::popupYes) + "wait 0.3\n",
//             {.scene = "Level9"});
//
// The places tapped are named in Targets.h.
#pragma once
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/core/Types.h"
#include "engine/event/Events.h"
#include "support/Scenario.h"

namespace scenario {

// One frame of the headless clock: the tolerance of a time read off the trace.
inline constexpr double kFrame = 1.0 / 60;

// The shortest text that the runner reads back as the same float, so a place
// taken from a table arrives exactly ("386", not "386.000000").
inline std::string coordinate(float v)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// A tap at a place of the view: design units while no banner squeezes the screen.
inline std::string tap(lum::Vec2 at) { return "tap " + coordinate(at.x) + " " + coordinate(at.y) + "\n"; }
inline std::string tap(float x, float y) { return tap(lum::Vec2{x, y}); }
// A finger put down at `from`, moved `moves` times a frame apart towards `to`, lifted there.
inline std::string drag(lum::Vec2 from, lum::Vec2 to, int moves)
{
    return "drag " + coordinate(from.x) + " " + coordinate(from.y) + " " + coordinate(to.x) + " " + coordinate(to.y) +
           " " + std::to_string(moves) + "\n";
}
// A touch put down and lifted as two steps, for a look at the press between them.
inline std::string down(lum::Vec2 at) { return "down " + coordinate(at.x) + " " + coordinate(at.y) + "\n"; }
inline std::string up(lum::Vec2 at) { return "up " + coordinate(at.x) + " " + coordinate(at.y) + "\n"; }
// A tap on the centre of a dumped node's box (boxes of a screen's direct
// children are in screen space = design units when the screen is unsqueezed),
// to six significant digits: a finger lands no closer than that anyway.
inline std::string tapOn(const DumpNode& n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "tap %g %g\n", n.cx(), n.cy());
    return buf;
}

// The device's back key (Esc or Backspace in the window).
inline std::string backKey() { return "key " + std::to_string(lum::kKeyBack) + "\n"; }

// `steps` n times over: a page turned n times, a script of many lines.
inline std::string repeat(const std::string& steps, size_t n)
{
    std::string out;
    out.reserve(steps.size() * n);
    for (size_t i = 0; i < n; ++i) out += steps;
    return out;
}

}  // namespace scenario
