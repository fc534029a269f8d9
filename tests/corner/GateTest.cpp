// The grown-ups' gate on its own: what passes it, what sends the child back,
// and how often tapping at random gets through.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "corner/Gate.h"

namespace {

using lum::TouchPhase;
using lumora::corner::Dice;
using lumora::corner::Gate;
using O = Gate::Outcome;

lum::Vec2 centre(const lum::Rect& r) { return {r.midX(), r.midY()}; }

// The place of the answer that is right / of one that is wrong.
lum::Vec2 rightAnswer(const Gate& g)
{
    for (int i = 0; i < Gate::kAnswers; ++i)
        if (g.answers()[static_cast<size_t>(i)] == g.first() + g.second())
            return centre(Gate::kAnswerButtons[static_cast<size_t>(i)]);
    ADD_FAILURE() << "no right answer among the buttons";
    return {};
}

lum::Vec2 wrongAnswer(const Gate& g)
{
    for (int i = 0; i < Gate::kAnswers; ++i)
        if (g.answers()[static_cast<size_t>(i)] != g.first() + g.second())
            return centre(Gate::kAnswerButtons[static_cast<size_t>(i)]);
    return {};
}

constexpr lum::Vec2 kNowhere{384, 660};  // between the task and the buttons
constexpr lum::Vec2 kBack{384, 135};

void tap(Gate& g, lum::Vec2 p, int id = 0)
{
    g.touch(TouchPhase::Began, id, p);
    g.touch(TouchPhase::Ended, id, p);
}

struct Step {
    enum Kind {
        TapRight,
        TapWrong,
        TapBack,
        TapNowhere,
        BackKey,
        SecondFingerRight,
        SlideOffRight,
        UpOnAnother,
        CancelRight
    } kind;
};

struct Case {
    const char* what;
    std::vector<Step::Kind> steps;
    O expected;
    int sumAfter;  // which sum shows at the end (while waiting)
};

void play(Gate& g, Step::Kind k)
{
    switch (k) {
    case Step::TapRight:
        tap(g, rightAnswer(g));
        break;
    case Step::TapWrong:
        tap(g, wrongAnswer(g));
        break;
    case Step::TapBack:
        tap(g, kBack);
        break;
    case Step::TapNowhere:
        tap(g, kNowhere);
        break;
    case Step::BackKey:
        g.backKey();
        break;
    case Step::SecondFingerRight: {
        // The first finger rests on nothing; the second taps the right answer.
        lum::Vec2 right = rightAnswer(g);
        g.touch(TouchPhase::Began, 1, kNowhere);
        tap(g, right, 2);
        g.touch(TouchPhase::Ended, 1, kNowhere);
        break;
    }
    case Step::SlideOffRight: {
        lum::Vec2 right = rightAnswer(g);
        g.touch(TouchPhase::Began, 0, right);
        g.touch(TouchPhase::Moved, 0, kNowhere);
        g.touch(TouchPhase::Moved, 0, right);  // back on it: still let go
        g.touch(TouchPhase::Ended, 0, right);
        break;
    }
    case Step::UpOnAnother:
        g.touch(TouchPhase::Began, 0, rightAnswer(g));
        g.touch(TouchPhase::Ended, 0, wrongAnswer(g));
        break;
    case Step::CancelRight:
        g.touch(TouchPhase::Began, 0, rightAnswer(g));
        g.touch(TouchPhase::Cancelled, 0, rightAnswer(g));
        break;
    }
}

}  // namespace

TEST(Gate, OnlyTwoRightSumsInARowPass)
{
    using S = Step;
    const std::vector<Case> cases = {
        {"nothing yet", {}, O::Waiting, 1},
        {"one right sum", {S::TapRight}, O::Waiting, 2},
        {"two right sums", {S::TapRight, S::TapRight}, O::Passed, 0},
        {"a wrong answer first", {S::TapWrong}, O::Wrong, 0},
        {"right, then wrong", {S::TapRight, S::TapWrong}, O::Wrong, 0},
        {"wrong, then right: too late", {S::TapWrong, S::TapRight, S::TapRight}, O::Wrong, 0},
        {"the back button", {S::TapBack}, O::Back, 0},
        {"the back button on the second sum", {S::TapRight, S::TapBack}, O::Back, 0},
        {"the back key", {S::BackKey}, O::Back, 0},
        {"the back key on the second sum", {S::TapRight, S::BackKey}, O::Back, 0},
        {"taps on nothing", {S::TapNowhere, S::TapNowhere}, O::Waiting, 1},
        {"a second finger's taps", {S::SecondFingerRight, S::SecondFingerRight}, O::Waiting, 1},
        {"a touch that slides off the right answer", {S::SlideOffRight}, O::Waiting, 1},
        {"down on the right answer, up on another", {S::UpOnAnother}, O::Waiting, 1},
        {"a cancelled touch", {S::CancelRight}, O::Waiting, 1},
        {"after the slips, two right sums", {S::SlideOffRight, S::CancelRight, S::TapRight, S::TapRight}, O::Passed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dice dice(7);
        Gate g(dice);
        for (Step::Kind k : c.steps) play(g, k);
        EXPECT_EQ(g.outcome(), c.expected);
        if (c.expected == O::Waiting) {
            EXPECT_EQ(g.sumNumber(), c.sumAfter);
        }
    }
}

TEST(Gate, EverySumIsNewAndItsAnswersLieAtRandom)
{
    Dice dice(3);
    std::set<std::string> tasks;
    std::set<int> rightPlaces;
    for (int n = 0; n < 200; ++n) {
        Gate g(dice);
        EXPECT_GE(g.first(), 2);
        EXPECT_LE(g.first(), 9);
        EXPECT_GE(g.second(), 2);
        EXPECT_LE(g.second(), 9);
        std::set<int> distinct(g.answers().begin(), g.answers().end());
        EXPECT_EQ(distinct.size(), static_cast<size_t>(Gate::kAnswers));
        for (int a : g.answers()) {
            EXPECT_GE(a, 4);
            EXPECT_LE(a, 18);
        }
        for (int i = 0; i < Gate::kAnswers; ++i)
            if (g.answers()[static_cast<size_t>(i)] == g.first() + g.second()) rightPlaces.insert(i);
        tasks.insert(g.task());
    }
    EXPECT_EQ(rightPlaces.size(), static_cast<size_t>(Gate::kAnswers));  // every place holds it sometimes
    EXPECT_GT(tasks.size(), 40u);                                        // of the 64 there are
    Dice a(3), b(3);
    EXPECT_EQ(Gate(a).task(), Gate(b).task());  // the same seed, the same first sum
}

TEST(Gate, TheTaskIsWrittenInWords)
{
    const std::pair<int, const char*> kWords[] = {{2, "two"}, {3, "three"}, {4, "four"},  {5, "five"},
                                                  {6, "six"}, {7, "seven"}, {8, "eight"}, {9, "nine"}};
    for (auto [n, word] : kWords) EXPECT_STREQ(lumora::corner::numberWord(n), word);
    Dice dice(11);
    Gate g(dice);
    EXPECT_EQ(g.task(),
              std::string(lumora::corner::numberWord(g.first())) + " plus " + lumora::corner::numberWord(g.second()));
}

// A child tapping at random: a tap anywhere on the screen (down and up at
// one spot, or down and a slide to another) until the gate sends it back
// or lets it through. It must pass at most once in 16 plays.
TEST(Gate, RandomTapsPassAtMostOnceInSixteen)
{
    constexpr int kPlays = 10000;
    Dice dice(2024), finger(99);
    auto anywhere = [&] {
        return lum::Vec2{static_cast<float>(finger.in(0, 767)), static_cast<float>(finger.in(0, 1023))};
    };
    // Anywhere on the screen, and only on the number buttons (a child who
    // has learnt that the big buttons do something).
    int passedAnywhere = 0, passedOnButtons = 0;
    for (int play = 0; play < kPlays; ++play) {
        Gate g(dice);
        for (int taps = 0; g.outcome() == O::Waiting && taps < 10000; ++taps) {
            lum::Vec2 down = anywhere(), up = finger.in(0, 3) == 0 ? anywhere() : down;
            g.touch(TouchPhase::Began, 0, down);
            g.touch(TouchPhase::Ended, 0, up);
        }
        passedAnywhere += g.outcome() == O::Passed;

        Gate onButtons(dice);
        while (onButtons.outcome() == O::Waiting)
            tap(onButtons, centre(Gate::kAnswerButtons[static_cast<size_t>(finger.in(0, Gate::kAnswers - 1))]));
        passedOnButtons += onButtons.outcome() == O::Passed;
    }
    std::printf("random taps: passed %d of %d plays anywhere (%.2f %%), %d of %d on the number buttons (%.2f %%)\n",
                passedAnywhere, kPlays, 100.0 * passedAnywhere / kPlays, passedOnButtons, kPlays,
                100.0 * passedOnButtons / kPlays);
    RecordProperty("passedAnywhere", passedAnywhere);
    RecordProperty("passedOnButtons", passedOnButtons);
    EXPECT_LE(passedAnywhere, kPlays / 16);
    EXPECT_LE(passedOnButtons, kPlays / 16);
    EXPECT_GT(passedOnButtons, 0);  // it can be passed by chance: the taps are real ones
}
