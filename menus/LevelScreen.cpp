// The activity selection screen.
#include "LevelScreen.h"

#include "LevelScreenContent.h"
#include "MainScreen.h"
#include "app/GameApp.h"
#include "app/ScreenFrame.h"
#include "app/ScreenTable.h"

namespace lumora {

using namespace selection;
using namespace lum;

// The screen shows one strip of activity buttons that the two arrows slide a page at a time, and
// game().whichIslamicLevel carries the selection in and out. init() centres the strip on the
// stored value, and chooseActivity() overwrites it before redirectToLevels() reads it to find the
// next scene. Touches are tested in a fixed order, and most actions play a press animation first
// and do their work from a named scheduled callback. Home, a chosen activity and the back key
// share the leaving_ latch, so only the first of them changes the scene.
LUMORA_SCREEN_FACTORY(LevelScreen)

namespace {
// The angles are absolute, so each round ends at exactly 0 and the endless repeat cannot drift.
Action* cornerWiggle(float angle)
{
    return RepeatForever::create(Sequence::create({
        RotateTo::create(kWiggleOut, angle),
        RotateTo::create(kWiggleBack, 0),
        DelayTime::create(kWigglePause),
    }));
}
}  // namespace

bool LevelScreen::init()
{
    if (!ScreenFrame::begin(*this, kSelectionFrame)) return false;
    background_ = addSprite(kBackgroundImage, kBackgroundPosPoints, 0);
    background_->setScale(POSX, POSY);
    addCornerButtons();
    addArrows();
    frame_ = addSprite(kFrameImage, kFramePosPoints, kFrameZ);
    // Must follow addArrows(), which fills the layoutPos_ entries the buttons are placed at.
    addActivityButtons();
    scheduleOnce([this](float) { EntrySound(); }, kEntrySoundDelay, "EntrySound");
    schedule([this](float) { randomEffect(); }, kWiggleInterval, kWiggleFirst, "randomEffect");
    ScreenFrame::end(*this, kSelectionFrame);
    return true;
}

void LevelScreen::addCornerButtons()
{
    home_ = addSprite(kHomeImage, kHomePosPoints, kCornerZ);
    home_->setScale(POSX, POSY);
    home_->runAction(cornerWiggle(kHomeWiggle));

    moreApps_ = addSprite(kMoreAppsImage, kMoreAppsPosPoints, kCornerZ);
    moreApps_->setScale(POSX, POSY);
    moreApps_->runAction(cornerWiggle(kMoreAppsWiggle));
}

void LevelScreen::addArrows()
{
    next_ = addSprite(kNextImage, design(kNextPos), kArrowZ);
    next_->setScale(kArrowScale);
    next_->setOpacity(kArrowEnabled);

    prev_ = addSprite(kPrevImage, design(kPrevPos), kArrowZ);
    prev_->setScale(kArrowScale);
    prev_->setOpacity(kPrevArrowFirstLook);

    // The page of the activity chosen last.
    page_ = game().whichIslamicLevel - 1;
    // page_ counts from 0 while whichIslamicLevel counts from 1: activity 1 gives page 0, which
    // dims the previous arrow.
    prev_->setOpacity(page_ == 0 ? kArrowDisabled : kArrowEnabled);
    next_->setOpacity(page_ == kLastPage ? kArrowDisabled : kArrowEnabled);
    // The chosen activity lands on kStripX and the others spread around it. With activity 3
    // chosen, button 3 gets offset 0, button 4 one step to the right and button 1 two steps to the
    // left.
    for (int k = 1; k <= kButtons; ++k)
        layoutPos_[k] = {(kStripX + kStripStep * static_cast<float>(k - game().whichIslamicLevel)) * POSX,
                         kStripY * POSY};
}

void LevelScreen::addActivityButtons()
{
    for (int k = 1; k <= kButtons; ++k) {
        buttons_[k] = addSprite(formatString(kButtonImage, k), layoutPos_[k], kButtonZ);
    }
}

void LevelScreen::EntrySound() { Audio::get().playEffect(kVoiceOverSound, false, 1.0f, 0.0f, 1.0f); }

void LevelScreen::randomEffect()
{
    // Nothing here is random: the button of the current page wiggles, and page_ + 1 converts the
    // page to the button's index, which starts at 1.
    buttons_[page_ + 1]->runAction(Sequence::create({
        RotateTo::create(kButtonWiggleStep, -kButtonWiggle),
        RotateTo::create(kButtonWiggleStep, 0),
        RotateTo::create(kButtonWiggleStep, kButtonWiggle),
        RotateTo::create(kButtonWiggleStep, 0),
    }));
}

void LevelScreen::redirectToLevels()
{
    TouchOff();
    // The next screen's creation switches input on again.
    if (SceneFactory activity = activityForButton(game().whichIslamicLevel))
        Director::get().replaceScene(activity, kFadeTime);
}

void LevelScreen::redirectToHome() { Director::get().replaceScene(&MainScreen::createScene, kFadeTime); }

void LevelScreen::moreapp() { GameApp::ShowMore(); }

void LevelScreen::showFullAds() { GameApp::ShowInterstitial(); }

// The opacity doubles as the arrow's state, so any other code that changes it also changes whether
// the arrow takes taps.
bool LevelScreen::isEnabled(const Node* arrow) { return arrow->opacity() == kArrowEnabled; }

void LevelScreen::pressCorner(Node* button)
{
    Audio::get().playEffect(kCornerSound);
    button->runAction(Sequence::create({
        EaseBackOut::create(ScaleTo::create(kCornerPressDown, kCornerPressScale)),
        ScaleTo::create(kCornerPressUp, 1.0f),
    }));
}

void LevelScreen::slideStrip(int direction)
{
    Sprite* arrow = direction > 0 ? next_ : prev_;
    Sprite* other = direction > 0 ? prev_ : next_;
    Audio::get().playEffect(kChoiceSound);
    TouchOff();
    // Input pauses because the targets below are measured from where each button is now; a second
    // slide begun midway would start from a half-moved strip.
    scheduleOnce([this](float) { TouchOn(); }, kSlideInputPause, "TouchOn");
    // The arrow stays at 0.8 after its first press, smaller than its first 0.9.
    arrow->runAction(Sequence::create({
        EaseBackOut::create(ScaleTo::create(kArrowPressDown, kArrowPressScale)),
        ScaleTo::create(kArrowPressUp, kArrowRestScale),
    }));
    int end = direction > 0 ? kLastPage : 0;
    if (page_ != end) {
        other->setOpacity(kArrowEnabled);
        page_ += direction;
        for (int k = 1; k <= kButtons; ++k) {
            // Going forward (+1) subtracts a step, so the strip moves left as page_ rises. The
            // height comes from the layout, not from the current position.
            Vec2 to{buttons_[k]->position().x - kStripStep * static_cast<float>(direction), layoutPos_[k].y};
            // The move and the flip run together; the x scale passes through 0 to -1 and back, so
            // the button turns over once and ends unmirrored.
            buttons_[k]->runAction(Spawn::create({
                MoveTo::create(kSlideTime, to),
                Sequence::create({ScaleTo::create(kFlipTime, -1, 1), ScaleTo::create(kFlipTime, 1, 1)}),
            }));
        }
    }
    // Tested after the step, so the arrow dims on the very press that reaches the end page.
    if (page_ == end) arrow->setOpacity(kArrowDisabled);
}

// A one-way latch: the first caller gets true and later ones false, and nothing in these methods
// resets it.
bool LevelScreen::takeWayOut()
{
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void LevelScreen::chooseActivity(int k, Vec2 p)
{
    if (!takeWayOut()) return;
    ++game().adCounterTest;
    TouchOff();
    // The first choice since launch goes straight in; every later one shows an ad first.
    if (game().adCounterTest > 1) showFullAds();
    Audio::get().playEffect(kChoiceSound);
    addParticles(kChoiceParticles, p, kChoiceParticlesTime, kParticlesZ, kChoiceParticlesScale);
    buttons_[k]->runAction(Sequence::create({
        ScaleTo::create(kButtonPressDown, kButtonPressScale),
        EaseBackOut::create(ScaleTo::create(kButtonPressUp, 1.0f)),
    }));
    // Set before the callback is scheduled, since redirectToLevels() looks the activity up by this
    // value.
    game().whichIslamicLevel = k;
    scheduleOnce([this](float) { redirectToLevels(); }, kActivityDelay, "redirectToLevels");
}

// The first test that succeeds decides; a dimmed arrow lets the tap fall through.
void LevelScreen::onTouchesBegan(const Touches& touches)
{
    // Leaving an activity through the exit popup keeps this flag set, so touches here do nothing
    // until it is cleared.
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (hit(home_, p)) {
        if (!takeWayOut()) return;
        pressCorner(home_);
        scheduleOnce([this](float) { redirectToHome(); }, kCornerActionDelay, "redirectToHome");
    } else if (hit(moreApps_, p)) {
        pressCorner(moreApps_);
        // More apps does not leave the screen, so it skips the latch; the pending check keeps
        // quick taps from queuing several requests.
        scheduleOnceUnlessPending([this] { moreapp(); }, kCornerActionDelay, "moreapp");
    } else if (hit(next_, p) && isEnabled(next_)) {
        slideStrip(+1);
    } else if (hit(prev_, p) && isEnabled(prev_)) {
        slideStrip(-1);
    } else {
        for (int k = 1; k <= kButtons; ++k) {
            if (!hit(buttons_[k], p)) continue;
            chooseActivity(k, p);
            break;
        }
    }
}

void LevelScreen::onTouchesEnded(const Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

void LevelScreen::onKeyReleased(int keyCode)
{
    if (keyCode != kKeyBack || !takeWayOut()) return;
    Audio::get().stopAllEffects();
    // Drops callbacks still waiting, such as a delayed more-apps request or TouchOn, so that they
    // do not fire while the scene is being replaced.
    unscheduleAllCallbacks();
    Director::get().replaceScene(&MainScreen::createScene, kFadeTime);
}

}  // namespace lumora
