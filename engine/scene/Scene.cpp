// Scenes and layers: full-canvas nodes positioned by their bottom-left corner
// that keep the centre as the pivot of scale and rotation.
#include "engine/scene/Scene.h"

#include "engine/Director.h"

namespace lum {

namespace {
void makeFullCanvas(Node& n)
{
    n.setAnchorPoint({0.5f, 0.5f});
    n.setIgnoreAnchorPointForPosition(true);
    n.setContentSize(kDesignSize);
}
}  // namespace

Scene::Scene() { makeFullCanvas(*this); }

Scene* Scene::create() { return makeNode<Scene>(); }

std::string Scene::screenClass()
{
    // The first child added: children_ may already be sorted by z-order.
    const Node* first = nullptr;
    for (const Node* c : children_)
        if (!first || c->orderOfArrival_ < first->orderOfArrival_) first = c;
    if (!first) return "Scene";
    std::string c = first->dumpContent();
    return c.empty() ? "Scene" : c;
}

Layer::Layer() { makeFullCanvas(*this); }

Layer* Layer::create() { return makeNode<Layer>(); }

}  // namespace lum
