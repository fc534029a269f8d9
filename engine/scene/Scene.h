// The root of a screen's tree; its size is the design canvas. A scene that is
// not running still runs its actions and timers (a screen starts its entrance
// while the fade towards it is still going).
#pragma once
#include "engine/scene/Node.h"

namespace lum {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    const char* typeName() const override { return "Scene"; }
    // The class of the screen this scene holds: its first child's dump content.
    std::string screenClass();
};

// A full-canvas node that ignores its anchor for positioning. Screens, panels
// and popups derive from it and name their class through className().
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    const char* typeName() const override { return "Layer"; }
    std::string dumpContent() const override { return className(); }
    virtual const char* className() const { return ""; }
};

}  // namespace lum
