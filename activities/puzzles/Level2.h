// Level2: the word search. The child drags a finger over the letters of an 11 x 13
// grid to find 16 hidden words; the first puzzle solved brings the second. A hint
// button shows where an unfound word begins, and once three hints are used a
// rewarded video buys two more.
//
// The board has no model of its own: the state of every cell and word lives in the
// opacities (and hint tags) of its nodes, with the values of Level2Content.h, and
// the handlers read it back from there.
#pragma once
#include <string>

#include "activities/puzzles/Level2Content.h"
#include "activities/puzzles/MoreHintsPopup.h"
#include "app/Screen.h"

namespace lumora {

class Level2 : public Screen {
    LUMORA_SCREEN(Level2)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;  // the hints
    void onTouchesMoved(const lum::Touches& touches) override;  // the drag
    void onTouchesEnded(const lum::Touches& touches) override;  // the check
    void onKeyReleased(int keyCode) override;
    // The reward polling; runs only from the video button until a reward comes.
    void update(float) override { moreHints_.pollReward(); }

private:
    static constexpr int kRows = wordsearch::kRows;
    static constexpr int kCols = wordsearch::kCols;
    static constexpr int kWords = wordsearch::kWords;

    void addBackground();
    void addGrid();
    void addWordList();
    void addHints();

    // --- the drag and the check ---
    void reachCell(int row, int col);
    void collectCell(int row, int col);
    void checkDragWord();
    void markFound(int wordNo);
    void releaseDrag();
    void celebrate();

    // --- hints ---
    void giveHint();
    void showHintAt(int row, int col);
    void showHintCounter();

    char letterAt(int row, int col) const { return puzzle_->rows[row - 1][col - 1]; }

    const wordsearch::Puzzle* puzzle_ = nullptr;
    // [row][column] from 1; the ring of nulls around the grid answers the
    // neighbour lookups one step outside it.
    lum::Sprite* squares_[kRows + 2][kCols + 2] = {};
    lum::Label* letters_[kRows + 2][kCols + 2] = {};
    lum::Label* lblansWords[kWords + 1] = {};  // by word number

    std::string dragWord_;
    int dragCells_ = 0;  // cells reached by the current drag, the first counted twice
    int foundWords_ = 0;
    int colourNo_ = 0;  // colour of the last word found

    lum::Sprite* hintButton_ = nullptr;
    lum::Sprite* hintCounter_ = nullptr;
    MoreHintsPopup moreHints_;
};

}  // namespace lumora
