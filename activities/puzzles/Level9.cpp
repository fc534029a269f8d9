// Tracing. The finger erases the canvas that holds a copy of the path, so the
// tinted under-line shows through where it passes; lifting it restores the path.
#include "Level9.h"

#include <cmath>

#include "Level9Content.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace tracing;
using lum::Vec2;

LUMORA_SCREEN_FACTORY(Level9)

bool Level9::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    for (int n = 1; n <= kPaths; ++n) picturePositions_[n] = design(kPathPos[n - 1]);
    addPictures();
    addStartMarkers();
    addCanvases();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void Level9::addPictures()
{
    auto* bg = addSprite(kBackgroundImage, design(kBackgroundPos));
    bg->setScale(POSX, POSY);
    addSprite(kCharacter1Image, design(kCharacter1Pos));
    for (int n = 1; n <= kPaths; ++n) {
        if (n == 2) addSprite(kCharacter2Image, design(kCharacter2Pos));
        const std::string line = lum::formatString(kPathImage, n);
        underLines_[n] = addSprite(line, picturePositions_[n]);
        underLines_[n]->setColor(kRed);
        covers_[n] = addSprite(line, picturePositions_[n]);
        // A dot left at the layer's origin, as the screen always had.
        strayDots_[n] = lum::Sprite::create(kDotImage);
        addChild(strayDots_[n], 0);
    }
}

void Level9::addStartMarkers()
{
    for (int n = 1; n <= kPaths; ++n) {
        Vec2 at = design(kStartMarkerPos[n - 1]);
        if (n == 1) at.y -= kPath1MarkerDrop;
        auto* m = lum::Sprite::create(kDotImage);
        m->setPosition(at);
        m->setScale(kMarkerScale);
        m->setVisible(false);  // hidden for good: only its box counts
        addChild(m, kMarkerZ);
        markers_[n] = m;
    }
}

void Level9::addCanvases()
{
    for (int n = 1; n <= kPaths; ++n) {
        canvases_[n] = lum::RenderTarget::create(kCanvasWidth, kCanvasHeight);
        canvases_[n]->setPosition(kCanvasPosPoints);
        addChild(canvases_[n], 0);
    }
}

void Level9::onTouchesBegan(const lum::Touches& touches)
{
    Vec2 p = firstTouchPoint(touches);
    if (game().isExitShow) return;
    for (int n = 1; n <= kPaths; ++n) {
        if (!hit(markers_[n], p)) continue;
        drawing_ = true;
        game().whichLevel = n;
        if (n == kGreenPath) underLines_[kGreenPath]->setColor(kGreen);
        pathCapture();
        return;
    }
}

void Level9::pathCapture()
{
    for (int n = 1; n <= kPaths; ++n) {
        if (!covers_[n]->isVisible() || n != game().whichLevel) continue;
        canvases_[n]->beginWithClear(0, 0, 0, 0);
        canvases_[n]->drawNode(*covers_[n]);
        canvases_[n]->end();
        covers_[n]->setVisible(false);
        return;
    }
}

// The canvases lie in the screen's space, which the banner squeezes: the trace
// follows the finger there, as the colouring screen's paint does.
void Level9::onTouchesMoved(const lum::Touches& touches)
{
    if (game().isExitShow || !drawing_ || touches.empty()) return;
    if (game().whichLevel < 1 || game().whichLevel > kPaths) return;
    eraseAlong(convertToNodeSpace(touches[0].location), convertToNodeSpace(touches[0].previous));
}

// ceil(d) eraser stamps for a move of d points.
void Level9::eraseAlong(Vec2 L, Vec2 P)
{
    lum::RenderTarget* canvas = canvases_[game().whichLevel];
    canvas->begin();
    float d = std::min(std::ceil(L.distance(P)), 1e9f);
    stamps_.drawAlong(*canvas, kDotImage, L, P, static_cast<size_t>(d), [this](lum::Sprite& s) {
        s.setScale(POSX, POSY);
        s.setBlendFunc(lum::kBlendErase);
    });
    canvas->end();
}

// Every touch end logs, also while the exit popup shows; then the traced path
// (or, for a touch that never traced, the current one) is restored.
void Level9::onTouchesEnded(const lum::Touches& touches)
{
    if (touches.empty()) return;
    layoutLog(kLayoutLog, firstTouchPoint(touches));
    if (game().isExitShow) return;
    int n = game().whichLevel;
    if (n < 1 || n > kPaths) return;
    drawing_ = false;
    if (n == kGreenPath) underLines_[kGreenPath]->setColor(kGreen);
    canvases_[n]->clear(0, 0, 0, 0);
    covers_[n]->setVisible(true);
}

void Level9::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

}  // namespace lumora
