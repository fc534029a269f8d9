// Level3: the prayers viewer. Each turn switches input off for a little longer
// than the slide takes, so turns never overlap and the back key waits too.
// Entering plays nothing: prayer 1 is heard only after turning back to it.
#include "Level3.h"

#include <cstdlib>

#include "app/ScreenFrame.h"

namespace lumora {

using namespace level3;

LUMORA_SCREEN_FACTORY(Level3)

namespace {

bool isActive(const lum::Node* button) { return button && button->opacity() == kActive; }

}  // namespace

bool Level3::init()
{
    if (!ScreenFrame::begin(*this, kPrayersFrame)) return false;
    addBackground();
    createPAObjects();
    ScreenFrame::end(*this, kPrayersFrame);
    return true;
}

void Level3::addBackground()
{
    background_ = addSprite(kBackgroundImage, design(kCentrePos), 0);
    background_->setScale(POSX, POSY);
}

void Level3::createPAObjects()
{
    for (const auto& part : kSlotParts) home_[part.part] = {kHomeX * POSX + kHomeXShift, yOnScreen(part.homeY, POSY)};

    addPanels();
    for (int n = 1; n <= kPrayers; ++n) addPrayer(n);
    holdNeighbours();

    overlay_ = addSprite(kOverlayImage, design(kCentrePos), 0);
    overlay_->setScale(POSX, POSY);
    // An illustration is seen only through the overlay's window: those waiting
    // beyond the edge reach into the canvas, but only under the overlay.
    for (int n = 1; n <= kPrayers; ++n) pictures_[Illustration][n]->setSeenThrough(overlay_, kOverlayWindow);

    addArrows();
}

void Level3::addPanels()
{
    for (int i = 1; i <= kPanelCount; ++i) {
        auto* panel = addSprite(lum::formatString(kPanelImage, i), lowered(kPanels[i - 1].pos), kOverOverlayZ);
        panel->setScale(POSX, POSY);
        panels_[i] = panel;
    }
}

// Prayer 1 starts in its slots; the others wait beyond the right edge.
void Level3::addPrayer(int n)
{
    const bool waiting = n > 1;
    for (const auto& def : kSlotParts) {
        // Held only in view: the prayers waiting beyond the edge hold none.
        auto* pic = lum::Sprite::createInView(lum::formatString(def.image, n));
        if (def.textScale) pic->setScale(POSX - kTextShrink, POSY - kTextShrink);
        else pic->setScale(POSX, POSY);
        if (!waiting) {
            pic->setPosition(homeOf(def.part));
        } else if (def.part == Illustration) {
            pic->setPosition(lum::kDesignSize.width * POSX + kIllustrationSideOffset, yOnScreen(def.waitY, POSY));
            pic->setScale(POSX - kAwayShrink, POSY - kAwayShrink);
        } else {
            pic->setPosition(lum::kDesignSize.width * POSX + kSideOffset, yOnScreen(def.waitY, POSY));
        }
        addChild(pic, def.z);
        pictures_[def.part][n] = pic;
    }

    auto* caption = lum::Sprite::create(kCaptionImage);
    caption->setScale(POSX, POSY);
    caption->setPosition(
        waiting ? lum::Vec2{lum::kDesignSize.width * POSX + kSideOffset, yOnScreen(kCaptionHomePos.y, POSY)}
                : homeOf(Caption));
    addChild(caption, kOverOverlayZ);
    pictures_[Caption][n] = caption;
}

// The waiting prayers all lie at one place beyond the edge: the one shown
// (still sliding in) and the two a turn brings in next take their pictures
// ahead, one a frame; the others hold none, so no turn decodes a whole
// prayer in one frame.
void Level3::holdNeighbours()
{
    const int shown = pageIndex_ + 1;
    for (int n = 1; n <= kPrayers; ++n)
        for (const auto& def : kSlotParts) pictures_[def.part][n]->setNear(std::abs(n - shown) <= 1);
}

void Level3::addArrows()
{
    next_ = addSprite(kArrowImage, lowered(kNextPos), 0);
    next_->setScale(POSX - kButtonShrink, POSY - kButtonShrink);
    next_->setRotation(180);  // the picture points left
    next_->setOpacity(kActive);

    prev_ = addSprite(kArrowImage, lowered(kPrevPos), 0);
    prev_->setScale(POSX - kButtonShrink, POSY - kButtonShrink);
    prev_->setOpacity(kInactive);
}

lum::Vec2 Level3::homeOf(Part part) const
{
    if (part == Caption) return lowered(kCaptionHomePos);
    return home_[part];
}

lum::Vec2 Level3::awayPoint(Part part, Side side) const
{
    const float offset = part == Illustration ? kIllustrationSideOffset : kSideOffset;
    const float x = side == Side::Left ? -offset : lum::kDesignSize.width * POSX + offset;
    return {x, homeOf(part).y};
}

void Level3::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    lum::Vec2 p = firstTouchPoint(touches);
    if (hit(next_, p) && isActive(next_)) {
        lum::Audio::get().stopAllEffects();
        lum::Audio::get().playEffect(kClickSound);
        NextImage();
    } else if (hit(prev_, p) && isActive(prev_)) {
        lum::Audio::get().stopAllEffects();
        lum::Audio::get().playEffect(kClickSound);
        PreviousImage();
    }
}

void Level3::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

void Level3::NextImage()
{
    lockInputForTurn();
    const int i = pageIndex_;
    if (i >= kLastPage) return;
    if (i == 0) prev_->setOpacity(kActive);
    slideOut(i + 1, Side::Left);
    slideIn(i + 2);
    ++pageIndex_;
    holdNeighbours();
    playNarration(pageIndex_ + 1);
    if (pageIndex_ == kLastPage) next_->setOpacity(kInactive);
}

void Level3::PreviousImage()
{
    lockInputForTurn();
    // Also silences the click just played: a backward turn is heard as the
    // narration alone.
    lum::Audio::get().stopAllEffects();
    const int i = pageIndex_;
    if (i == 0) return;
    if (i == kLastPage) next_->setOpacity(kActive);
    slideOut(i + 1, Side::Right);
    slideIn(i);
    playNarration(i);
    --pageIndex_;
    holdNeighbours();
    if (pageIndex_ == 0) prev_->setOpacity(kInactive);
}

void Level3::slideOut(int prayer, Side side)
{
    for (int part = Title; part <= Caption; ++part) {
        auto* pic = pictures_[part][prayer];
        pic->runAction(lum::Spawn::create({
            lum::MoveTo::create(kSlideSeconds, awayPoint(Part(part), side)),
            lum::EaseBackOut::create(lum::ScaleTo::create(kSlideSeconds, POSX - kAwayShrink, POSY - kAwayShrink)),
        }));
    }
}

// Every arriving picture ends at the full window scale, the texts included.
void Level3::slideIn(int prayer)
{
    for (int part = Title; part <= Caption; ++part) {
        auto* pic = pictures_[part][prayer];
        pic->runAction(lum::Spawn::create({
            lum::MoveTo::create(kSlideSeconds, homeOf(Part(part))),
            lum::EaseBackOut::create(lum::ScaleTo::create(kArriveScaleSeconds, POSX, POSY)),
        }));
    }
}

void Level3::lockInputForTurn()
{
    TouchOff();
    scheduleOnce([this](float) { TouchOn(); }, kTurnLockSeconds, "turnLock");
}

void Level3::playNarration(int prayer) { lum::Audio::get().playEffect(lum::formatString(kNarrationSound, prayer)); }

}  // namespace lumora
