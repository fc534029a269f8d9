// The spelling board: keyboard, drops, the word check, hints and the video reward.
#include "Level6.h"

#include <cmath>
#include <string>

namespace lumora {

using namespace spelling;
using lum::Audio;
using lum::Vec2;

LUMORA_SCREEN_FACTORY(Level6)

// The board: word list, background, keyboard, cells with a random starting
// letter each, hint button and counter, the closed more-hints popup.
bool Level6::init()
{
    if (!ScreenFrame::begin(*this, kSpellingFrame))  // panel without more-apps, back key, banner
        return false;
    game().whichLevel = kSpellingLevel;
    Audio::get().playBackgroundMusic(kMusic, false);
    Audio::get().setEffectsVolume(kQuietEffects);
    addWordList();
    addBackground();
    addKeyboard();
    spellPosition();
    addBoard();
    showStartingLetters();
    addHintButton();
    addMoreHintsPopup();
    schedule([this](float) { wordCheck(); }, kCheckEvery, kFirstCheck, "wordCheck");
    ScreenFrame::end(*this, kSpellingFrame);  // touches, input on; no update yet
    return true;
}

int Level6::wordLength(int w) const { return static_cast<int>(kWords[w - 1].word.size()); }

// --- building the board ---

void Level6::addWordList()
{
    for (int i = 1; i <= kListSlots; ++i) {
        const ListSlot& slot = kWordList[i - 1];
        std::string text = i <= kWordCount ? std::string(kWords[i - 1].word) : std::string();
        auto* label = lum::Label::create(text, kBoardFont, kListFontSize);
        label->setColor(kLetterColour);
        label->setPosition(slot.x * POSX, slot.yPoints + slot.yDesign * POSY);
        addChild(label, kLetterZ);
        wordList_[i] = label;
    }
}

void Level6::addBackground()
{
    auto* bg = addSprite(kBackgroundImage, design(kBackgroundPos), 0);
    bg->setScale(POSX, POSY);
}

void Level6::addKeyboard()
{
    auto addArea = [this](Vec2 at) {
        auto* area = addSprite(kKeyAreaImage, at, kKeyAreaZ);
        area->setScale(kKeyAreaScale);
        area->setOpacity(kHidden);
        area->setVisible(false);
        return area;
    };
    auto addLetter = [this](const std::string& letter, Vec2 at) {
        auto* label = lum::Label::create(letter, kKeyFont, kKeyFontSize);
        label->setColor(lum::colors::kWhite);
        label->setPosition(at);
        addChild(label, kLetterZ);
        return label;
    };
    for (int i = 1; i <= kKeyCount; ++i) {
        Vec2 at = design(spelling::kKeyPos[i - 1]);
        std::string letter(1, static_cast<char>(64 + i));
        keyArea_[i] = addArea(at);
        keyShadow_[i] = addArea(at);
        keyLetter_[i] = addLetter(letter, at);
        keyHeld_[i] = addLetter(letter, at);
    }
}

void Level6::spellPosition()
{
    for (int w = 1; w <= kWordCount; ++w)
        for (int k = 1; k <= wordLength(w); ++k) Pos_Spells[w][k] = design(kWords[w - 1].cells[k - 1]);
}

void Level6::addBoard()
{
    for (int w = 1; w <= kWordCount; ++w) {
        for (int k = 1; k <= wordLength(w); ++k) {
            auto* cell = lum::Label::create(std::string(1, kWords[w - 1].word[k - 1]), kBoardFont, kBoardFontSize);
            cell->setColor(kLetterColour);
            cell->setOpacity(kHidden);
            cell->setPosition(Pos_Spells[w][k]);
            addChild(cell, kLetterZ);
            cells_[w][k] = cell;
        }
        cells_[w][lum::Random::get().intIn(1, wordLength(w))]->setOpacity(kShown);
    }
}

// A starting letter on a shared cell shows for both words; only one of the two
// labels is drawn, the one visited last.
void Level6::showStartingLetters()
{
    forEachCell([this](int, int, lum::Label* shown) {
        if (shown->opacity() != kShown) return;
        forEachCell([&](int, int, lum::Label* other) {
            if (other == shown || !isSamePlace(other, shown)) return;
            other->setOpacity(kShown);
            other->setVisible(false);
        });
        shown->setVisible(true);
    });
}

void Level6::addHintButton()
{
    hintButton_ = addSprite(kHintButtonImage, design(kHintButtonPos), 0);
    hintCounter_ = lum::Label::create(lum::formatString("%d", game().totalHint), kCounterFont, kCounterFontSize);
    hintCounter_->setColor(lum::colors::kBlack);
    hintCounter_->setPosition(design(kCounterPos));
    addChild(hintCounter_, 0);
}

void Level6::addMoreHintsPopup()
{
    popup_.build(*this, kMoreHintsLook, [this] {
        game().totalHint += kRewardHints;
        showHintCount();
    });
}

// --- cells ---

bool Level6::isSamePlace(const lum::Node* a, const lum::Node* b) const
{
    Vec2 d = a->position() - b->position();
    return std::fabs(d.x) <= kSamePlace && std::fabs(d.y) <= kSamePlace;
}

bool Level6::isAnyLetterHidden() const
{
    for (int w = 1; w <= kWordCount; ++w)
        for (int k = 1; k <= wordLength(w); ++k)
            if (cells_[w][k]->opacity() == kHidden) return true;
    return false;
}

// --- touches ---

void Level6::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (popup_.isOpen()) {
        popup_.answerTouch(p);
        return;
    }
    if (hit(hintButton_, p)) {
        pressHintButton();
        return;
    }
    for (int i = 1; i <= kKeyCount; ++i) {
        if (hit(keyArea_[i], p)) {
            pickKey(i);
            return;
        }
    }
}

void Level6::onTouchesMoved(const lum::Touches& touches)
{
    if (game().isExitShow || !dragging_) return;
    Vec2 p = firstTouchPoint(touches) + Vec2{0, kLiftAboveFinger};
    keyHeld_[heldKey_]->setLocalZOrder(kHeldLetterZ);
    keyShadow_[heldKey_]->setLocalZOrder(kHeldShadowZ);
    keyHeld_[heldKey_]->setPosition(p);
    keyShadow_[heldKey_]->setPosition(p);
}

void Level6::onTouchesEnded(const lum::Touches& touches)
{
    layoutLog(kLayoutLog, firstTouchPoint(touches));
    if (game().isExitShow || !dragging_) return;
    dropHeldLetter();
    if (dragging_) {  // let go where no hidden cell is: back to the key, silently
        sendHeldLetterHome();
        dragging_ = false;
    }
}

void Level6::onKeyReleased(int keyCode)
{
    // A letter held when the exit popup opens would hang over the board for good.
    if (keyCode == lum::kKeyBack) releaseHeldLetter();
    // The exit popup waits while the more-hints popup is open (or still closing).
    ScreenFrame::activityBackKey(*this, keyCode, popup_.isShut());
}

void Level6::pickKey(int key)
{
    releaseHeldLetter();
    Audio::get().setEffectsVolume(kLoudEffects);
    Audio::get().playEffect(kPickSound);
    dragging_ = true;
    heldKey_ = key;
    heldHome_ = keyLetter_[key]->position();  // the fixed letter never leaves its key
}

// --- dropping a letter ---

// Each word takes the drop on its first hidden letter under the held one, so a
// letter let go across two words is tried on both.
void Level6::dropHeldLetter()
{
    lum::Label* held = keyHeld_[heldKey_];
    const lum::Rect where = held->boundingBox();
    const char letter = held->string().empty() ? '\0' : held->string()[0];
    for (int w = 1; w <= kWordCount; ++w) {
        for (int k = 1; k <= wordLength(w); ++k) {
            lum::Label* cell = cells_[w][k];
            if (cell->opacity() != kHidden || !cell->boundingBox().intersectsRect(where)) continue;
            Audio::get().playEffect(kPutSound);
            dragging_ = false;
            if (cell->string()[0] == letter) acceptDrop(cell);
            else sendHeldLetterHome();
            break;
        }
    }
}

void Level6::acceptDrop(lum::Label* target)
{
    auto fadeHome = [this](lum::Node* n, int z) {
        n->setLocalZOrder(z);
        n->runAction(lum::Sequence::create(
            {lum::FadeOut::create(kDropFade), lum::Place::create(heldHome_), lum::FadeIn::create(0)}));
    };
    fadeHome(keyHeld_[heldKey_], kLetterZ);
    fadeHome(keyShadow_[heldKey_], 0);
    // A shared cell shows through the word it was filled in; the other word's
    // label counts as shown but is not drawn.
    for (int w = 1; w <= kWordCount; ++w) {
        for (int k = 1; k <= wordLength(w); ++k) {
            lum::Label* cell = cells_[w][k];
            if (!isSamePlace(cell, target)) continue;
            // The fade starts from the dropped look, so the letter never reads as hidden.
            cell->setOpacity(kDropped);
            cell->runAction(lum::FadeIn::create(kDropFade));
            cell->setVisible(cell == target);
            break;
        }
    }
    refreshHintButton();
}

void Level6::sendHeldLetterHome()
{
    lum::Label* held = keyHeld_[heldKey_];
    lum::Sprite* shadow = keyShadow_[heldKey_];
    held->stopAllActions();
    shadow->stopAllActions();
    held->setOpacity(kShown);  // a fade cut short must not leave the key pale
    held->setPosition(heldHome_);
    shadow->setPosition(heldHome_);
    held->setLocalZOrder(kLetterZ);
    shadow->setLocalZOrder(0);
}

void Level6::releaseHeldLetter()
{
    if (!dragging_) return;
    sendHeldLetterHome();
    dragging_ = false;
}

// --- word check ---

void Level6::wordCheck()
{
    for (int w = 1; w <= kWordCount; ++w) {
        bool complete = true;
        for (int k = 1; k <= wordLength(w); ++k) complete = complete && cells_[w][k]->opacity() == kShown;
        if (complete) markWordComplete(w);
    }
}

void Level6::markWordComplete(int w)
{
    for (int k = 1; k <= wordLength(w); ++k) {
        lum::Label* own = cells_[w][k];
        forEachCell([&](int, int, lum::Label* cell) {
            if (!isSamePlace(cell, own) || cell->color() != kLetterColour) return;
            cell->setLocalZOrder(0);
            cell->setColor(kDoneColour);
        });
        own->setLocalZOrder(kDoneLetterZ);
        own->setColor(kDoneColour);  // hint letters too
    }
    lum::Label* listed = wordList_[w];
    if (listed->isStrikethrough()) return;  // already struck through at an earlier check
    listed->setFont(kDoneListFont, kDoneListFontSize);
    listed->setStrikethrough(true);
}

// --- hints ---

void Level6::pressHintButton()
{
    releaseHeldLetter();
    Audio::get().playEffect(kHintSound);
    if (!isAnyLetterHidden()) return;  // the board is full: nothing to reveal or to buy
    if (game().totalHint <= 0) {
        openMoreHintsPopup();
        return;
    }
    Audio::get().playEffect(kPopSound);
    giveHint();
}

void Level6::openMoreHintsPopup()
{
    Audio::get().setEffectsVolume(kLoudEffects);
    Audio::get().playEffect(kHintSound);
    popup_.open();
}

// Reveals a random hidden letter in white. Only called while one is hidden, so
// the draw ends.
void Level6::giveHint()
{
    lum::Label* cell = nullptr;
    auto& random = lum::Random::get();
    do {
        int w = random.intIn(1, kWordCount);
        cell = cells_[w][random.intIn(1, wordLength(w))];
    } while (cell->opacity() != kHidden);
    cell->setOpacity(kShown);
    cell->setColor(kHintColour);
    Audio::get().setEffectsVolume(kLoudEffects);
    Audio::get().playEffect(kRevealSound);
    --game().totalHint;
    showHintCount();
    // The other word's label of a shared cell shows too; visibility stays as it is.
    forEachCell([&](int, int, lum::Label* other) {
        if (!isSamePlace(other, cell)) return;
        other->setOpacity(kShown);
        other->setColor(kHintColour);
    });
    refreshHintButton();
}

void Level6::showHintCount() { hintCounter_->setString(lum::formatString("%d", game().totalHint)); }

void Level6::refreshHintButton() { hintButton_->setOpacity(isAnyLetterHidden() ? kShown : kHintSpent); }

}  // namespace lumora
