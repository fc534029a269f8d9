// The scene graph node: ownership of children, the transform, cascading
// opacity, drawing order and the dump line.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/Director.h"
#include "engine/action/Action.h"
#include "engine/core/Assert.h"
#include "engine/core/Trace.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace lum {

namespace {

// Equal z-orders draw in the order of adding, across the whole tree: one
// counter for every node, bumped on add and on a change of z-order.
uint32_t g_orderOfArrival = 0;

constexpr float kPi = 3.14159265358979323846f;

// At most three decimals, trailing zeros trimmed, never "-0".
void appendNumber(std::string& out, float v)
{
    // The largest float prints 39 digits before the point, so sign, point and decimals still fit.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    std::string s = buf;
    // Infinity and NaN print without a point and are left alone. Trimming zeros stops at the
    // point, so 10.000 becomes 10 and not 1, and 1.500 becomes 1.5.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.0001 prints as -0.000 and is trimmed to this.
    if (s == "-0") s = "0";
    out += s;
}

// NAME=(A,B,...), each number as appendNumber writes it.
void appendTuple(std::string& out, const char* name, std::initializer_list<float> values)
{
    out += name;
    out += "=(";
    const char* separator = "";
    for (float v : values) {
        out += separator;
        appendNumber(out, v);
        separator = ",";
    }
    out += ')';
}

size_t g_liveNodes = 0;  // main thread only, like the whole tree

}  // namespace

Node::Node() { ++g_liveNodes; }

size_t Node::liveCount() { return g_liveNodes; }

Node* Node::create() { return makeNode<Node>(); }

Node::~Node()
{
    --g_liveNodes;
    // Actions, timers and listeners are registered under this node's address, so they must go
    // before the address turns stale. A node that outlives the director has nothing to unregister
    // from.
    if (Director::isAlive()) {
        Director& d = Director::get();
        d.actions().removeAll(this);
        d.scheduler().unscheduleAll(this);
        d.dispatcher().removeAll(this);
    }
    removeAllChildren();
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder)
{
    if (!child) return;
    LUM_ASSERT(child->parent_ == nullptr, "addChild: node already has a parent; remove it first");
    LUM_ASSERT(child != this, "addChild: a node cannot be its own child");
    // The asserted conditions are tested again, so that where an assert does not stop the program
    // the child is refused before anything in it changes.
    if (child->parent_ || child == this) return;
    // The parent holds one reference for each entry in children_; detachChild and
    // removeAllChildren give it back.
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = ++g_orderOfArrival;
    // Appending keeps the order when it sorts last, which is the common case.
    if (!children_.empty() && children_.back()->zOrder_ > zOrder) childrenSorted_ = false;
    // The newest arrival number sorts last among equal z-orders, so only a greater z at the back
    // breaks the order: after 0 and 5, adding 5 keeps it and adding 3 does not.
    children_.push_back(child);
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) return;
    child->tag_ = tag;
    addChild(child, zOrder);
}

void Node::detachChild(Node* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // Release comes last because it may destroy the child. Erasing leaves the others in order, so
    // childrenSorted_ can stay as it is.
    child->release();
}

void Node::removeChild(Node* child)
{
    if (child && child->parent_ == this) detachChild(child);
}

void Node::removeAllChildren()
{
    // The list is emptied before any release, so code run by a child's destructor finds no
    // half-released siblings here. Each parent_ is cleared first, as a child held elsewhere lives
    // on.
    std::vector<Node*> kids;
    kids.swap(children_);
    childrenSorted_ = true;
    for (Node* c : kids) {
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent()
{
    // This may drop the last reference to the node itself, so nothing may touch its members
    // afterwards.
    if (parent_) parent_->detachChild(this);
}

// Returns the live list, not a copy: adding or removing children while looping over it invalidates
// iterators.
const std::vector<Node*>& Node::children()
{
    sortChildren();
    return children_;
}

void Node::sortChildren()
{
    if (childrenSorted_) return;
    // std::sort does not promise to keep equal elements in place, so the arrival number has to
    // settle ties.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

// Looks at direct children only, in the list's present order. That may not be sorted yet, so with
// duplicate tags the match can change after a sort.
Node* Node::childByTag(int tag) const
{
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z)
{
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) {
        // A fresh number puts the node after siblings already at the new z-order, as if just
        // added. Without a parent none is needed, since addChild gives one.
        orderOfArrival_ = ++g_orderOfArrival;
        parent_->childrenSorted_ = false;
    }
}

Scene* Node::scene() const
{
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a detached subtree; a scene finds
    // itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transform ---

Affine Node::nodeToParentTransform() const
{
    // translate(position [+ pivot for layers]) * rotate * scale * translate(-pivot);
    // rotation is clockwise on screen.
    float rad = rotation_ * kPi / 180.0f;
    // Without rotation the exact 1 and 0 are kept and the trigonometry is skipped.
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    m.a = cs * scaleX_;
    // With y upwards, the minus sign here makes the turn clockwise: at 90 degrees the point (1, 0)
    // goes to (0, -1).
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
    // Chosen so that the pivot lands on origin whatever the scale and rotation. A 100 x 50 node
    // anchored at its middle, at (200, 100) and scale 2, has pivot (50, 25) and gets tx = 100, ty
    // = 50, so it spans 100 to 300 across.
    m.tx = origin.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = origin.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

Affine Node::nodeToWorldTransform() const
{
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last. Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const
{
    // The node's own content rectangle in its parent's space; children reaching outside it are not
    // counted.
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

uint8_t Node::displayedOpacity() const
{
    unsigned o = opacity_;
    // Dividing at each level keeps the value within 0 to 255, rounded down: 128 under 128 gives
    // 16384 / 255 = 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

// --- actions ---

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    Director::get().actions().add(action, this);
    return action;
}

void Node::stopAllActions() { Director::get().actions().removeAll(this); }

void Node::stopAction(Action* action)
{
    if (action) Director::get().actions().remove(action);
}

int Node::numberOfRunningActions() const { return Director::get().actions().countFor(this); }

// --- timers ---

void Node::scheduleUpdate() { Director::get().scheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::get().scheduler().unscheduleUpdate(this); }

void Node::schedule(TimerCallback cb, float interval, float delay, const std::string& key)
{
    Director::get().scheduler().schedule(this, std::move(cb), interval, Scheduler::kRepeatForever, delay, key);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key)
{
    Director::get().scheduler().schedule(this, std::move(cb), interval, repeat, delay, key);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key)
{
    // The wait is passed as the delay, with interval and repeat count both zero.
    Director::get().scheduler().schedule(this, std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::get().scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Director::get().scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const { return Director::get().scheduler().isScheduled(this, key); }

// --- input ---

void Node::addTouchListener(TouchHandlers handlers)
{
    Director::get().dispatcher().addTouch(this, std::move(handlers));
}

void Node::addKeyListener(KeyCallback onKeyReleased)
{
    Director::get().dispatcher().addKey(this, std::move(onKeyReleased));
}

void Node::removeAllListeners() { Director::get().dispatcher().removeAll(this); }

// --- drawing and the dump ---

void Node::visit(Renderer& r, const Affine& parentWorld, uint8_t parentOpacity)
{
    // Skips the whole subtree, not just this node's own drawing.
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    auto op = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    // This is the live list, sorted by children(). A removal during the visit would shift later
    // siblings under the index and skip one.
    const auto& kids = children();
    size_t i = 0;
    // Children below zero come first in the sorted list and are drawn behind the node. With
    // z-orders -1, 0 and 2, the node draws between the first and second.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(r, world, op);
    draw(r, world, op);
    for (; i < kids.size(); ++i) kids[i]->visit(r, world, op);
}

// The values are the node's own: opacity is not cascaded, and position and box are in the parent's
// space.
std::string Node::dumpLine() const
{
    std::string out = typeName();
    out += " \"";
    appendEscaped(out, dumpContent(), true);
    out += "\" ";
    appendTuple(out, "pos", {position_.x, position_.y});
    out += ' ';
    appendTuple(out, "anchor", {anchor_.x, anchor_.y});
    out += ' ';
    appendTuple(out, "scale", {scaleX_, scaleY_});
    out += " rot=";
    appendNumber(out, rotation_);
    out += " op=" + std::to_string(opacity_);
    out += visible_ ? " vis=1" : " vis=0";
    out += " tag=" + std::to_string(tag_);
    out += " z=" + std::to_string(zOrder_);
    out +=
        " color=(" + std::to_string(color_.r) + ',' + std::to_string(color_.g) + ',' + std::to_string(color_.b) + ')';
    Rect b = boundingBox();
    out += ' ';
    appendTuple(out, "box", {b.origin.x, b.origin.y, b.size.width, b.size.height});
    return out;
}

void Node::dumpTree(std::string& out, int indent)
{
    out.append(static_cast<size_t>(indent) * 2, ' ');
    out += dumpLine();
    out += '\n';
    // children() may sort, which is why this method is not const. Children follow their parent's
    // line in drawing order, even those with a negative z-order that draw before it.
    for (Node* c : children()) c->dumpTree(out, indent + 1);
}

size_t Node::countNodes() const
{
    // Counts this node and all below it, while liveCount also includes nodes outside the tree.
    // Order does not matter here, so the unsorted list will do.
    size_t n = 1;
    for (const Node* c : children_) n += c->countNodes();
    return n;
}

}  // namespace lum
