// What the monkey's finger can aim at: every visible node with a box on the
// screen, with the picture or text it shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace lumora::desktop {

struct Target {
    lum::Rect box;          // in view coordinates, as a finger would find it
    std::string content;    // image file or text
    bool onCanvas = false;  // some of it is inside the canvas, and it is no background
};

// The targets under `root` in tree order (scenes and layers are no targets).
void collectTargets(lum::Node* root, std::vector<Target>& out);

const Target* findTarget(const std::vector<Target>& targets, std::string_view content);

// A layer of that class somewhere under `n` (a popup is one).
bool hasLayer(lum::Node* n, std::string_view cls);

}  // namespace lumora::desktop
