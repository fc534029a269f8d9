// The exit popup. It is a child of the activity (back key) or of the settings
// panel (its back button) and lives until no shrinks it away or yes leaves.
#include "ExitPopoupView.h"

#include "ExitPopoupViewContent.h"
#include "LevelScreen.h"
#include "app/GameApp.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace exitpopup;
using namespace lum;

LUMORA_SCREEN_FACTORY(ExitPopoupView)

bool ExitPopoupView::init()
{
    if (!Layer::init()) return false;
    listenForKeys();
    ScreenFrame::writeRectAds(true);
    game().isExitShow = true;
    readWindowSize();
    listenForTouches();
    addParts();
    scheduleUpdate();
    TouchOn();
    return true;
}

Sprite* ExitPopoupView::addPart(const char* image, Vec2 pos)
{
    auto* part = Sprite::create(image);
    part->setPosition(pos);
    part->setScale(kPartScaleX, kPartScaleY);
    container_->addChild(part, 0);
    return part;
}

void ExitPopoupView::addParts()
{
    container_ = Layer::create();
    addChild(container_, kContainerZ);

    background_ = Sprite::create(kBackgroundImage);
    background_->setPosition(width_ / 2, height_ / 2);
    background_->setScale(POSX, POSY);
    container_->addChild(background_, 0);

    title_ = addPart(kTitleImage, design(kTitlePos));
    noButton_ = addPart(kNoImage, {lum::kDesignSize.width / 2 * POSX + kNoOffsetPoints, kButtonRowY * POSY});
    moreAppsButton_ = addPart(kMoreAppsImage, kMoreAppsPosPoints);
    yesButton_ = addPart(kYesImage, {kYesXPoints, kButtonRowY * POSY});
}

// The pulse returns to the rest scale (not the scale at the tap), so a second
// tap during a pulse does not leave the button smaller.
void ExitPopoupView::pulse(Node* button)
{
    button->runAction(Sequence::create({
        ScaleTo::create(kPulseDown, kPartScaleX - kPulseStep),
        EaseBackOut::create(ScaleTo::create(kPulseUp, kPartScaleX)),
    }));
}

void ExitPopoupView::more_app() { GameApp::ShowMore(); }

void ExitPopoupView::leaveActivity()
{
    if (game().whichLevel == kPillarsLevel) Audio::get().stopAllEffects();
    ScreenFrame::writeRectAds(false);
    // isExitShow stays set: the selection screen clears it when it is made.
    Director::get().replaceScene(&LevelScreen::createScene, kLeaveFade);
}

void ExitPopoupView::close()
{
    pulse(noButton_);
    // A second tap on no while it shrinks must not shrink or remove it again.
    if (!closing_) {
        closing_ = true;
        container_->runAction(Sequence::create({
            ScaleTo::create(kShrinkTime, 0),
            CallFunc::create([this] {
                game().isExitShow = false;
                removeFromParent();
            }),
        }));
    }
    ScreenFrame::writeRectAds(false);
}

void ExitPopoupView::onTouchesBegan(const Touches& touches)
{
    Vec2 p = firstTouchPoint(touches);
    if (hit(moreAppsButton_, p)) {
        pulse(moreAppsButton_);
        scheduleOnceUnlessPending([this] { more_app(); }, kMoreAppsDelay, "moreApps");
    }
    if (hit(yesButton_, p) && game().isExitShow) leaveActivity();
    else if (hit(noButton_, p) && game().isExitShow) close();
}

void ExitPopoupView::onTouchesEnded(const Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

// The popup stays open; the activity's own handler hears the same key and,
// with isExitShow set, opens no second popup.
void ExitPopoupView::onKeyReleased(int keyCode)
{
    if (keyCode != kKeyBack) return;
    Audio::get().stopAllEffects();
    unscheduleAllCallbacks();
}

}  // namespace lumora
