#include "corner/Gate.h"

#include <algorithm>

namespace lumora::corner {

namespace {

constexpr const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

}  // namespace

const char* numberWord(int n) { return n >= 0 && n <= 9 ? kWords[n] : "?"; }

Gate::Gate(Dice& dice) : dice_(&dice) { drawSum(); }

void Gate::drawSum()
{
    a_ = dice_->in(kLowest, kHighest);
    b_ = dice_->in(kLowest, kHighest);
    // The right answer and five others, all different, from the sums there
    // can be: no answer stands out as the only one of its size.
    constexpr int kLeast = 2 * kLowest, kMost = 2 * kHighest;
    answers_[0] = a_ + b_;
    for (int i = 1; i < kAnswers; ++i) {
        int n;
        do {
            n = dice_->in(kLeast, kMost);
        } while (std::find(answers_.begin(), answers_.begin() + i, n) != answers_.begin() + i);
        answers_[static_cast<size_t>(i)] = n;
    }
    // Then each to a place at random (Fisher-Yates).
    for (int i = kAnswers - 1; i > 0; --i)
        std::swap(answers_[static_cast<size_t>(i)], answers_[static_cast<size_t>(dice_->in(0, i))]);
}

std::string Gate::task() const { return std::string(numberWord(a_)) + " plus " + numberWord(b_); }

void Gate::touch(lum::TouchPhase phase, int id, lum::Vec2 p)
{
    if (outcome_ != Outcome::Waiting) return;
    std::array<lum::Rect, kAnswers + 1> all{};
    std::copy(kAnswerButtons.begin(), kAnswerButtons.end(), all.begin());
    all[kAnswers] = kBackButton;
    int acted = buttons_.touch(phase, id, p, all);
    if (acted < 0) return;
    if (acted == kAnswers) {
        outcome_ = Outcome::Back;
    } else if (answers_[static_cast<size_t>(acted)] != a_ + b_) {
        outcome_ = Outcome::Wrong;
    } else if (++sum_ == kSums) {
        outcome_ = Outcome::Passed;
    } else {
        drawSum();
    }
}

}  // namespace lumora::corner
