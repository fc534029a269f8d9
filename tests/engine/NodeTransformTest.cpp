// Node geometry and state: transforms (anchor, clockwise rotation, layers
// positioned by their corner), hit tests through a squeezed layer, z-order,
// ownership, cascading opacity and the dump line.
#include <functional>

#include "EngineTestKit.h"

namespace {

using namespace lum;
using enginetest::EngineTest;

class NodeTransform : public EngineTest {};

// Compares within a thousandth, since the transforms are worked out in floats, and prints both
// whole points when one coordinate is off.
void expectNear(Vec2 a, Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, 1e-3) << a << " vs " << b;
}

// Each box follows from size, scale, rotation and anchor. Scaled about the anchor: 100 x 50
// becomes 200 x 25, and half the width lies left of x = 0, so the box starts at -100. Quarter
// turn: the sides swap to 50 x 100 around the centre, giving the corner (-25, -50).
TEST_F(NodeTransform, BoundingBoxesInTheParentsSpace)
{
    struct Case {
        const char* name;
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        Rect box;
    };
    const Case cases[] = {
        {"anchor at the origin", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {10, 20, 100, 50}},
        {"centred", {384, 512}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {334, 487, 100, 50}},
        {"scaled about the anchor", {0, 0}, {0.5f, 0}, {100, 50}, 2, 0.5f, 0, false, {-100, 0, 200, 25}},
        {"quarter turn", {0, 0}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90, false, {-25, -50, 50, 100}},
        {"flip in x", {0, 0}, {0.5f, 0.5f}, {100, 50}, -1, 1, 0, false, {-50, -25, 100, 50}},
        {"layer: position is the corner", {10, 20}, {0.5f, 0.5f}, {768, 1024}, 1, 1, 0, true, {10, 20, 768, 1024}},
        {"layer squeezed about its top",
         {0, 0},
         {0.5f, 1},
         {768, 1024},
         1,
         0.9f,
         0,
         true,
         {0, 1024 - 921.6f, 768, 921.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        // With this set, the position names the unscaled lower left corner while the anchor
        // remains the pivot for scaling. The squeezed layer thus keeps its top at 1024 and its
        // bottom rises to 102.4.
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Rect b = n->boundingBox();
        expectNear(b.origin, c.box.origin);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
    }
}

// The point (100, 25) lies 50 to the right of the anchor at (50, 25). A clockwise quarter turn
// with y pointing up takes that offset to (0, -50), where a counter-clockwise one would give (0,
// 50).
TEST_F(NodeTransform, RotationIsClockwise)
{
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setRotation(90);
    // The right-hand middle of the box turns to point down.
    expectNear(n->convertToWorldSpace({100, 25}), {0, -50});
    // The way back must undo the same turn, or touches would miss rotated nodes.
    expectNear(n->convertToNodeSpace({0, -50}), {100, 25});
}

TEST_F(NodeTransform, TouchOnTheVisibleCentreOfAChildHitsItThroughASqueezedLayer)
{
    Scene* scene = runScene();
    Layer* screen = Layer::create();
    scene->addChild(screen);
    screen->setAnchorPoint({0.5f, 1});  // pinned to the top edge, the banner below
    screen->setScaleY(0.9f);
    Sprite* button = Sprite::create("w100h100.png");
    button->setPosition({384, 200});
    screen->addChild(button);

    Vec2 visibleCentre = button->convertToWorldSpace({50, 50});
    // The squeeze pulls towards the top edge: the button's centre is 824 below it, 741.6 after
    // scaling, so it shows at y = 282.4 instead of 200.
    expectNear(visibleCentre, {384, 1024 - (1024 - 200) * 0.9f});
    // hit() is given a point in the space of the button's parent, so the world point goes through
    // the layer's inverse first; that brings 282.4 back to 200, inside the button's 150 to 250.
    EXPECT_TRUE(hit(button, screen->convertToNodeSpace(visibleCentre)));
    // Where the button would be unsqueezed is off its lower edge now.
    EXPECT_FALSE(hit(button, screen->convertToNodeSpace({384, 160})));

    // It is also drawn there.
    renderer->pixels = true;
    // Draws without advancing time. The scene and the layer add no quads, so the single one is the
    // button's.
    Director::get().drawFrame();
    ASSERT_EQ(renderer->quads.size(), 1u);
    const Quad& q = renderer->quads[0].quad;
    // Corners 0 and 3 are opposite, so their mean is the centre and their difference the height:
    // 100 * 0.9 = 90.
    EXPECT_NEAR((q.v[0].y + q.v[3].y) / 2, visibleCentre.y, 1e-3);
    EXPECT_NEAR(q.v[3].y - q.v[0].y, 90, 1e-3);
}

TEST_F(NodeTransform, EqualZOrdersKeepTheOrderOfAdding)
{
    Node* p = Node::create();
    // No parent owns this node, so the Ref keeps it alive for the length of the test.
    Ref<Node> keep(p);
    std::vector<Node*> n;
    for (int z : {1, 0, 1, 0, -1}) {
        n.push_back(Node::create());
        // The size is read after the push, so the tags run from 1 to 5 in the order of adding and
        // show where each node ends up.
        p->addChild(n.back(), z, static_cast<int>(n.size()));
    }
    auto tags = [&] {
        std::vector<int> t;
        for (Node* c : p->children()) t.push_back(c->tag());
        return t;
    };
    // Tag 5 has z -1, tags 2 and 4 have z 0, tags 1 and 3 have z 1; within a z the earlier one
    // stays first.
    EXPECT_EQ(tags(), (std::vector<int>{5, 2, 4, 1, 3}));
    n[1]->setLocalZOrder(1);  // a change of z-order counts as the latest arrival
    EXPECT_EQ(tags(), (std::vector<int>{5, 4, 1, 3, 2}));
    EXPECT_EQ(p->childByTag(4), n[3]);
    EXPECT_EQ(p->childByTag(9), nullptr);
}

// Counts its own destruction in an int that lives outside it, so the count can be read once the
// node is gone. That int must outlive the node.
struct Watched : Node {
    explicit Watched(int* deaths) : deaths_(deaths) {}
    ~Watched() override { ++*deaths_; }
    int* deaths_;
};

TEST_F(NodeTransform, ParentsOwnTheirChildren)
{
    int deaths = 0;
    Node* root = Node::create();
    Ref<Node> keep(root);
    Node* a = Node::makeNode<Watched>(&deaths);
    Node* b = Node::makeNode<Watched>(&deaths);
    Node* loose = Node::makeNode<Watched>(&deaths);
    root->addChild(a);
    a->addChild(b);
    (void)loose;
    // The pool drops its references here. `loose` had no other and dies, while `a` and `b` live on
    // through their parents and `root` through the Ref.
    AutoreleasePool::get().drain();
    EXPECT_EQ(deaths, 1);  // never added: gone with the pool
    EXPECT_EQ(root->countNodes(), 3u);
    // The parent's reference is the one left, which is why removing the parent takes the child
    // along.
    EXPECT_EQ(b->referenceCount(), 1);
    // The root held the last reference to `a`, so this destroys it, and `b` with it: 1 + 2 = 3
    // deaths. Both pointers are dangling afterwards.
    a->removeFromParent();  // a and its child
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(root->children().empty());
}

TEST_F(NodeTransform, OpacityCascadesAndInvisibleSubtreesAreNotDrawn)
{
    Scene* scene = runScene();
    Node* group = Node::create();
    scene->addChild(group);
    group->setOpacity(128);
    Sprite* s = Sprite::create("w10h10.png");
    s->setOpacity(128);
    group->addChild(s);
    Sprite* hidden = Sprite::create("w10h10.png");
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    hiddenParent->addChild(hidden);
    // The sprite itself is still visible; hiding its parent must be enough to keep it out of the
    // frame.
    scene->addChild(hiddenParent);
    // 128 * 128 / 255 is 64.25, cut to 64. The same value must reach the quad's alpha below.
    EXPECT_EQ(s->displayedOpacity(), 64);
    renderer->pixels = true;
    Director::get().drawFrame();
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_EQ(renderer->quads[0].quad.color.a, 64);
}

TEST_F(NodeTransform, DumpLineFormat)
{
    Sprite* s = Sprite::create("w40h20.png");
    Ref<Sprite> keep(s);
    // The tiny negative y must print as "0", not "-0", so that dumps compare equal as text.
    s->setPosition({1.5f, -0.0001f});
    s->setScale(0.5f, 1);
    s->setOpacity(150);
    s->setTag(7);
    s->setColor({255, 0, 10});
    s->setVisible(false);
    // The box is in the parent's space: 40 * 0.5 = 20 wide, centred on x = 1.5, so it starts at
    // -8.5.
    EXPECT_EQ(s->dumpLine(),
              "Sprite \"w40h20.png\" pos=(1.5,0) anchor=(0.5,0.5) scale=(0.5,1) rot=0 op=150 vis=0 "
              "tag=7 z=0 color=(255,0,10) box=(-8.5,-10,20,20)");

    struct Case {
        float value;
        const char* text;
    };
    // Numbers carry at most three decimals, without trailing zeros: 0.0005 rounds up to 0.001,
    // while -0.0004 rounds to a plain 0.
    for (auto c : {Case{1, "1"}, Case{0.5f, "0.5"}, Case{100.1f, "100.1"}, Case{-0.0004f, "0"}, Case{-2.25f, "-2.25"},
                   Case{1024, "1024"}, Case{0.0005f, "0.001"}, Case{1.2345f, "1.235"}}) {
        SCOPED_TRACE(c.text);
        Node* n = Node::create();
        n->setRotation(c.value);
        std::string line = n->dumpLine();
        // The space after the value matters: without it, an expected "1" would also match "1.235".
        EXPECT_NE(line.find(std::string(" rot=") + c.text + " "), std::string::npos) << line;
    }

    Label* l = Label::create("say \"salam\"\nback\\slash", "font.ttf", 20);
    Ref<Label> keepLabel(l);
    // Quotes, line breaks and backslashes are escaped, so a text with a line break still takes one
    // line of the dump. rfind with position 0 matches at the very start alone, which makes it a
    // prefix test.
    EXPECT_EQ(l->dumpLine().rfind(R"(Label "say \"salam\"\nback\\slash" pos=)", 0), 0u) << l->dumpLine();
}

TEST_F(NodeTransform, DumpTreeIndentsInDrawingOrder)
{
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // Added first but with the higher z, so it has to come last in the dump.
    layer->addChild(Sprite::create("w1h1.png"), 2);
    layer->addChild(Sprite::create(""), 1);
    std::string out;
    scene->dumpTree(out);
    std::vector<std::string> lines;
    // Takes only text closed by a newline, so the count of four also shows that the last line ends
    // with one.
    for (size_t p = 0, e; (e = out.find('\n', p)) != std::string::npos; p = e + 1)
        lines.push_back(out.substr(p, e - p));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Scene \"\" pos=(0,0) anchor=(0.5,0.5)", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("  Layer \"\"", 0), 0u);
    EXPECT_EQ(lines[2].rfind("    Sprite \"\" ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("    Sprite \"w1h1.png\" ", 0), 0u);
    EXPECT_NE(lines[0].find("box=(0,0,768,1024)"), std::string::npos);
}

TEST_F(NodeTransform, MissingPicturesAndFontsAreLoggedOnceAndHaveNoSize)
{
    Sprite* a = Sprite::create("Setting_5.png");
    Sprite* b = Sprite::create("Setting_5.png");
    Sprite* empty = Sprite::create("");
    Label* l = Label::create("x", "missing.ttf", 30);
    // A missing asset still gives a usable node, so callers get an object without a size rather
    // than null.
    ASSERT_TRUE(a && b && empty && l);
    EXPECT_EQ(a->contentSize(), (Size{}));
    EXPECT_EQ(l->contentSize(), (Size{}));
    // An empty node cannot be touched, even exactly at its own position.
    EXPECT_FALSE(hit(a, a->position()));
    EXPECT_EQ(traceCount("asset: missing Setting_5.png"), 1);
    EXPECT_EQ(traceCount("asset: missing missing.ttf"), 1);
    EXPECT_EQ(traceCount("asset: missing \n"), 0);                          // the empty name is no error
    // The fake renderer would read this name as a 1 x 1 picture, so the empty size shows that the
    // path was refused before reaching it.
    EXPECT_EQ(Sprite::create("../etc/w1h1.png")->contentSize(), (Size{}));  // never outside the folder
}

TEST_F(NodeTransform, LabelsMeasureAtOnceAndRasteriseOncePerChange)
{
    Scene* scene = runScene();
    Label* l = Label::create("abcd\nef", "font.ttf", 20);
    scene->addChild(l);
    // Known before any frame is drawn: four characters of 10 each, two lines of 20.
    EXPECT_EQ(l->contentSize(), (Size{40, 40}));
    renderer->pixels = true;
    frames(3);
    // Three frames share one rasterised picture; drawing alone must not make it again.
    EXPECT_EQ(text->renders, 1);
    EXPECT_EQ(renderer->quads.size(), 3u);  // one quad a frame
    // Two changes before the next frame cost a single render, as the picture is made when it is
    // drawn and not in the setters.
    l->setString("abcdefgh");
    l->setStrikethrough(true);
    EXPECT_EQ(l->contentSize(), (Size{80, 20}));
    frames(1);
    EXPECT_EQ(text->renders, 2);
    EXPECT_EQ(renderer->destroyed, 1);  // the old texture went
}

TEST_F(NodeTransform, ProgressBarShowsTheUncoveredPart)
{
    ProgressBar* bar = ProgressBar::create("w200h20.png");
    Ref<ProgressBar> keep(bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    // A quarter of 200 is 50, grown from the left edge because the midpoint's x is 0. The change
    // rate of 0 in y keeps the full height.
    EXPECT_EQ(bar->shownRect(), (Rect{0, 0, 50, 20}));
    bar->setMidpoint({0.5f, 0.5f});
    bar->setBarChangeRate({1, 1});
    bar->setPercentage(50);
    // Half of both sides is 100 x 10, centred in 200 x 20: (200 - 100) / 2 = 50 and (20 - 10) / 2
    // = 5.
    EXPECT_EQ(bar->shownRect(), (Rect{50, 5, 100, 10}));
    bar->setPercentage(150);
    EXPECT_EQ(bar->percentage(), 100);

    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->runAction(ProgressFromTo::create(5, 0, 100));
    // 2.5 of the action's 5 seconds, so halfway from 0 to 100. The bar is in no scene and its
    // action still advances.
    frames(150);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    renderer->pixels = true;
    // Visited directly, since no scene holds the bar and a director frame would not draw it.
    bar->visit(*renderer, Affine{}, 255);
    ASSERT_EQ(renderer->quads.size(), 1u);
    const Quad& q = renderer->quads[0].quad;
    EXPECT_NEAR(q.v[1].x - q.v[0].x, 100, 1e-3);
    // The texture is cut at half along with the width; a full u of 1 would mean the picture was
    // squeezed instead.
    EXPECT_NEAR(q.v[1].u, 0.5f, 1e-6);
}

TEST_F(NodeTransform, RenderTargetPairsBeginAndEnd)
{
    RenderTarget* rt = RenderTarget::create(768, 1024);
    Ref<RenderTarget> keep(rt);
    Sprite* stamp = Sprite::create("w4h4.png");
    Ref<Sprite> keepStamp(stamp);
    rt->begin();
    rt->drawNode(*stamp);
    rt->drawNode(*stamp);
    rt->end();
    EXPECT_EQ(rt->drawCount(), 2u);
    // Drawings are counted even when the renderer draws no pixels, but no target is begun for
    // them.
    EXPECT_EQ(renderer->targetBegins, 0);  // headless: counted only
    renderer->pixels = true;
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(*stamp);
    rt->end();
#ifdef NDEBUG
    rt->end();  // unpaired: logged in release, ignored
    EXPECT_EQ(traceCount("log assert: "), 1);
#endif
    EXPECT_EQ(renderer->targetBegins, 1);
    // In a release build this also shows that the unpaired end() did not reach the renderer.
    EXPECT_EQ(renderer->targetEnds, 1);
    // One quad from the single stamp drawn with pixels on; the two headless ones left none.
    EXPECT_EQ(renderer->quads.size(), 1u);
    EXPECT_FALSE(rt->isDrawing());
}

// A target is the transparent picture until something can leave a mark in it,
// and is that again, holding nothing, after a clear to transparent.
TEST_F(NodeTransform, RenderTargetHoldsPixelsOnlyWhileItCanShowSomething)
{
    // Without pixels the target would merely count its drawings and the held numbers would say
    // nothing.
    renderer->pixels = true;
    Sprite* stamp = Sprite::create("w4h4.png");
    Ref<Sprite> keepStamp(stamp);
    struct Case {
        const char* what;
        std::function<void(RenderTarget&)> draw;
        int held;  // targets the renderer holds afterwards
    };
    const Case cases[] = {
        {"made, nothing drawn", [](RenderTarget&) {}, 0},
        {"cleared to transparent", [](RenderTarget& t) { t.clear(0, 0, 0, 0); }, 0},
        {"a stamp",
         [&](RenderTarget& t) {
             t.begin();
             t.drawNode(*stamp);
             t.end();
         },
         1},
        {"a stamp, then cleared to transparent",
         [&](RenderTarget& t) {
             t.begin();
             t.drawNode(*stamp);
             t.end();
             t.clear(0, 0, 0, 0);
         },
         0},
        {"cleared to a colour", [](RenderTarget& t) { t.clear(0.2f, 0.5f, 0.1f, 0.6f); }, 1},
        // Premultiplied, a colour without alpha still adds to what lies beneath.
        {"cleared to a colour with no alpha", [](RenderTarget& t) { t.clear(0.5f, 0.2f, 0.9f, 0); }, 1},
        {"begun with a clear to a colour",
         [](RenderTarget& t) {
             t.beginWithClear(0.3f, 0.3f, 0.8f, 1);
             t.end();
         },
         1},
        {"drawn again after letting go",
         [&](RenderTarget& t) {
             // The colour makes the renderer's target and the transparent clear lets it go, so the
             // stamp after them has to have a new one made.
             t.clear(0.2f, 0.5f, 0.1f, 0.6f);
             t.clear(0, 0, 0, 0);
             t.begin();
             t.drawNode(*stamp);
             t.end();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->quads.clear();
        {
            // The block ends the Ref before the pool is drained below. The pool may still hold a
            // reference until then, so the target is checked for release after both.
            Ref<RenderTarget> t(RenderTarget::create(768, 1024));
            c.draw(*t);
            EXPECT_EQ(renderer->liveTargets, c.held);
            // `held` is 0 or 1 here, so the texture must be set exactly when the renderer holds a
            // target.
            EXPECT_EQ(static_cast<bool>(t->texture()), c.held == 1);
            // Without pixels it draws nothing where it stands; with them, its picture.
            renderer->quads.clear();
            // The quads were cleared just before, so stamps drawn into the target are not counted,
            // just the target's own picture: one quad if it holds pixels, none if not.
            t->visit(*renderer, Affine{}, 255);
            EXPECT_EQ(renderer->quads.size(), static_cast<size_t>(c.held));
        }
        AutoreleasePool::get().drain();
        EXPECT_EQ(renderer->liveTargets, 0) << "a target gone holds nothing";
    }
}

}  // namespace
