// The settings panel: back button -> exit popup, more-apps button -> the
// platform's more-apps page half a second after the press.
#include "setting_penal.h"

#include "ExitPopoupView.h"
#include "app/GameApp.h"
#include "app/ScreenFrame.h"
#include "setting_penalContent.h"

namespace lumora {

using namespace settingpanel;
using namespace lum;

// Puts two corner buttons over an activity and turns touches on them into the exit popup or the
// more-apps page. The shared flag game().isExitShow links panel and popup: opening the popup sets
// it, and while it is set the panel ignores touches.
LUMORA_SCREEN_FACTORY(setting_penal)

bool setting_penal::init()
{
    // The panel is a layer inside an activity, so it reads the window size and registers for
    // touches itself instead of going through ScreenFrame::begin.
    if (!Layer::init()) return false;
    readWindowSize();
    ScreenFrame::writeRectAds(false);
    addButtons();
    listenForTouches();
    return true;
}

void setting_penal::addButtons()
{
    backButton_ = Sprite::create(kBackImage);
    backButton_->setPosition(kBackPosPoints);
    addChild(backButton_, kButtonZ);

    moreAppsButton_ = Sprite::create(kMoreAppsImage);
    moreAppsButton_->setPosition(kMoreAppsPosPoints);
    addChild(moreAppsButton_, kButtonZ);
    moreAppsButton_->runAction(RepeatForever::create(Sequence::create({
        RotateTo::create(kWiggleOut, kWiggleAngle),
        RotateTo::create(kWiggleBack, 0),
        DelayTime::create(kWigglePause),
    })));
}

void setting_penal::hideMoreApps() { moreAppsButton_->setTexture(std::string()); }

// Changes only the scale, so it can run alongside the more-apps button's wiggle, which changes the
// rotation.
void setting_penal::pulse(Node* button)
{
    button->runAction(Sequence::create({
        EaseBackOut::create(ScaleTo::create(kPulseDown, kPulseScale)),
        ScaleTo::create(kPulseUp, 1.0f),
    }));
}

void setting_penal::openExitPopup()
{
    if (game().isExitShow) return;
    game().isExitShow = true;
    // As a child at z 100 the popup is drawn above both buttons, which are at 10.
    if (auto* popup = ExitPopoupView::create()) addChild(popup, kPopupZ);
}

void setting_penal::onTouchesBegan(const Touches& touches)
{
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (hit(backButton_, p)) {
        pulse(backButton_);
        openExitPopup();
    } else if (hit(moreAppsButton_, p)) {
        pulse(moreAppsButton_);
        scheduleOnceUnlessPending([] { GameApp::ShowMore(); }, kMoreAppsDelay, "moreApps");
    }
}

}  // namespace lumora
