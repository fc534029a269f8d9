// Level1: the story reader. The pages turn at once (no animation); what moves is
// the button pulse. One voice at a time: entering a story stops the narration
// still speaking (that one only, the page-turn sound plays on) before its own starts.
// Read along: the narration's timing file says when each word is said, and the
// screen's clock (its update, which stops with the frame loop in the background,
// as the sound does) follows it.
#include "Level1.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "Level1Content.h"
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

// The words of a page as the timing files count them: runs between spaces that
// hold a letter or a digit, as byte ranges of the text.
std::vector<std::pair<size_t, size_t>> wordsOf(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
        size_t start = i;
        bool letters = false;
        for (; i < text.size() && text[i] != ' ' && text[i] != '\n'; ++i)
            letters = letters || std::isalnum(static_cast<unsigned char>(text[i]));
        if (letters) out.emplace_back(start, i);
    }
    return out;
}

// "word PART INDEX START END" lines, parts and words in order; other lines are
// the file's comments, its duration and its Arabic.
bool readTiming(const std::string& file, std::vector<std::vector<std::pair<float, float>>>& parts)
{
    lum::Director& d = lum::Director::get();
    std::string path = d.assetPath(file), bytes;
    if (path.empty() || d.files().read(path, bytes, size_t(1) << 20) != lum::ReadResult::Ok) {
        lum::logOnce("asset", "missing", file);
        return false;
    }
    std::istringstream in(bytes);
    std::string line, kind;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        size_t part = 0, index = 0;
        float start = 0, end = 0;
        if (!(row >> kind) || kind != "word") continue;
        if (!(row >> part >> index >> start >> end) || part == 0 || part > 64) continue;
        if (parts.size() < part) parts.resize(part);
        if (index == parts[part - 1].size()) parts[part - 1].emplace_back(start, end);
    }
    return true;
}

}  // namespace

bool Level1::init()
{
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    for (int p = 1; p <= kPages; ++p) pages_[p] = kStoryPages[p - 1];
    for (int s = 1; s <= kStoryCount; ++s) titles_[s] = kStoryTitles[s - 1];
    page_ = 1;
    pageWords_ = wordsOf(pages_[1]);
    addBackground();
    addLabels();
    addButtons();
    startFirstNarration();
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

void Level1::addBackground()
{
    background_ = addSprite(kBackgroundImage, design(kCentrePos), kPageZ);
    background_->setScale(POSX, POSY);

    frame_ = addSprite(kFrameImage, design(kCentrePos), kFrontZ);
    frame_->setScale(POSX, POSY);
}

void Level1::addLabels()
{
    mark_ = addSprite(kMarkImage, design(kStoryPos), kPageZ);  // under the text, over the page
    if (mark_) mark_->setVisible(false);

    lblStory_ = lum::Label::create(pages_[1], kFont, kStorySize);
    lblStory_->setPosition(design(kStoryPos));
    lblStory_->setColor(kStoryColour);
    lblStory_->setLineHeight(kLineHeight);
    lblStory_->setAlignment(lum::TextAlign::Center);
    addChild(lblStory_, kPageZ);

    lblTitle_ = lum::Label::create(titles_[1], kFont, kTitleSize);
    lblTitle_->setPosition(design(kTitlePos));
    lblTitle_->setLineHeight(kLineHeight);
    lblTitle_->setAlignment(lum::TextAlign::Center);
    addChild(lblTitle_, kFrontZ);
}

void Level1::addButtons()
{
    glow_ = addSprite(kGlowImage, design(kNextPos), kFrontZ);  // behind the next button
    if (glow_) glow_->setVisible(false);

    next_ = addSprite(kNextImage, design(kNextPos), kFrontZ);
    next_->setScale(kButtonScale);
    next_->setOpacity(kActive);

    prev_ = addSprite(kPrevImage, design(kPrevPos), kFrontZ);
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
            if (!game().isExitShow) startNarration(1);
        },
        kFirstNarrationDelay, "firstNarration");
}

void Level1::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    lum::Vec2 p = firstTouchPoint(touches);
    if (hit(next_, p) && isActive(next_)) turnForward();
    else if (hit(prev_, p) && isActive(prev_)) turnBack();
}

void Level1::onTouchesEnded(const lum::Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

// The back key stops every sound and the screen's update with it: the read-along ends here.
void Level1::onKeyReleased(int keyCode)
{
    if (keyCode == lum::kKeyBack) endReadAlong();
    ScreenFrame::activityBackKey(*this, keyCode);
}

void Level1::update(float dt)
{
    if (reading_ == 0) return;
    readAt_ += dt;
    followNarration();
}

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
        startNarration(storyNumber(s));
        lblTitle_->setString(titles_[storyNumber(s)]);
    }
    lblStory_->setString(pages_[page_]);
    pageWords_ = wordsOf(pages_[page_]);
    marked_ = -2;  // the page changed: place the mark again
    followNarration();
}

void Level1::startNarration(int story)
{
    narration_ = lum::Audio::get().playEffect(kStories[story - 1].narration);
    reading_ = story;
    readAt_ = 0;
    if (timings_[story].empty()) {
        std::vector<std::vector<std::pair<float, float>>> parts;
        readTiming(kStories[story - 1].timing, parts);
        for (const auto& words : parts) {
            timings_[story].emplace_back();
            for (auto [a, b] : words) timings_[story].back().push_back({a, b});
        }
    }
}

// The voice reads the page on screen: its word is marked from the moment it is
// said until the next one is. Past the page's last word, the glow asks for the
// next page; before its first, or while a page of another story shows, nothing.
void Level1::followNarration()
{
    const Story& s = storyOf(page_);
    const Timing* t = reading_ ? &timings_[reading_] : nullptr;
    const int page = page_ - s.firstPage + kTitleParts;  // the story's part on this page
    const size_t part = static_cast<size_t>(page);
    if (game().isExitShow || !t || storyNumber(s) != reading_ || part >= t->size() || (*t)[part].empty()) {
        markWord(-1);
        showGlow(false);
        return;
    }
    const auto& words = (*t)[part];
    auto said = std::upper_bound(words.begin(), words.end(), readAt_,
                                 [](double at, const WordTime& w) { return at < w.start; });
    bool past = readAt_ >= words.back().end;
    markWord(said == words.begin() || past ? -1 : static_cast<int>(said - words.begin()) - 1);
    showGlow(past && isActive(next_));
}

void Level1::endReadAlong()
{
    reading_ = 0;
    markWord(-1);
    showGlow(false);
}

// The mark lies under the label (drawn before it), sized to the word's box.
void Level1::markWord(int index)
{
    if (index == marked_ || !mark_) return;
    marked_ = index;
    lum::Rect box = index >= 0 && static_cast<size_t>(index) < pageWords_.size()
                        ? lblStory_->textBox(pageWords_[index].first, pageWords_[index].second)
                        : lum::Rect{};
    lum::Size markSize = mark_->contentSize();
    if (box.size.width <= 0 || markSize.width <= 0 || markSize.height <= 0) {
        mark_->setVisible(false);
        mark_->setTag(-1);
        return;
    }
    lum::Size label = lblStory_->contentSize();
    lum::Vec2 anchor = lblStory_->anchorPoint(), at = lblStory_->position();
    mark_->setPosition(at.x - anchor.x * label.width + box.origin.x + box.size.width / 2,
                       at.y - anchor.y * label.height + box.origin.y + box.size.height / 2);
    mark_->setScale((box.size.width + 2 * kMarkPadding) / markSize.width, box.size.height / markSize.height);
    mark_->setTag(index);  // the dump tells which word is marked
    mark_->setVisible(true);
}

void Level1::showGlow(bool on)
{
    if (glow_ && glow_->isVisible() != on) glow_->setVisible(on);
}

// Press feedback: it settles at full size, not the 0.9 the button starts at.
void Level1::pulse(lum::Node* button)
{
    button->runAction(lum::Sequence::create({
        lum::ScaleTo::create(kPulseDown, kPulseScale),
        lum::EaseBackOut::create(lum::ScaleTo::create(kPulseUp, 1.0f)),
    }));
}

}  // namespace lumora
