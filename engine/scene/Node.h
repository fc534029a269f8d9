// The scene graph node: transform, opacity, tint, visibility, tag, z-order,
// owned children; plus the per-node hooks into actions, timers and listeners.
//
// How to use, in order:
//   auto* n = Sprite::create("x.png");   // created auto-released
//   n->setPosition({384, 512});          // in the parent's space
//   parent->addChild(n, /*z*/ 2);        // the parent owns it from now on
//   n->runAction(MoveTo::create(1, {0, 0}));
//   n->removeFromParent();               // released; its actions, timers and
//                                        // listeners end with it
//
// Transform: position is where the anchor point sits in the parent; the anchor
// (fractions of the content size) is the pivot of scale and rotation. Layers and
// scenes ignore the anchor for positioning: their position is their bottom-left
// corner, and the anchor stays the pivot (the banner squeeze relies on it).
// Rotation is in degrees, clockwise. Equal z-orders draw in the order of adding.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/event/Events.h"

namespace lum {

class Action;
class Scene;

using TimerCallback = std::function<void(float dt)>;

inline constexpr int kNodeDefaultTag = -1;

class Node : public RefCounted {
public:
    static Node* create();
    ~Node() override;

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* parent() const { return parent_; }
    // In drawing order once sorted (z-order, then order of adding).
    const std::vector<Node*>& children();
    Node* childByTag(int tag) const;
    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }
    // The scene this node belongs to, or null.
    Scene* scene() const;

    // --- transform ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 position() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy)
    {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The uniform scale as reported: the horizontal one.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Node space -> parent space.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // World (view) point into this node's space, and back.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle (0, 0, w, h) in the parent's space, axis-aligned.
    Rect boundingBox() const;

    // --- look ---
    void setOpacity(uint8_t o) { opacity_ = o; }
    void setOpacity(int o) { opacity_ = static_cast<uint8_t>(o < 0 ? 0 : o > 255 ? 255 : o); }
    uint8_t opacity() const { return opacity_; }
    // Opacity multiplied down the tree (what is drawn).
    uint8_t displayedOpacity() const;
    void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& name() const { return name_; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    int numberOfRunningActions() const;

    // --- timers and the per-frame update ---
    // update(dt) every frame until unscheduleUpdate().
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // First call after `delay`, then every `interval` (0: every frame), for ever.
    void schedule(TimerCallback cb, float interval, float delay, const std::string& key);
    // First call after `delay`, then `repeat` more calls every `interval`.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Stops every timer of this node and its update; actions keep running.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- input ---
    // Listeners hear events at this node's scene-graph priority (drawn on top,
    // heard first); none consumes an event. They end with the node.
    void addTouchListener(TouchHandlers handlers);
    void addKeyListener(KeyCallback onKeyReleased);
    void removeAllListeners();

    // --- drawing and the dump ---
    // Draws this node and its children (visible ones) through the renderer.
    void visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity);
    // Draws this node only; `world` maps node space to window pixels.
    virtual void draw(Renderer& r, const Affine& world, uint8_t opacity) {}
    // Dump: the type word and the content string of DESIGN's node dump.
    virtual const char* typeName() const { return "Node"; }
    virtual std::string dumpContent() const { return {}; }
    // One dump line (no indent) for this node.
    std::string dumpLine() const;
    // The whole subtree, indented two spaces per level, into `out` (lines end "\n").
    void dumpTree(std::string& out, int indent = 0);
    // Counts this node and its descendants.
    size_t countNodes() const;
    // Nodes alive in the process, in a tree or not (leak checks).
    static size_t liveCount();

    // Subclasses keep public constructors and init() so makeNode can build them.
    Node();
    virtual bool init() { return true; }
    // new + init + autorelease, or null when init fails.
    template <class T, class... A>
    static T* makeNode(A&&... args);

private:
    void sortChildren();
    void detachChild(Node* child);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenSorted_ = true;
    uint32_t orderOfArrival_ = 0;
    int zOrder_ = 0;
    int tag_ = kNodeDefaultTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;
    uint32_t listeners_ = 0;  // kept by the dispatcher: a quick "has any" test

    friend class Scene;
    friend class EventDispatcher;
};

template <class T, class... A>
T* Node::makeNode(A&&... args)
{
    T* n = new T(std::forward<A>(args)...);
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

// True when the node exists and its bounding box contains p (in its parent's
// space). Screens hit-test through this so a missing picture never crashes;
// a box of no area (a missing picture) is never hit.
inline bool hit(const Node* node, Vec2 p)
{
    if (!node) return false;
    Rect b = node->boundingBox();
    return b.size.width > 0 && b.size.height > 0 && b.containsPoint(p);
}

}  // namespace lum
