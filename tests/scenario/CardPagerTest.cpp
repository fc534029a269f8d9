// The card pagers (letters, both sets of learning cards): page logic and button
// states, unlocked page moves, card taps, and the letters' attention animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"

using namespace scenario;

namespace {

struct Member {
    const char* scene;
    const char* cardImage;  // prefix before the number
    int cards, pages;
    float buttonY;
};
const Member kMembers[] = {
    {"Level4", "Level4_Letters_", 30, 3, 403},
    {"Level7", "Level7_Learn_", 26, 13, 425},
    {"Level10", "Level10_Learn_", 13, 7, 425},
};

// The arrows stand at these x, at each member's buttonY; the cards where the
// first page holds them (learning cards in two slots, letters twelve).
constexpr float kNextX = 718, kPrevX = 50;
constexpr lum::Vec2 kUpperCard{375, 624}, kLowerCard{375, 230};
constexpr lum::Vec2 kFirstLetter{187, 667}, kSecondLetter{386, 667}, kTwelfthLetter{583, 140};

std::string cardImage(const Member& m, int c) { return m.cardImage + std::to_string(c) + ".png"; }

}  // namespace

TEST(CardPager, PagesToTheEndAndBackWithButtonsDimmedAtTheEnds)
{
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.scene);
        const std::string next = tap(kNextX, m.buttonY), prev = tap(kPrevX, m.buttonY);
        std::string script = "wait 0.2\n" + prev + "wait 0.7\ndump\n";  // 0: dimmed previous
        for (int i = 1; i < m.pages; ++i) script += next + "wait 0.7\n";
        script += "dump\n";                   // 1: last page
        script += next + "wait 0.7\ndump\n";  // 2: dimmed next
        script += prev + "wait 0.7\ndump\n";  // 3: one back
        auto r = runScript(script, {.scene = m.scene});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.dumps.size(), 4u);

        // Only accepted taps sound: pages - 1 forward and one back.
        EXPECT_EQ(r.count("sfx play blub.mp3"), m.pages);
        auto button = [&](const char* image, int dump) { return r.find("Sprite", image, dump); };
        EXPECT_EQ(button("Level4_Prev.png", 0)->op, 150);
        EXPECT_EQ(button("Level4_Next.png", 0)->op, 255);
        EXPECT_EQ(button("Level4_Next.png", 1)->op, 150);
        EXPECT_EQ(button("Level4_Prev.png", 1)->op, 255);
        EXPECT_EQ(button("Level4_Next.png", 3)->op, 255);
        EXPECT_NEAR(button("Level4_Next.png", 2)->sx, 1.0f, 1e-3);

        // The first card: at home before, a whole strip to the left at the end.
        auto* first0 = r.find("Sprite", cardImage(m, 1), 0);
        auto* first1 = r.find("Sprite", cardImage(m, 1), 1);
        ASSERT_TRUE(first0 && first1);
        EXPECT_NEAR(first1->x, first0->x - 768 * (m.pages - 1), 1e-2);
        EXPECT_NEAR(first1->y, first0->y, 1e-3);
        // The last card is on screen at the last page and one page right after the turn back.
        auto* last1 = r.find("Sprite", cardImage(m, m.cards), 1);
        auto* last3 = r.find("Sprite", cardImage(m, m.cards), 3);
        ASSERT_TRUE(last1 && last3);
        EXPECT_GT(last1->x, 0);
        EXPECT_LT(last1->x, 768);
        EXPECT_NEAR(last3->x, last1->x + 768, 1e-2);
    }
}

TEST(CardPager, LastPageOfTheSecondLearningCardsHoldsCard13AloneInTheUpperSlot)
{
    std::string script = "wait 0.2\n";
    for (int i = 0; i < 6; ++i) script += tap(kNextX, 425) + "wait 0.7\n";
    script += "dump\n";
    auto r = runScript(script, {.scene = "Level10"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    for (int c = 1; c <= 13; ++c) {
        SCOPED_TRACE(c);
        auto* card = r.find("Sprite", "Level10_Learn_" + std::to_string(c) + ".png");
        ASSERT_NE(card, nullptr);
        const bool onScreen = card->bx + card->bw > 0 && card->bx < 768;
        EXPECT_EQ(onScreen, c == 13);
        if (c == 13) {
            EXPECT_NEAR(card->x, 375, 1e-2);
            EXPECT_NEAR(card->y, 624, 1e-2);
        }
    }
}

TEST(CardPager, TwoNextTapsUnderHalfASecondApartAdvanceTwoPages)
{
    auto r = runScript("wait 0.2\n" + tap(kNextX, 425) + "wait 0.2\n" + tap(kNextX, 425) + "wait 1\ndump\n",
                       {.scene = "Level7"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.count("sfx play blub.mp3"), 2);
    // Page index 2: cards 5 and 6 on screen, each move a full 768 points.
    struct At {
        int card;
        float x, y;
    };
    for (At a :
         {At{1, 375 - 1536, 624}, At{2, 375 - 1536, 230}, At{5, 375, 624}, At{6, 375, 230}, At{7, 375 + 768, 624}}) {
        SCOPED_TRACE(a.card);
        auto* card = r.find("Sprite", "Level7_Learn_" + std::to_string(a.card) + ".png");
        ASSERT_NE(card, nullptr);
        EXPECT_NEAR(card->x, a.x, 1e-2);
        EXPECT_NEAR(card->y, a.y, 1e-2);
    }
}

TEST(CardPager, TappedCardsSpeakWithoutStoppingEachOtherAndSettleAtFullSize)
{
    const std::string script = "wait 0.2\n" + tap(kUpperCard) + "wait 0.1\n" + tap(kLowerCard) + "wait 0.1\n" +
                               tap(kUpperCard) + "wait 0.6\ndump\n";
    auto r = runScript(script, {.scene = "Level7"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.count("sfx play playful_navigation_09.mp3"), 3);
    EXPECT_EQ(r.count("sfx stop-all"), 0);
    for (const char* image : {"Level7_Learn_1.png", "Level7_Learn_2.png"}) {
        auto* card = r.find("Sprite", image);
        ASSERT_NE(card, nullptr);
        EXPECT_NEAR(card->sx, 1.0f, 1e-3);
        EXPECT_NEAR(card->sy, 1.0f, 1e-3);
    }

    // Each letter speaks its own sound.
    auto letters =
        runScript("wait 0.2\n" + tap(kFirstLetter) + tap(kTwelfthLetter) + "wait 0.2\n", {.scene = "Level4"});
    EXPECT_TRUE(letters.has("sfx play AlphaBatSounds_1.mp3"));
    EXPECT_TRUE(letters.has("sfx play AlphaBatSounds_12.mp3"));
    EXPECT_EQ(letters.count("log lumora: Img_AlphaBat[1]->setPosition(Vec2(POSX*187,POSY*667));"), 1);
    EXPECT_EQ(letters.count("log lumora: Img_AlphaBat[2]->setPosition(Vec2(POSX*583,POSY*140));"), 1);
}

// A sound line with its time, for comparing a run's sounds with what is expected.
struct Heard {
    double at;
    std::string sound;
};

std::vector<Heard> soundsOf(const RunResult& r)
{
    std::vector<Heard> out;
    for (const auto& l : r.lines)
        if (l.kind == "sfx") out.push_back({l.time, l.payload});
    return out;
}

TEST(CardPager, LearningCardsSayTheirWordsAfterTheirSoundAndASecondTapCutsTheWordsShort)
{
    // Both sets: the upper card, then (its words playing) the lower one, then the
    // upper again before the lower's words have begun.
    struct Set {
        const char* scene;
        const char* words;  // prefix before the number
    };
    for (Set set : {Set{"Level7", "Level7_Words_"}, Set{"Level10", "Level10_Words_"}}) {
        SCOPED_TRACE(set.scene);
        const std::string script = "wait 0.2\n" + tap(kUpperCard) + "wait 1.0\n" + tap(kLowerCard) + "wait 0.1\n" +
                                   tap(kUpperCard) + "wait 2\n";
        auto r = runScript(script, {.scene = set.scene});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const std::string w = set.words;
        const std::string click = "play playful_navigation_09.mp3";
        // Taps land a frame after the script's time (down, then up a frame later).
        const std::vector<Heard> expected = {
            {0.217, click},
            {0.517, "play " + w + "1.mp3"},
            {1.233, "stop " + w + "1.mp3"},
            {1.233, click},  // the words stop before the next sound
            {1.350, click},  // the lower card's words never start
            {1.650, "play " + w + "1.mp3"},
        };
        auto heard = soundsOf(r);
        ASSERT_EQ(heard.size(), expected.size()) << r.trace;
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heard[i].sound, expected[i].sound);
            EXPECT_NEAR(heard[i].at, expected[i].at, 0.02);
        }
        EXPECT_FALSE(r.has("asset:")) << r.trace;  // every card has its words
    }
}

TEST(CardPager, CardWordsAreCutByTheBackKeyAndTheLettersHaveNone)
{
    // The back key silences everything and cancels words not yet begun.
    auto r = runScript("wait 0.2\n" + tap(kUpperCard) + "wait 0.1\n" + backKey() + "wait 1\n", {.scene = "Level10"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("sfx stop-all"));
    EXPECT_FALSE(r.has("Level10_Words_"));

    // A letter speaks its own sound, and nothing after it.
    auto letters =
        runScript("wait 0.2\n" + tap(kFirstLetter) + "wait 1\n" + tap(kSecondLetter) + "wait 1\n", {.scene = "Level4"});
    ASSERT_EQ(letters.exitCode, 0) << letters.stderrText;
    EXPECT_EQ(letters.linesOf("sfx"),
              (std::vector<std::string>{"sfx play AlphaBatSounds_1.mp3", "sfx play AlphaBatSounds_2.mp3"}));
}

TEST(CardPager, LettersFlipPulseAndFlipByPage)
{
    // Several seconds on each page, sampled often; a letter's scale shows what
    // its animation is doing.
    enum Kind { FlipLeftRight, Pulse, FlipTopBottom };
    struct Page {
        int first, last;
        Kind kind;
    };
    const Page kPages[] = {{1, 12, FlipLeftRight}, {13, 24, Pulse}, {25, 30, FlipTopBottom}};

    std::string script;
    for (int page = 0; page < 3; ++page) {
        if (page > 0) script += tap(kNextX, 403) + "wait 1.5\n";  // let the last page's letter settle
        for (int i = 0; i < 30; ++i) script += "wait 0.1\ndump\n";
    }
    for (unsigned long long seed : {1ull, 7ull}) {
        SCOPED_TRACE(seed);
        auto r = runScript(script, {.scene = "Level4", .seed = seed});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.dumps.size(), 90u);
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            const Page& p = kPages[page];
            int seen = 0;
            for (int d = page * 30; d < page * 30 + 30; ++d) {
                for (int c = p.first; c <= p.last; ++c) {
                    auto* card = r.find("Sprite", "Level4_Letters_" + std::to_string(c) + ".png", d);
                    ASSERT_NE(card, nullptr);
                    if (card->sx == 1 && card->sy == 1) continue;
                    ++seen;
                    switch (p.kind) {
                    case FlipLeftRight:
                        EXPECT_EQ(card->sy, 1) << c;
                        EXPECT_LT(card->sx, 1) << c;
                        break;
                    case Pulse:
                        EXPECT_NEAR(card->sx, card->sy, 1e-3) << c;
                        EXPECT_GE(card->sx, 0.8f - 1e-3) << c;
                        break;
                    case FlipTopBottom:
                        EXPECT_EQ(card->sx, 1) << c;
                        EXPECT_LT(card->sy, 1) << c;
                        break;
                    }
                }
            }
            EXPECT_GT(seen, 0);  // about two letters a page animate in three seconds
        }
        // A flip passes through the mirror image.
        bool mirrored = false;
        for (int d = 0; d < 30; ++d)
            for (int c = 1; c <= 12; ++c)
                if (r.find("Sprite", "Level4_Letters_" + std::to_string(c) + ".png", d)->sx < 0) mirrored = true;
        EXPECT_TRUE(mirrored);
    }
}

TEST(CardPager, ButtonsAndCardsDoNothingWhileTheExitPopupShows)
{
    auto r =
        runScript("wait 0.2\n" + backKey() + "wait 0.3\n" + tap(kNextX, 425) + tap(kUpperCard) + "wait 0.7\ndump\n",
                  {.scene = "Level10"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.findAll("Layer", "ExitPopoupView").size(), 1u);
    EXPECT_EQ(r.count("sfx play blub.mp3"), 0);
    EXPECT_EQ(r.count("sfx play playful_navigation_09.mp3"), 0);
    EXPECT_NEAR(r.find("Sprite", "Level10_Learn_1.png")->x, 375, 1e-2);
}
