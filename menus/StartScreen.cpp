// The splash screen.
#include "StartScreen.h"

#include "MainScreen.h"
#include "StartScreenContent.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace splash;
using namespace lum;

// Shows the splash for a fixed time and then hands over to the title menu. init lays out the
// sprites first, because the three animations act on them, and then starts a single timer for the
// scene change. The bar follows the clock, not any loading work, so its timing and kStayTime have
// to be kept in step by hand.
LUMORA_SCREEN_FACTORY(StartScreen)

namespace {
// Everything goes in at z 0, so the order of the calls decides what covers what. The caller scales
// the position; only the size is scaled here.
Sprite* addStretched(Screen& s, const char* image, Vec2 pos)
{
    auto* sprite = Sprite::create(image);
    sprite->setPosition(pos);
    sprite->setScale(s.POSX, s.POSY);
    s.addChild(sprite, 0);
    return sprite;
}
}  // namespace

bool StartScreen::init()
{
    if (!ScreenFrame::begin(*this, kSplashFrame)) return false;
    addLayout();
    animateTimer();
    animateDots();
    fillProgress();
    scheduleOnce([this](float) { levelRedirect(); }, kStayTime, "levelRedirect");
    ScreenFrame::end(*this, kSplashFrame);
    return true;
}

void StartScreen::addLayout()
{
    Vec2 scale{POSX, POSY};
    auto scaled = [scale](Vec2 p) { return Vec2{p.x * scale.x, p.y * scale.y}; };
    background_ = addStretched(*this, kBackgroundImage, scaled(kBackgroundPos));
    timer_ = addStretched(*this, kTimerImage, scaled(kTimerPos));
    caption_ = addStretched(*this, kCaptionImage, scaled(kCaptionPos));
    for (int i = 1; i <= kDots; ++i) {
        dotPos_[i] = scaled(kDotPos[i - 1]);
        dots_[i] = addStretched(*this, kDotImage, dotPos_[i]);
        // Replaces the stretch set by addStretched.
        dots_[i]->setScale(0);  // they pop up one by one
    }
    icon_ = addStretched(*this, kIconImage, {width_ / 2, height_ / 2});
    progressBack_ = addStretched(*this, kProgressBackImage, {width_ / 2, kProgressBackY * POSY});

    progress_ = ProgressBar::create(kProgressFrontImage);
    // Only the width follows the percentage, and the midpoint's x of 0 makes it grow from the left
    // edge.
    progress_->setBarChangeRate({1, 0});
    progress_->setMidpoint({0, 1});
    progress_->setAnchorPoint({1, 0});
    progress_->setPosition(kProgressBarX * POSX, 0);
    progress_->setPercentage(0);
    progressBack_->addChild(progress_, kProgressBarZ);
}

void StartScreen::animateTimer()
{
    std::vector<std::string> frames;
    for (int i = 1; i <= kTimerFrames; ++i) frames.push_back(formatString(kTimerFrameImage, i));
    timer_->runAction(RepeatForever::create(Animate::create(frames, kTimerFrameTime)));
}

void StartScreen::animateDots()
{
    // Each dot's cycle lasts i + 0.1 + (4 - i) = 4.1 s, so the dots stay in step; i must not
    // exceed kDotCycle, or the second delay turns negative.
    for (int i = 1; i <= kDots; ++i) {
        dots_[i]->runAction(RepeatForever::create(Sequence::create({
            DelayTime::create(static_cast<float>(i)),
            ScaleTo::create(kDotPopTime, 1.0f),
            DelayTime::create(kDotCycle - static_cast<float>(i)),
            CallFunc::create([this] { dotAction(); }),
        })));
    }
}

void StartScreen::dotAction()
{
    // Each dot's sequence calls this at the end of its cycle, so the same shrink to 0 is started
    // three times.
    for (int i = 1; i <= kDots; ++i) dots_[i]->runAction(ScaleTo::create(kDotPopTime, 0));
}

void StartScreen::fillProgress()
{
    progress_->runAction(Sequence::create({
        DelayTime::create(kFillDelay),
        ProgressFromTo::create(kFillTime, 0, 100),
    }));
}

void StartScreen::levelRedirect() { Director::get().replaceScene(&MainScreen::createScene, kFadeTime); }

void StartScreen::onTouchesEnded(const Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

}  // namespace lumora
