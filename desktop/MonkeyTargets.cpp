/*
 * Walks a node tree and lists what a finger could aim at, each box mapped through the transforms
 * of all its parents. An invisible node ends the walk for its whole subtree, while hasLayer looks
 * at hidden nodes too. findTarget returns a pointer into the caller's vector, so it dangles once
 * that vector is cleared or refilled.
 */
#include "desktop/MonkeyTargets.h"

#include <algorithm>

namespace lumora::desktop {

namespace {

constexpr float kW = lum::kDesignSize.width, kH = lum::kDesignSize.height;
// A box larger than this share of the canvas is a background, not a target.
constexpr float kBackgroundShare = 0.6f;

void collect(lum::Node* n, const lum::Affine& parentWorld, std::vector<Target>& out)
{
    if (!n->isVisible()) return;
    lum::Affine world = parentWorld * n->nodeToParentTransform();
    std::string_view type = n->typeName();
    lum::Size s = n->contentSize();
    if (type != "Scene" && type != "Layer" && s.width > 0 && s.height > 0) {
        Target t;
        t.box = world.applyRect({0, 0, s.width, s.height});
        t.content = n->dumpContent();
        float w = std::min(kW, t.box.maxX()) - std::max(0.0f, t.box.minX());
        float h = std::min(kH, t.box.maxY()) - std::max(0.0f, t.box.minY());
        // For a box wholly outside, w or h is negative; testing each first stops two negatives
        // from multiplying into a positive area.
        t.onCanvas = w > 1 && h > 1 && w * h < kBackgroundShare * kW * kH;
        out.push_back(std::move(t));
    }
    for (lum::Node* c : n->children()) collect(c, world, out);
}

}  // namespace

void collectTargets(lum::Node* root, std::vector<Target>& out) { collect(root, lum::Affine{}, out); }

const Target* findTarget(const std::vector<Target>& targets, std::string_view content)
{
    for (const Target& t : targets)
        if (t.content == content) return &t;
    return nullptr;
}

bool hasLayer(lum::Node* n, std::string_view cls)
{
    if (std::string_view(n->typeName()) == "Layer" && n->dumpContent() == cls) return true;
    for (lum::Node* c : n->children())
        if (hasLayer(c, cls)) return true;
    return false;
}

}  // namespace lumora::desktop
