// Colouring. A finger move stamps a row of brush sprites, one per point of
// distance, into the canvas that lies under the outline picture; the eraser
// stamps the same shapes with a blend that removes canvas alpha instead.
#include "Level8.h"

#include <algorithm>
#include <cmath>

#include "Level8Content.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace colouring;
using lum::Vec2;

LUMORA_SCREEN_FACTORY(Level8)

bool Level8::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    brushScale_ = kStartBrushScale;  // until the slider moves: its start does not set it
    addBackgroundAndPanels();
    addToolButtons();
    addColourButtons();
    addPictureAndCanvas();
    addSlider();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void Level8::addBackgroundAndPanels()
{
    addSprite(kBackgroundImage, design(kBackgroundPos), 0);
    addSprite(kBackgroundFrontImage, design(kBackgroundPos), kPanelZ);
}

void Level8::addToolButtons()
{
    // Panels and tools interleave in the order they are stacked.
    addSprite(kPanelImage, design(kPanel1Pos), kPanelZ);
    auto tool = [&](int k) {
        toolButtons_[k] = addSprite(lum::formatString(kToolButtonImage, k), design(kToolButtonPos[k - 1]), kPanelZ);
    };
    tool(1);
    addSprite(kPanelImage, design(kPanel2Pos), kPanelZ);
    tool(2);
    tool(3);
    tool(4);
    colourMarker_ = addSprite(kColourMarkerImage, {kOffScreen, kOffScreen}, kMarkerZ);
    nextButton_ = addSprite(kNextImage, design(kNextButtonPos), kMarkerZ);
    nextButton_->setFlippedX(true);
}

void Level8::addColourButtons()
{
    for (int k = 1; k <= kColours; ++k)
        colourButtons_[k] =
            addSprite(lum::formatString(kColourButtonImage, k), design(kColourButtonPos[k - 1]), kPanelZ);
}

void Level8::addPictureAndCanvas()
{
    pictureSprite_ = addSprite(lum::formatString(kPictureImage, picture_), kPicturePosPoints, kPictureZ);
    canvas_ = lum::RenderTarget::create(kCanvasWidth, kCanvasHeight);
    canvas_->setPosition(kPicturePosPoints);
    addChild(canvas_, 0);
}

void Level8::addSlider()
{
    slider_ = lum::Slider::create(kSliderTrackImage, kSliderBarImage, kSliderThumbImage);
    if (!slider_) return;
    slider_->setPosition(design(kSliderPos));
    slider_->setColor(kSliderTint);
    slider_->setScale(kSliderScale);
    slider_->setRotation(kSliderRotation);
    slider_->setPercent(kSliderStart);
    slider_->addEventListener([this](lum::Slider* s, lum::Slider::EventType t) { sliderEvent(s, t); });
    // It hears touches on its own: nothing under the exit popup may answer one.
    slider_->setTouchGate([this] { return !game().isExitShow; });
    addChild(slider_, 0);
    toolMarker_ = addSprite(kToolMarkerImage, {kOffScreen, kOffScreen}, kMarkerZ);
}

void Level8::pulse(lum::Node* n)
{
    if (!n) return;
    n->runAction(
        lum::Sequence::create({lum::ScaleTo::create(kPulseTime, kPulseScale), lum::ScaleTo::create(kPulseTime, 1.0f)}));
}

// The three tests are independent: a point on two buttons presses both.
void Level8::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (hit(nextButton_, p)) tapNext();
    for (int k = 1; k <= kColours; ++k)
        if (hit(colourButtons_[k], p)) {
            chooseColour(k);
            break;
        }
    for (int k = 1; k <= kTools; ++k)
        if (hit(toolButtons_[k], p)) {
            chooseTool(k);
            break;
        }
}

void Level8::tapNext()
{
    lum::Audio::get().playEffect(kNextSound);
    canvas_->clear(0, 0, 0, 0);
    if (picture_ < kPictures) {
        pulse(nextButton_);
        ++picture_;
    } else {
        picture_ = 1;  // the book starts again, without the pulse
    }
    pictureSprite_->setTexture(lum::formatString(kPictureImage, picture_));
}

void Level8::chooseColour(int k)
{
    colour_ = k;
    lum::Audio::get().playEffect(kChooseSound);
    colourMarker_->setPosition(colourButtons_[k]->position());
    pulse(colourButtons_[k]);
    pulse(colourMarker_);
}

void Level8::chooseTool(int k)
{
    lum::Audio::get().playEffect(kChooseSound);
    pulse(toolButtons_[k]);
    switch (k) {
    case 1:
    case 2:
        if (toolMarker_) toolMarker_->setPosition(design(kToolMarkPos[k - 1]));
        eraser_ = false;
        tool_ = k;
        break;
    case kEraser:  // keeps the brush shape last chosen
        if (toolMarker_) toolMarker_->setPosition(design(kToolMarkPos[k - 1]));
        eraser_ = true;
        break;
    case kClear:
        canvas_->clear(0, 0, 0, 0);
        break;
    }
}

// A drag that began on a button paints as well: nothing else is checked.
void Level8::onTouchesMoved(const lum::Touches& touches)
{
    if (game().isExitShow || touches.empty()) return;
    paintStroke(convertToNodeSpace(touches[0].location), convertToNodeSpace(touches[0].previous));
}

// n = trunc(d) stamps for a move of d > 1 points; a shorter move paints nothing.
void Level8::paintStroke(Vec2 L, Vec2 P)
{
    canvas_->begin();
    float d = L.distance(P);
    if (d > 1) {
        const int image = tool_ == 1 || tool_ == 2 ? tool_ : 0;  // brush 1, brush 2, else the dot
        stamps_.drawAlong(*canvas_, kStampImage[image], L, P, static_cast<size_t>(std::min(d, 1e9f)),
                          [this](lum::Sprite& s) {
                              s.setScale(brushScale_);
                              s.setOpacity(kStampOpacity);
                              if (eraser_) {
                                  s.setColor(lum::colors::kWhite);
                                  s.setBlendFunc(lum::kBlendErase);
                              } else {
                                  s.setColor(kColourTable[colour_ - 1]);
                                  s.setBlendFunc(lum::kBlendNormal);
                              }
                          });
    }
    canvas_->end();
}

void Level8::sliderEvent(lum::Slider* sender, lum::Slider::EventType type)
{
    if (type != lum::Slider::EventType::PercentChanged || !sender) return;
    int p = sender->percent();
    if (p >= kSmallestSizePercent) brushScale_ = static_cast<float>(p * kScalePerPercent);
}

// Logs also while the exit popup shows.
void Level8::onTouchesEnded(const lum::Touches& touches)
{
    if (touches.empty()) return;
    layoutLog(kLayoutLog, firstTouchPoint(touches));
}

void Level8::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

}  // namespace lumora
