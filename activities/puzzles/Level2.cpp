// The word search: the drag, the check at the end of a touch, the hints and the
// rewarded-video hand-shake.
//
// A drag collects cells in the order the finger reaches them and joins a cell only
// beside one already collected, so a word is found only when dragged from its first
// letter to its last; straightness is not checked, and a cell beside two collected
// ones adds its letter twice.
#include "Level2.h"

#include "app/ScreenFrame.h"

namespace lumora {

using namespace wordsearch;

LUMORA_SCREEN_FACTORY(Level2)

namespace {
lum::Color3 wordColour(int n) { return kWordColours[n - 1]; }
}  // namespace

bool Level2::init()
{
    if (!ScreenFrame::begin(*this, kWordSearchFrame)) return false;  // panel, back key, banner
    puzzle_ = &kPuzzles[game().Level2WhichNo == 2 ? 1 : 0];
    addBackground();
    addGrid();
    addWordList();
    addHints();
    ScreenFrame::end(*this, kWordSearchFrame);  // touches, input on; no update yet
    return true;
}

void Level2::addBackground()
{
    addSprite(kBackgroundImage, design(kBackgroundPos))->setScale(POSX, POSY);
    addSprite(kGridPanelImage, design(kGridPanelPos));
    addSprite(kWordPanelImage, design(kWordPanelPos));
}

void Level2::addGrid()
{
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            DesignPos cell{kColumnX[c - 1], kRowY[r - 1]};
            for (const auto& n : kCellNudges)
                if (n.row == r && n.col == c) cell.y = n.y;
            const lum::Vec2 at = design(cell);

            auto* square = addSprite(kSquareImage, at, kSquareZ);
            square->setScale(kSquareScale);
            square->setColor(wordColour(kDragColour));
            square->setOpacity(kSquareHidden);
            square->setTag(kNoMark);
            squares_[r][c] = square;

            auto* letter = lum::Label::create(std::string(1, letterAt(r, c)), kFont, kLetterSize);
            letter->setColor(kTextColour);
            letter->setPosition(at);
            letter->setTag(kNoMark);
            addChild(letter, kLetterZ);
            letters_[r][c] = letter;

            lum::logPrint(lum::kGameLogTag, " Char %d at %d = %c ", r, c, letterAt(r, c));
        }
    }
    // Each word's first letter carries the hint mark until a hint shows it.
    for (const auto& w : puzzle_->words) {
        squares_[w.row][w.col]->setTag(kHintMark);
        letters_[w.row][w.col]->setTag(kHintMark);
    }
}

void Level2::addWordList()
{
    for (int n = 1; n <= kWords; ++n) {
        auto* label = lum::Label::create(std::string(puzzle_->words[n - 1].word), kFont, kWordSize);
        label->setColor(kTextColour);
        label->setPosition(design(kWordLabelPos[n - 1]));
        addChild(label, kWordZ);
        lblansWords[n] = label;
    }
}

void Level2::addHints()
{
    hintButton_ = addSprite(kHintButtonImage, design(kHintButtonPos), kHintZ);
    // Always the first picture on entry, even with hints used in an earlier visit.
    hintCounter_ = addSprite(lum::formatString(kHintCounterImage, 1), design(kHintCounterPos), kHintZ);
    moreHints_.build(*this, kMoreHintsLook, [this] {
        game().HintCount = kHintCountAfterVideo;
        showHintCounter();
    });
}

// --- the drag ---

void Level2::onTouchesMoved(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    const lum::Vec2 p = firstTouchPoint(touches);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            if (hit(squares_[r][c], p) && letters_[r][c]->opacity() == kLetterFree) reachCell(r, c);
}

void Level2::reachCell(int row, int col)
{
    // The first cell of a drag may be anywhere; it counts twice so that every
    // later one has to join a collected neighbour.
    if (++dragCells_ < 2) {
        ++dragCells_;
        collectCell(row, col);
        return;
    }
    for (const auto& n : kNeighbours) {
        lum::Label* next = letters_[row + n.dr][col + n.dc];
        if (!next || next->opacity() != kLetterCollected) continue;
        squares_[row][col]->setScale(n.joinedScale.x, n.joinedScale.y);
        squares_[row + n.dr][col + n.dc]->setScale(n.joinedScale.x, n.joinedScale.y);
        collectCell(row, col);  // once per collected neighbour: a U-turn doubles a letter
    }
}

void Level2::collectCell(int row, int col)
{
    dragWord_ += letterAt(row, col);
    // A hint still flashing shows the found opacity without being found: end the
    // flash, or the word found through it would lose this square's colour when
    // the flash fades out.
    lum::Sprite* square = squares_[row][col];
    if (square->numberOfRunningActions() > 0) {
        square->stopAllActions();
        square->setOpacity(kSquareHidden);
    }
    if (squares_[row][col]->opacity() != kSquareFound) squares_[row][col]->setOpacity(kSquareCollected);
    letters_[row][col]->setOpacity(kLetterCollected);
}

// --- the check ---

void Level2::onTouchesEnded(const lum::Touches& touches)
{
    layoutLog(kLayoutLog, firstTouchPoint(touches));
    dragCells_ = 0;
    if (game().isExitShow) return;
    lum::logPrint(lum::kGameLogTag, "'%s'", dragWord_.c_str());
    checkDragWord();
    // Asked at every touch end: a solved second puzzle cheers again each time.
    if (foundWords_ == kWords) celebrate();
}

void Level2::checkDragWord()
{
    for (int n = 1; n <= kWords; ++n) {
        if (dragWord_ != puzzle_->words[n - 1].word) continue;
        lum::Audio::get().playEffect(kFoundSound);
        if (lblansWords[n]->opacity() == kWordOpen) {
            markFound(n);
            return;
        }
        break;  // found before: the sound, and nothing else
    }
    releaseDrag();
}

void Level2::markFound(int wordNo)
{
    ++colourNo_;
    dragWord_.clear();
    lum::Label* label = lblansWords[wordNo];
    label->setOpacity(kWordFound);
    ++foundWords_;
    // The struck-through style: the list font and size, strikethrough, nothing else.
    label->setFont(kFont, kWordSize);
    label->setLineHeight(0);
    label->setAlignment(lum::TextAlign::Center);
    label->setStrikethrough(true);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            letters_[r][c]->setOpacity(kLetterFree);
            // A square already coloured keeps the colour of the word found first.
            if (squares_[r][c]->opacity() == kSquareCollected) {
                squares_[r][c]->setOpacity(kSquareFound);
                squares_[r][c]->setColor(wordColour(colourNo_));
            }
        }
    }
}

void Level2::releaseDrag()
{
    dragWord_.clear();
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (letters_[r][c]->opacity() != kLetterCollected) continue;
            letters_[r][c]->setOpacity(kLetterFree);
            if (squares_[r][c]->opacity() != kSquareFound) squares_[r][c]->setOpacity(kSquareHidden);
        }
    }
}

void Level2::celebrate()
{
    lum::Audio::get().playEffect(kSolvedSound);
    addParticles(kStarsParticles, kStarsPosPoints, kStarsSeconds, kStarsZ);
    if (game().Level2WhichNo == 1) {
        game().Level2WhichNo = 2;
        lum::Director::get().replaceScene(&Level2::createScene, kNextPuzzleFade);
    }
}

// --- hints ---

void Level2::onTouchesBegan(const lum::Touches& touches)
{
    if (game().isExitShow) return;
    const lum::Vec2 p = firstTouchPoint(touches);
    if (!moreHints_.isOpen() && hit(hintButton_, p)) {
        if (game().HintCount < kHintsBeforeVideo) giveHint();
        else moreHints_.open();
    }
    // While the popup is open only its buttons answer.
    moreHints_.answerTouch(p);
}

void Level2::giveHint()
{
    lum::Audio::get().playEffect(kHintSound);
    // A draw that lands on a found word gives nothing: the fuller the list, the
    // more presses come up empty.
    const int drawn = lum::Random::get().intIn(1, kWords);
    if (lblansWords[drawn]->opacity() == kWordFound) return;
    // The hint goes to the first marked cell in reading order, not to the word
    // drawn; a cell whose square belongs to a found word is passed over.
    bool given = false;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            lum::Label* letter = letters_[r][c];
            lum::logPrint(lum::kGameLogTag, ":->  %d ", letter->tag());
            if (!given && letter->tag() == kHintMark && squares_[r][c]->opacity() != kSquareFound) {
                showHintAt(r, c);
                given = true;
                break;
            }
        }
    }
}

void Level2::showHintAt(int row, int col)
{
    lum::Label* letter = letters_[row][col];
    lum::Sprite* square = squares_[row][col];
    letter->setTag(kNoMark);
    ++game().HintCount;
    showHintCounter();
    letter->runAction(lum::Repeat::create(lum::Sequence::create({lum::ScaleTo::create(kHintPulseHalf, kHintPulseScale),
                                                                 lum::ScaleTo::create(kHintPulseHalf, 1.0f)}),
                                          kHintFlashes));
    // The square ends hidden and keeps the flash colour.
    square->setColor(wordColour(kHintColour));
    square->runAction(
        lum::Repeat::create(lum::Sequence::create({lum::FadeIn::create(0), lum::DelayTime::create(kHintFlashSeconds),
                                                   lum::FadeOut::create(0)}),
                            kHintFlashes));
}

void Level2::showHintCounter()
{
    // Picture n shows n - 1 hints used.
    hintCounter_->setTexture(lum::formatString(kHintCounterImage, game().HintCount + 1));
}

void Level2::onKeyReleased(int keyCode)
{
    // A drag cut off by the exit popup ends as a failed word does, so the next
    // one does not start from its leftovers.
    if (keyCode == lum::kKeyBack) {
        dragCells_ = 0;
        releaseDrag();
    }
    // The stopping comes first: back while a video is awaited ends the polling
    // and leaves the more-hints popup open, with no exit popup over it.
    ScreenFrame::activityBackKey(*this, keyCode, moreHints_.isShut());
}

}  // namespace lumora
