// Level5: the pillars. The drag follows the finger one event delta at a time,
// but only while a test value stays in range: the finger's height less its
// offset from the column at the start of the drag. Since the column has already
// followed the finger, that value runs ahead at about twice the finger's travel,
// so one drag carries the column about halfway to either bound and repeated
// drags approach them.
#include "Level5.h"

#include "Level5Content.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace level5;

LUMORA_SCREEN_FACTORY(Level5)

bool Level5::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    game().whichLevel = kPillarsLevel;  // tells the exit popup to silence this screen before leaving
    addBackground();
    addColumn();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void Level5::addBackground()
{
    background_ = addSprite(kBackgroundImage, design(kCentrePos), 0);
    background_->setScale(POSX, POSY);

    frame_ = addSprite(kFrameImage, design(kCentrePos), kFrameZ);
    frame_->setScale(POSX);

    title_ = addSprite(kTitleImage, design(kTitlePos), kTitleZ);
    title_->setScale(POSX);

    quotes_ = addSprite(kQuotesImage, design(kQuotesPos), kTitleZ);
    quotes_->setScale(POSX);
}

void Level5::addColumn()
{
    column_ = lum::Layer::create();
    column_->setPosition(0, 0);
    addChild(column_, 0);
    for (int n = 1; n <= kPillars; ++n) {
        auto* pillar = lum::Sprite::create(lum::formatString(kPillarImage, n));
        pillar->setPosition(design(kPillarPos[n - 1]));
        pillar->setScale(POSX);
        column_->addChild(pillar, 0);
        pillars_[n] = pillar;
    }
}

void Level5::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    touchStart_ = firstTouchPoint(touches);
}

void Level5::onTouchesMoved(const lum::Touches& touches)
{
    if (game().isExitShow || touches.empty()) return;
    const lum::Vec2 t = firstTouchPoint(touches);
    const lum::Vec2 c = column_->position();
    game().LyrX = t.y - (touchStart_.y - c.y);
    if (t.y <= kDragTopLimit && game().LyrX >= 0 && game().LyrX <= kDragRange * POSX) {
        const lum::Vec2 delta = t - convertToNodeSpace(touches.front().previous);
        column_->setPosition(c + delta);
        column_->setPositionX(0);  // the column only ever moves up and down
    }
    layoutLog(kLayoutLog, column_->position());
}

void Level5::onTouchesEnded(const lum::Touches& touches)
{
    if (game().isExitShow || touches.empty()) return;
    game().LyrX = column_->position().y;
    // A drag that ends over a pillar plays it too.
    const lum::Vec2 p = column_->convertToNodeSpace(touches.front().location);
    for (int n = 1; n <= kPillars; ++n) {
        if (hit(pillars_[n], p)) {
            playPillar(n);
            return;
        }
    }
}

// While the exit popup shows, the back key does nothing here at all, not even
// stopping a pillar's explanation.
void Level5::onKeyReleased(int keyCode)
{
    if (game().isExitShow) return;
    ScreenFrame::activityBackKey(*this, keyCode);
}

void Level5::StopSound() { lum::Audio::get().stopAllEffects(); }

void Level5::playPillar(int n)
{
    pillars_[n]->runAction(lum::Sequence::create({
        lum::ScaleTo::create(kPulseDown, kPulseScale),
        lum::EaseBackOut::create(lum::ScaleTo::create(kPulseUp, 1.0f)),
    }));
    StopSound();
    lum::Audio::get().playEffect(lum::formatString(kPillarSound, n));
}

}  // namespace lumora
