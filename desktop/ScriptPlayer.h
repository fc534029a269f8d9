// Plays a parsed script (see Script.h) against the running app: touches and
// keys go into the director's input queue, waits run frames, `setting` writes
// as the platform side does, `dump` puts the node tree in the trace.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "desktop/Script.h"

namespace lumora::desktop {

// What the runner does for the script.
struct ScriptHost {
    std::function<bool()> frame;  // one frame of 1/60 s; false once the run is over
    // Exactly what the script says, even twice in a row.
    std::function<void()> background, foreground;
    std::function<void(const std::string&)> shot;
};

// Stops early when the engine ends or the window closes.
void playScript(const std::vector<Command>& script, const ScriptHost& host);

}  // namespace lumora::desktop
