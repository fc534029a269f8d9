// The window's debug keys, for whoever works on the game:
//   F1  every node's box over the frame (what a touch hits; hidden nodes orange)
//   F2  the current screen again, from a fresh createScene()
//   F3  the statistics display
//   F4  the node dump of the current screen on standard output
//   F12 a screenshot, lumora-shot-N.png in the user's pictures folder under
//       Lumora/ (see Folders.h), the full path said on the terminal and logged
// A script's `shot` goes through the same picture-taking as F12. A shot is the
// game as the window shows it (F1's boxes included), never the F3 display.
#pragma once
#include <functional>
#include <string>

#include "engine/Engine.h"

namespace lumora::desktop {

class DebugKeys {
public:
    void press(int functionKey);

    // After the frame: what the keys draw over it (F1's boxes).
    void drawOver(lum::Renderer& r) const;

    // The current frame as the window shows it, drawn again, into a PNG file.
    // False (and a line on stderr) without pixels or when the file fails.
    bool shot(const std::string& file) const;

    // A window run: what it draws over the game (the platform side's cards
    // and banner), so that a shot is what the window shows.
    std::function<void(lum::Renderer&)> windowLayers;

private:
    void screenshot() const;

    bool showBoxes_ = false;  // F1
};

}  // namespace lumora::desktop
