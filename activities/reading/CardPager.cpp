// CardPager: page turns are not locked. A tap during a running slide starts, for
// every card, a second slide computed from where the card stands at that moment;
// the two run together, so two quick taps advance two pages.
#include "CardPager.h"

#include "app/ScreenFrame.h"

namespace lumora {

using namespace pager;

namespace {

bool isActive(const lum::Node* button) { return button && button->opacity() == kActive; }

}  // namespace

bool CardPager::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    addBackground();
    addButtons();
    addCards();
    onCardsAdded();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void CardPager::addBackground()
{
    background_ = addSprite(def_.background, design(kBackgroundPos), 0);
    background_->setScale(POSX, POSY);

    if (def_.title) {
        title_ = addSprite(def_.title, design(def_.titlePos), 0);
        title_->setScale(POSX);
    }
}

void CardPager::addButtons()
{
    next_ = addSprite(kNextImage, {kNextX * POSX, def_.buttonY}, kButtonZ);
    next_->setScale(POSX);
    next_->setOpacity(kActive);

    prev_ = addSprite(kPrevImage, {kPrevX * POSX, def_.buttonY}, kButtonZ);
    prev_->setScale(POSX);
    prev_->setOpacity(kInactive);
}

// Page 0 is on screen; the others wait to the right, a screen width apart.
void CardPager::addCards()
{
    slots_.assign(1, {});
    for (DesignPos s : def_.slots) slots_.push_back(design(s));
    const int perPage = static_cast<int>(def_.slots.size());

    cards_.assign(1, nullptr);
    for (int c = 1; c <= def_.cards; ++c) {
        const int page = (c - 1) / perPage;
        const lum::Vec2 slot = slots_[(c - 1) % perPage + 1];
        // Only the cards in view and a page beside it hold their pictures: a
        // strip of 26 would be 18 MB.
        auto* card = lum::Sprite::createInView(lum::formatString(def_.cardImage, c), kPageWidth);
        card->setPosition({slot.x + kPageWidth * page, slot.y});
        card->setScale(POSX);
        addChild(card, 0);
        cards_.push_back(card);
    }
}

void CardPager::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    lum::Vec2 p = firstTouchPoint(touches);
    if (hit(next_, p) && isActive(next_)) {
        turnPage(+1);
        return;
    }
    if (hit(prev_, p) && isActive(prev_)) {
        turnPage(-1);
        return;
    }
    // Cards of other pages lie off screen, so testing the whole strip is safe.
    for (int c = 1; c <= def_.cards; ++c) {
        if (hit(cards_[c], p)) {
            tapCard(c);
            return;
        }
    }
}

void CardPager::onTouchesEnded(const lum::Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

void CardPager::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

// step +1: next page, -1: previous page.
void CardPager::turnPage(int step)
{
    lum::Sprite* pressed = step > 0 ? next_ : prev_;
    lum::Sprite* other = step > 0 ? prev_ : next_;
    const int endPage = step > 0 ? pageCount() - 1 : 0;

    pulseButton(pressed);
    lum::Audio::get().playEffect(kButtonSound);
    if (pageIndex_ != endPage) {
        pageIndex_ += step;
        other->setOpacity(kActive);
        for (int c = 1; c <= def_.cards; ++c) {
            auto* card = cards_[c];
            const lum::Vec2 at = card->position();
            card->runAction(lum::MoveTo::create(kPageMoveSeconds, {at.x - step * kPageWidth, at.y}));
        }
    }
    if (pageIndex_ == endPage) pressed->setOpacity(kInactive);
}

// Only the words are cut short: a second tap's click may still ring over the first.
void CardPager::tapCard(int c)
{
    if (def_.cardWords) {
        unschedule(kWordsTimer);
        lum::Audio::get().stopEffect(words_);
        words_ = -1;
        scheduleOnce([this, c](float) { sayWords(c); }, kWordsAfterSound, kWordsTimer);
    }
    lum::Audio::get().playEffect(lum::formatString(def_.cardSound, c));
    cards_[c]->runAction(lum::Sequence::create({
        lum::ScaleTo::create(kCardPulseTime, kPulseScale),
        lum::EaseBackOut::create(lum::ScaleTo::create(kCardPulseTime, 1.0f)),
    }));
}

void CardPager::sayWords(int c) { words_ = lum::Audio::get().playEffect(lum::formatString(def_.cardWords, c)); }

void CardPager::pulseButton(lum::Node* button)
{
    button->runAction(lum::Sequence::create({
        lum::ScaleTo::create(kButtonPulseTime, kPulseScale),
        lum::ScaleTo::create(kButtonPulseTime, 1.0f),
    }));
}

}  // namespace lumora
