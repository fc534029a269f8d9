// The grown-ups' gate in front of the family's choices: a task a young child
// cannot do, a sum of two numbers from 2 to 9 written in words ("seven plus
// five"), answered by tapping one of six large number buttons. Two sums in a
// row, each with its answers placed at random, so that tapping at random gets
// through about once in 36 tries or less (a random tap may hit the back button
// or nothing too). A wrong answer, the back button or the back key return to
// the game. Nothing is spoken: the task is read, not heard, so a child is not
// told the answer. Design units, origin bottom left.
#pragma once
#include <array>
#include <string>

#include "corner/Buttons.h"
#include "corner/Dice.h"

namespace lumora::corner {

class Gate {
public:
    static constexpr int kSums = 2;
    static constexpr int kAnswers = 6;
    static constexpr int kLowest = 2, kHighest = 9;
    // Three across, two down, under the task.
    static constexpr std::array<lum::Rect, kAnswers> kAnswerButtons{{
        {64, 450, 200, 150},
        {284, 450, 200, 150},
        {504, 450, 200, 150},
        {64, 280, 200, 150},
        {284, 280, 200, 150},
        {504, 280, 200, 150},
    }};
    static constexpr lum::Rect kBackButton{134, 60, 500, 150};

    enum class Outcome { Waiting, Passed, Wrong, Back };

    // Draws the first sum from `dice` (the corner's, kept from gate to gate).
    explicit Gate(Dice& dice);

    void touch(lum::TouchPhase phase, int id, lum::Vec2 p);
    void backKey() { outcome_ = Outcome::Back; }
    Outcome outcome() const { return outcome_; }

    int sumNumber() const { return sum_ + 1; }  // 1 ... kSums
    int first() const { return a_; }
    int second() const { return b_; }
    // The numbers on the buttons, in the order of kAnswerButtons.
    const std::array<int, kAnswers>& answers() const { return answers_; }
    // "seven plus five"
    std::string task() const;
    // The answer button under the finger (0 ... kAnswers - 1), kAnswers for
    // the back button, -1 for none.
    int pressed() const { return buttons_.pressed(); }

private:
    void drawSum();

    Dice* dice_;
    Buttons buttons_;
    int sum_ = 0;
    int a_ = 0, b_ = 0;
    std::array<int, kAnswers> answers_{};
    Outcome outcome_ = Outcome::Waiting;
};

// "two" ... "nine".
const char* numberWord(int n);

}  // namespace lumora::corner
