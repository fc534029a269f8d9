// The more-hints popup and the rewarded-video hand-shake.
#include "MoreHintsPopup.h"

#include "app/GameApp.h"
#include "app/PlatformContract.h"

namespace lumora {

namespace {
constexpr float kSqueeze = 0.8f;
constexpr const char* kButtonImage = "MoreHintBtn_%d.png";  // 1 close, 2 video
}  // namespace

void MoreHintsPopup::build(Screen& screen, const MoreHintsLook& look, std::function<void()> onReward)
{
    screen_ = &screen;
    look_ = &look;
    onReward_ = std::move(onReward);
    layer_ = lum::Layer::create();
    if (look.motion == PopupMotion::Fade) {
        layer_->setPosition(0, 0);
        layer_->setScale(0);
        layer_->setOpacity(0);
    } else {
        layer_->setAnchorPoint({0.5f, 0.5f});  // grows and shrinks about the centre
        layer_->setScale(0);
    }
    screen.addChild(layer_, look.z);
    for (const char* file : look.backdrops) {
        if (!file) continue;
        auto* s = lum::Sprite::create(file);
        s->setPosition(look.backdropAt);
        layer_->addChild(s);
    }
    auto addButton = [&](int n, DesignPos at) {
        auto* b = lum::Sprite::create(lum::formatString(kButtonImage, n));
        b->setPosition(screen.design(at));
        layer_->addChild(b);
        return b;
    };
    close_ = addButton(1, look.closeAt);
    video_ = addButton(2, look.videoAt);
}

// One opening or closing at a time: a close still running would otherwise
// shrink a popup opened again at once to nothing, leaving it open but unseen
// and the hint button dead for the rest of the visit.
void MoreHintsPopup::open()
{
    open_ = true;
    layer_->stopAllActions();
    if (look_->motion == PopupMotion::Fade)
        layer_->runAction(
            lum::Sequence::create({lum::ScaleTo::create(0, 1.0f), lum::FadeIn::create(look_->openSeconds)}));
    else layer_->runAction(lum::ScaleTo::create(look_->openSeconds, 1));
}

void MoreHintsPopup::hide(float seconds)
{
    open_ = false;
    layer_->stopAllActions();
    if (look_->motion == PopupMotion::Fade)
        layer_->runAction(lum::Sequence::create({lum::FadeOut::create(seconds), lum::ScaleTo::create(0, 0.0f)}));
    else layer_->runAction(lum::ScaleTo::create(seconds, 0));
}

void MoreHintsPopup::answerTouch(lum::Vec2 p)
{
    if (!open_) return;
    lum::Sprite* button = hit(close_, p) ? close_ : hit(video_, p) ? video_ : nullptr;
    if (!button) return;
    auto& audio = lum::Audio::get();
    if (look_->buttonVolume) audio.setEffectsVolume(*look_->buttonVolume);
    audio.playEffect(look_->buttonSound);
    press(button);
    if (button == close_) close();
    else showVideo();  // the popup stays open while the video runs
}

void MoreHintsPopup::press(lum::Node* button)
{
    lum::IntervalAction* squeeze = lum::ScaleTo::create(look_->squeezeSeconds, kSqueeze);
    if (look_->bounce) squeeze = lum::EaseBackOut::create(squeeze);
    button->runAction(lum::Sequence::create({squeeze, lum::ScaleTo::create(look_->releaseSeconds, 1.0f)}));
}

void MoreHintsPopup::showVideo()
{
    screen_->TouchOn();
    GameApp::ShowRewardVideo();
    screen_->scheduleUpdate();
}

void MoreHintsPopup::pollReward()
{
    auto& store = lum::Settings::get();
    if (!store.getBool(platform::kRewardKey)) return;
    onReward_();
    hide(look_->rewardCloseSeconds);
    store.setBool(platform::kRewardKey, false);
    store.flush();
    screen_->unscheduleUpdate();
}

}  // namespace lumora
