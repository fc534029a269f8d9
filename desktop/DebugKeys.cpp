/*
 * Carries out the window's function keys and takes its pictures. press() either flips a display
 * switch or acts at once, while the boxes themselves are drawn later, when drawOver() runs after
 * the frame. F12 picks a free file name and hands it to shot(), which renders the frame again with
 * the same overlays and reads the pixels back. Everything works on the director's current scene
 * and renderer.
 */
#include "desktop/DebugKeys.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "app/ScreenTable.h"
#include "desktop/DesktopLog.h"
#include "desktop/Folders.h"
#include "desktop/Png.h"

namespace lumora::desktop {

namespace {

using lum::Director;

// Green shown, orange hidden: a hidden node is still hit-tested where a screen asks.
void drawBoxes(lum::Renderer& r)
{
    lum::Scene* scene = Director::get().currentScene();
    if (!scene) return;
    // An explicit stack walks the whole tree below the scene; the scene itself gets no box.
    std::vector<lum::Node*> stack(scene->children().begin(), scene->children().end());
    while (!stack.empty()) {
        lum::Node* n = stack.back();
        stack.pop_back();
        // Children are pushed before the size test, so a layer or an empty node is skipped without
        // losing what lies under it.
        for (lum::Node* c : n->children()) stack.push_back(c);
        lum::Size cs = n->contentSize();
        if (cs.width <= 0 || cs.height <= 0 || dynamic_cast<lum::Layer*>(n)) continue;
        // The node's own box is taken to world coordinates and drawn as an upright rectangle, so a
        // rotated node shows its bounds, not its outline.
        lum::Rect b = n->nodeToWorldTransform().applyRect({0, 0, cs.width, cs.height});
        lum::Color4 c = n->isVisible() ? lum::Color4{40, 220, 90, 220} : lum::Color4{250, 150, 30, 220};
        r.drawRect({b.minX(), b.minY(), b.size.width, 1.5f}, c);
        // The top and right strips start 1.5 units inside, which keeps the whole line within the
        // box.
        r.drawRect({b.minX(), b.maxY() - 1.5f, b.size.width, 1.5f}, c);
        r.drawRect({b.minX(), b.minY(), 1.5f, b.size.height}, c);
        r.drawRect({b.maxX() - 1.5f, b.minY(), 1.5f, b.size.height}, c);
    }
    r.endFrame();
}

void rebuildScreen()
{
    lum::Scene* s = Director::get().currentScene();
    if (!s) return;
    // A class the screen table does not know gives no factory, and the current screen stays.
    if (SceneFactory f = screenByName(s->screenClass())) Director::get().replaceScene(f);
}

void printDump()
{
    std::string out;
    if (lum::Scene* s = Director::get().currentScene()) s->dumpTree(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void DebugKeys::press(int f)
{
    Director& d = Director::get();
    if (f == 1) showBoxes_ = !showBoxes_;
    if (f == 3) d.setDisplayStats(!d.isDisplayStats());
    if (f == 2) rebuildScreen();
    if (f == 4) printDump();
    if (f == 12) screenshot();
}

void DebugKeys::screenshot() const
{
    std::string why;
    std::string folder = userPicturesFolder(&why);
    // An empty folder is the sign of failure, with the reason in why.
    if (folder.empty()) {
        say("screenshot: " + why);
        return;
    }
    // The first N not taken.
    for (int n = 1; n < 100000; ++n) {
        std::string path = folder + "/lumora-shot-" + std::to_string(n) + ".png";
        if (::access(path.c_str(), F_OK) == 0) continue;
        if (shot(path)) say("screenshot " + path);
        // One attempt only: if shot() fails, the next number is not tried, and shot() has already
        // printed the reason.
        return;
    }
}

void DebugKeys::drawOver(lum::Renderer& r) const
{
    if (showBoxes_) drawBoxes(r);
}

bool DebugKeys::shot(const std::string& file) const
{
    Director& d = Director::get();
    if (!d.renderer().drawsPixels()) {
        std::fprintf(stderr, "shot: no renderer\n");
        return false;
    }
    // Drawn again here: after a window's present the back buffer is undefined.
    bool stats = d.isDisplayStats();
    // Switched off before the redraw so that the statistics stay out of the picture.
    d.setDisplayStats(false);
    d.drawFrame();
    drawOver(d.renderer());  // the picture as the window shows it
    // Drawn last, over the boxes; the callback is empty unless a window run has set it.
    if (windowLayers) windowLayers(d.renderer());
    // Put back before the pixels are read, so a failed read or write below cannot leave the
    // display off.
    d.setDisplayStats(stats);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!d.renderer().readPixels(rgba, w, h) || !writePng(file, rgba, w, h)) {
        std::fprintf(stderr, "shot: cannot write %s\n", printable(file).c_str());
        return false;
    }
    return true;
}

}  // namespace lumora::desktop
