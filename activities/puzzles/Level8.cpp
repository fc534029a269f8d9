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
    addSprite("Level8_Bg.png", design(kBackground), 0);
    addSprite("Level8_Bg1.png", design(kBackground), 10);
}

void Level8::addToolButtons()
{
    // Panels and tools interleave in the order they are stacked.
    addSprite("Level8_panel.png", design(kPanel1), 10);
    auto tool = [&](int k) {
        toolButtons_[k] = addSprite(lum::formatString("Level8_Btn_%d.png", k), design(kToolButtons[k]), 10);
    };
    tool(1);
    addSprite("Level8_panel.png", design(kPanel2), 10);
    tool(2);
    tool(3);
    tool(4);
    colourMarker_ = addSprite("choose_color.png", {kOffScreen, kOffScreen}, 12);
    nextButton_ = addSprite("NextBtn.png", design(kNextButton), 12);
    nextButton_->setFlippedX(true);
}

void Level8::addColourButtons()
{
    for (int k = 1; k <= kColours; ++k)
        colourButtons_[k] = addSprite(lum::formatString("Level8_Colors_%d.png", k), design(kColourButtons[k]), 10);
}

void Level8::addPictureAndCanvas()
{
    pictureSprite_ = addSprite(lum::formatString("Color_Obj_%d.png", picture_), {384, 512}, 5);
    canvas_ = lum::RenderTarget::create(768, 1024);
    canvas_->setPosition({384, 512});
    addChild(canvas_, 0);
}

void Level8::addSlider()
{
    slider_ = lum::Slider::create("sliderProgress.png", "sliderProgress2.png", "dot.png");
    if (!slider_) return;
    slider_->setPosition(design(kSlider));
    slider_->setColor(kSliderTint);
    slider_->setScale(kSliderScale);
    slider_->setRotation(kSliderRotation);
    slider_->setPercent(kSliderStart);
    slider_->addEventListener([this](lum::Slider* s, lum::Slider::EventType t) { sliderEvent(s, t); });
    // It hears touches on its own: nothing under the exit popup may answer one.
    slider_->setTouchGate([this] { return !game().isExitShow; });
    addChild(slider_, 0);
    toolMarker_ = addSprite("ToolSelect.png", {kOffScreen, kOffScreen}, 12);
}

void Level8::pulse(lum::Node* n)
{
    if (!n) return;
    n->runAction(lum::Sequence::create({lum::ScaleTo::create(0.2f, 0.8f), lum::ScaleTo::create(0.2f, 1.0f)}));
}

// The three tests are independent: a point on two buttons presses both.
void Level8::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (lum::hit(nextButton_, p)) tapNext();
    for (int k = 1; k <= kColours; ++k)
        if (lum::hit(colourButtons_[k], p)) {
            chooseColour(k);
            break;
        }
    for (int k = 1; k <= kTools; ++k)
        if (lum::hit(toolButtons_[k], p)) {
            chooseTool(k);
            break;
        }
}

void Level8::tapNext()
{
    lum::Audio::get().playEffect("blub.mp3");
    canvas_->clear(0, 0, 0, 0);
    if (picture_ < kPictures) {
        pulse(nextButton_);
        ++picture_;
    } else {
        picture_ = 1;  // the book starts again, without the pulse
    }
    pictureSprite_->setTexture(lum::formatString("Color_Obj_%d.png", picture_));
}

void Level8::chooseColour(int k)
{
    colour_ = k;
    lum::Audio::get().playEffect("playful_navigation_09.mp3");
    colourMarker_->setPosition(colourButtons_[k]->position());
    pulse(colourButtons_[k]);
    pulse(colourMarker_);
}

void Level8::chooseTool(int k)
{
    lum::Audio::get().playEffect("playful_navigation_09.mp3");
    pulse(toolButtons_[k]);
    switch (k) {
    case 1:
    case 2:
        if (toolMarker_) toolMarker_->setPosition(design(kToolMarks[k]));
        eraser_ = false;
        tool_ = k;
        break;
    case 3:  // the eraser keeps the brush shape last chosen
        if (toolMarker_) toolMarker_->setPosition(design(kToolMarks[k]));
        eraser_ = true;
        break;
    case 4:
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
        stamps_.drawAlong(*canvas_, kStampFiles[image], L, P, static_cast<size_t>(std::min(d, 1e9f)),
                          [this](lum::Sprite& s) {
                              s.setScale(brushScale_);
                              s.setOpacity(kStampOpacity);
                              if (eraser_) {
                                  s.setColor(lum::colors::kWhite);
                                  s.setBlendFunc(lum::kBlendErase);
                              } else {
                                  s.setColor(kColourTable[colour_]);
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
    layoutLog(kLogFormat, firstTouchPoint(touches));
}

void Level8::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

}  // namespace lumora
