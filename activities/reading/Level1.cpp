// Level1: the story reader. The pages turn at once (no animation); what moves is
// the button pulse. One voice at a time: entering a story stops the narration
// still speaking (that one only, the page-turn sound plays on) before its own starts.
#include "Level1.h"

#include "Level1Content.h"
#include "app/GameState.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace level1;

LUMORA_SCREEN_FACTORY(Level1)

namespace {

const Story& storyOf(int page)
{
    for (const auto& s : kStories)
        if (page >= s.firstPage && page <= s.lastPage) return s;
    return kStories.front();
}

int storyNumber(const Story& s) { return static_cast<int>(&s - kStories.data()) + 1; }

bool isActive(const lum::Node* button) { return button && button->opacity() == kActive; }

}  // namespace

bool Level1::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    for (int p = 1; p <= kPages; ++p) pages_[p] = kStoryPages[p - 1];
    for (int s = 1; s <= 4; ++s) titles_[s] = kStoryTitles[s - 1];
    page_ = 1;
    addBackground();
    addLabels();
    addButtons();
    startFirstNarration();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void Level1::addBackground()
{
    background_ = addSprite(kBackground, design(kCentre), 0);
    background_->setScale(POSX, POSY);

    frame_ = addSprite(kFrame, design(kCentre), 10);
    frame_->setScale(POSX, POSY);
}

void Level1::addLabels()
{
    lblStory_ = lum::Label::create(pages_[1], kFont, kStorySize);
    lblStory_->setPosition(design(kStoryPos));
    lblStory_->setColor(kStoryColour);
    lblStory_->setLineHeight(kLineHeight);
    lblStory_->setAlignment(lum::TextAlign::Center);
    addChild(lblStory_, 0);

    lblTitle_ = lum::Label::create(titles_[1], kFont, kTitleSize);
    lblTitle_->setPosition(design(kTitlePos));
    lblTitle_->setLineHeight(kLineHeight);
    lblTitle_->setAlignment(lum::TextAlign::Center);
    addChild(lblTitle_, 10);
}

void Level1::addButtons()
{
    next_ = addSprite(kNextImage, design(kNextPos), 10);
    next_->setScale(kButtonScale);
    next_->setOpacity(kActive);

    prev_ = addSprite(kPrevImage, design(kPrevPos), 10);
    prev_->setScale(kButtonScale);
    prev_->setOpacity(kDimmedAtStart);
}

// Once the fade has settled. A timer, so the back key, which stops the screen's
// timers as it opens the exit popup, cancels it; nor does it start under the
// popup opened from the panel.
void Level1::startFirstNarration()
{
    scheduleOnce(
        [this](float) {
            if (!isExitShow) narration_ = lum::Audio::get().playEffect(kStories.front().narration);
        },
        kFirstNarrationDelay, "firstNarration");
}

void Level1::onTouchesBegan(const lum::Touches& touches)
{
    if (isExitShow) return;
    lum::Vec2 p = firstTouchPoint(touches);
    if (lum::hit(next_, p) && isActive(next_)) turnForward();
    else if (lum::hit(prev_, p) && isActive(prev_)) turnBack();
}

void Level1::onTouchesEnded(const lum::Touches& touches) { layoutLog(kLogFormat, firstTouchPoint(touches)); }

void Level1::onKeyReleased(int keyCode) { ScreenFrame::activityBackKey(*this, keyCode); }

void Level1::turnForward()
{
    lum::Audio::get().playEffect(kTapSound);
    pulse(next_);
    if (page_ < kPages) {
        prev_->setOpacity(kActive);
        ++page_;
        showPage(storyOf(page_).firstPage == page_);
    }
    if (page_ == kPages) next_->setOpacity(kDimmed);
}

void Level1::turnBack()
{
    lum::Audio::get().playEffect(kTapSound);
    pulse(prev_);
    if (page_ > 1) {
        next_->setOpacity(kActive);
        --page_;
        // Going back into a story lands on its last page; it is told from the start.
        showPage(storyOf(page_).lastPage == page_);
    }
    if (page_ == 1) prev_->setOpacity(kDimmed);
}

void Level1::showPage(bool enteringStory)
{
    if (enteringStory) {
        const Story& s = storyOf(page_);
        lum::Audio::get().stopEffect(narration_);
        narration_ = lum::Audio::get().playEffect(s.narration);
        lblTitle_->setString(titles_[storyNumber(s)]);
    }
    lblStory_->setString(pages_[page_]);
}

// Press feedback: it settles at full size, not the 0.9 the button starts at.
void Level1::pulse(lum::Node* button)
{
    button->runAction(lum::Sequence::create({
        lum::ScaleTo::create(0.2f, 0.8f),
        lum::EaseBackOut::create(lum::ScaleTo::create(0.3f, 1.0f)),
    }));
}

}  // namespace lumora
