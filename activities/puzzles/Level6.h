// Level6: the spelling board. Fifteen words stand on the board like a crossword,
// one letter of each shown; the child drags letters from an A-Z keyboard onto the
// hidden cells. A word whose letters are all shown is darkened and struck through
// in the list below, once a second. Hints reveal a random hidden letter; when they
// run out, a popup offers a video that gives two more.
//
// A cell's state lives in its label: opacity (hidden / shown), visibility (the
// second label of a shared cell hides behind the first) and colour (in progress,
// hint, complete). Once no letter is hidden, the hint button dims and a press only
// answers with a soft "blub": there is nothing left to reveal or to buy.
#pragma once
#include <array>

#include "activities/puzzles/Level6Content.h"
#include "activities/puzzles/MoreHintsPopup.h"
#include "app/Screen.h"

namespace lumora {

class Level6 : public Screen {
    LUMORA_SCREEN(Level6)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesMoved(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;
    // Polls for the video reward; runs only from the video button until a reward.
    void update(float) override { popup_.pollReward(); }

    // Fills Pos_Spells from the word table, scaled to the window.
    void spellPosition();
    // Darkens and strikes through every complete word.
    void wordCheck();

    // Letter positions [word][letter], both from 1.
    lum::Vec2 Pos_Spells[spelling::kWordCount + 1][spelling::kMaxLetters + 1] = {};

private:
    static constexpr int kWordCount = spelling::kWordCount;
    static constexpr int kKeyCount = spelling::kKeyCount;

    void addWordList();
    void addBackground();
    void addKeyboard();
    void addBoard();
    void showStartingLetters();
    void addHintButton();
    void addMoreHintsPopup();

    int wordLength(int w) const;
    // f(word, letter, label) for every board label, in word and letter order.
    template <class F>
    void forEachCell(F&& f)
    {
        for (int w = 1; w <= kWordCount; ++w)
            for (int k = 1; k <= wordLength(w); ++k) f(w, k, cells_[w][k]);
    }
    bool isSamePlace(const lum::Node* a, const lum::Node* b) const;
    bool isAnyLetterHidden() const;

    void pressHintButton();
    void openMoreHintsPopup();
    void giveHint();
    void showHintCount();
    void refreshHintButton();
    void pickKey(int key);

    void dropHeldLetter();
    void acceptDrop(lum::Label* target);
    void sendHeldLetterHome();
    void releaseHeldLetter();
    void markWordComplete(int w);

    // [word][letter] and [key], from 1; row and column 0 stay empty.
    std::array<std::array<lum::Label*, spelling::kMaxLetters + 1>, kWordCount + 1> cells_{};
    std::array<lum::Label*, spelling::kListSlots + 1> wordList_{};
    std::array<lum::Sprite*, kKeyCount + 1> keyArea_{};
    std::array<lum::Sprite*, kKeyCount + 1> keyShadow_{};
    std::array<lum::Label*, kKeyCount + 1> keyLetter_{};
    std::array<lum::Label*, kKeyCount + 1> keyHeld_{};

    bool dragging_ = false;
    int heldKey_ = 0;
    lum::Vec2 heldHome_;
    lum::Sprite* hintButton_ = nullptr;
    lum::Label* hintCounter_ = nullptr;
    MoreHintsPopup popup_;
};

}  // namespace lumora
