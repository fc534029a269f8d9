// Spelling board: dropping letters on cells, shared cells, the word check, hints,
// the more-hints popup and the video reward, a full board.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

using Pt = lum::Vec2;

// The board as the child sees it: each word and where its letters stand.
struct Word {
    // The letter text[i] stands at cells[i], so both must have the same length. The helpers below
    // count words and letters from 1 and subtract 1 for the letter.
    const char* text;
    std::vector<Pt> cells;
};
// A cell used by two words is listed under both, often a point apart: the L of GHUSL is at (669,
// 320), the L of MAZIL at (668, 319). Compare such points with samePlace(), not for equality.
const Word kBoard[16] = {
    {"", {}},  // words are numbered from 1
    {"ALLAH", {{46, 727}, {44, 678}, {45, 635}, {45, 592}, {43, 545}}},
    {"NABI", {{146, 724}, {148, 682}, {148, 636}, {148, 591}}},
    {"BAITULLAH",
     {{201, 816}, {202, 772}, {202, 728}, {201, 681}, {201, 635}, {202, 590}, {200, 545}, {201, 500}, {201, 455}}},
    {"SABR", {{97, 544}, {97, 500}, {96, 454}, {96, 411}}},
    {"MUHAMMAD", {{305, 727}, {355, 726}, {410, 726}, {459, 727}, {515, 728}, {564, 726}, {616, 727}, {669, 725}}},
    {"RAHIM", {{306, 681}, {355, 680}, {409, 680}, {458, 680}, {515, 681}}},
    {"SAHABAH", {{304, 589}, {359, 589}, {409, 590}, {461, 590}, {511, 590}, {566, 591}, {617, 590}}},
    {"BASIRAH", {{256, 544}, {307, 547}, {356, 545}, {406, 545}, {459, 546}, {517, 547}, {567, 546}}},
    {"DARUD", {{723, 683}, {724, 636}, {719, 590}, {720, 547}, {721, 499}}},
    {"GHUSL", {{669, 499}, {670, 457}, {670, 409}, {670, 365}, {669, 320}}},
    {"MAZIL", {{461, 321}, {516, 322}, {563, 321}, {615, 321}, {668, 319}}},
    {"HARAM", {{463, 500}, {463, 457}, {461, 411}, {463, 365}, {461, 321}}},
    {"IMAN", {{201, 321}, {250, 320}, {302, 321}, {357, 321}}},
    {"ISLAM", {{148, 365}, {200, 366}, {251, 365}, {305, 366}, {358, 366}}},
    {"HAJJ", {{44, 456}, {46, 411}, {46, 365}, {44, 321}}},
};

// Takes capital letters A to Z only, since the letter is the array index. The rows hold A-L, M-T
// and U-Z (12 + 8 + 6 = 26). 'D' is index 3 and gives (234, 135); 'M' is index 12, the first of
// the second row, and gives (171, 83).
Pt keyAt(char letter)
{
    static const float kRow1[12] = {57, 114, 175, 234, 291, 351, 416, 475, 530, 597, 654, 708};
    static const float kRow2[8] = {171, 235, 292, 352, 413, 473, 533, 593};
    static const float kRow3[6] = {234, 291, 351, 415, 475, 531};
    int i = letter - 'A';
    if (i < 12) return {kRow1[i], 135};
    if (i < 20) return {kRow2[i - 12], 83};
    return {kRow3[i - 20], 29};
}

// Red, green and blue of a board letter: before the word check has marked its word, and after.
constexpr int kInProgress[3] = {30, 74, 70};
constexpr int kDone[3] = {13, 49, 46};

// Drags the key's letter so that it lands on `at` (the letter floats 60 above the
// finger), lets go and waits for the letter to settle.
std::string dropLetter(char letter, Pt at)
{
    Pt k = keyAt(letter);
    // For the last D of MUHAMMAD at (669, 725) the finger stops at (669, 665). The wait belongs to
    // the step: lettersOnKey() and the next drop expect the letter to be back on its key.
    return drag(k, {at.x, at.y - 60}, 4) + "wait 0.3\n";
}

using Dump = std::vector<DumpNode>;

// The seed decides which letters start hidden. A test can therefore inspect a starting board in
// one run and play the same board in another, as long as both use the same seed.
RunOptions board(unsigned long long seed)
{
    RunOptions o;
    o.scene = "Level6";
    o.seed = seed;
    return o;
}

RunOptions selection()
{
    RunOptions o;
    o.scene = "LevelScreen";
    return o;
}

// Shared cells stand a point or two apart in their two words.
bool samePlace(Pt a, Pt b) { return std::fabs(a.x - b.x) <= 10 && std::fabs(a.y - b.y) <= 10; }

// Much tighter than samePlace(): a letter still on its way back to the key must not count as
// having arrived.
bool near(const DumpNode& n, Pt p) { return std::fabs(n.x - p.x) < 0.5f && std::fabs(n.y - p.y) < 0.5f; }

// The board labels standing on the cell of word w, letter k (both from 1): two
// on a shared cell, one elsewhere. Direct children of the screen.
std::vector<const DumpNode*> labelsOn(const Dump& d, int w, int k)
{
    // k counts from 1, so k = 0 would read before the text.
    std::string letter(1, kBoard[w].text[k - 1]);
    std::vector<const DumpNode*> out;
    for (const auto& n : d)
        if (n.depth == 2 && n.type == "Label" && n.content == letter && samePlace({n.x, n.y}, kBoard[w].cells[k - 1]))
            out.push_back(&n);
    return out;
}

// The label of a cell that only one word uses (or either label of a shared one).
const DumpNode* cell(const Dump& d, int w, int k)
{
    // Null when no label stands there. On a shared cell the first label in dump order is returned,
    // which may be the one that is not drawn, so check its opacity rather than its visibility.
    auto on = labelsOn(d, w, k);
    return on.empty() ? nullptr : on.front();
}

int length(int w) { return static_cast<int>(std::string(kBoard[w].text).size()); }

// Opacity 0 is what hidden means here, not the visibility flag: on a shared cell that shows, one
// of the two labels is invisible although both have opacity 255. The cell must have a label, as
// the result is dereferenced unchecked.
bool isHidden(const Dump& d, int w, int k) { return cell(d, w, k)->op == 0; }

bool hasColour(const DumpNode& n, const int (&c)[3]) { return n.r == c[0] && n.g == c[1] && n.b == c[2]; }

// Both letters of a key (the fixed one and the one that is dragged) sit on the key, drawn.
int lettersOnKey(const Dump& d, char letter)
{
    int count = 0;
    for (const auto& n : d)
        if (n.depth == 2 && n.type == "Label" && n.content == std::string(1, letter) && near(n, keyAt(letter)) &&
            n.op == 255 && n.vis)
            ++count;
    // 2 means that the letter is home. While the movable one is being dragged or is jumping back,
    // only the fixed one matches.
    return count;
}

const DumpNode* labelWithText(const Dump& d, const std::string& text)
{
    // Matches the whole text, so it serves both for a word in the list, such as "NABI", and for
    // the number of hints left, such as "2".
    for (const auto& n : d)
        if (n.depth == 2 && n.type == "Label" && n.content == text) return &n;
    return nullptr;
}

// The more-hints popup: the layer that holds its panel picture.
const DumpNode* popup(const Dump& d)
{
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i].content != "MoreHintBg_1.png") continue;
        // The dump lists a parent before its children, so the nearest earlier node one level up is
        // the panel's layer. The decrement in the condition visits i - 1 down to 0 without the
        // unsigned index wrapping. Callers read the layer's scale: 1 is open, 0 is closed.
        for (size_t j = i; j-- > 0;)
            if (d[j].depth == d[i].depth - 1) return &d[j];
    }
    return nullptr;
}

int countOf(const std::vector<std::string>& v, const std::string& s)
{
    int c = 0;
    // Counts whole entries: the comparison adds 1 for an equal string and 0 otherwise.
    for (const auto& x : v) c += x == s;
    return c;
}

Dump startingBoard(unsigned long long seed)
{
    auto r = runScript("wait 0.1\ndump\n", board(seed));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    // A run without a dump yields an empty board, which seedWhere() skips instead of passing it to
    // a condition that would dereference a missing cell.
    return r.dumps.empty() ? Dump{} : r.dumps.back();
}

// The first seed whose starting board satisfies `wanted`.
template <class F>
std::pair<unsigned long long, Dump> seedWhere(F wanted)
{
    // Each try is a complete run, so a condition that few boards meet makes the test slow. Seed 0
    // is not tried, which leaves it free to mean "none found"; callers must check for it before
    // using the board.
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
        Dump d = startingBoard(seed);
        if (!d.empty() && wanted(d)) return {seed, d};
    }
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and the caller stops on seed 0.
    ADD_FAILURE() << "no seed gives the starting board the test needs";
    return {0, {}};
}

// Drops the right letter on every hidden cell of the words, in letter order
// (a shared cell only once), so each drop meets no earlier hidden letter of its word.
std::string fillWords(const Dump& start, std::initializer_list<int> words, std::vector<Pt>& filled)
{
    std::string script;
    for (int w : words) {
        for (int k = 1; k <= length(w); ++k) {
            Pt at = kBoard[w].cells[k - 1];
            bool done = !isHidden(start, w, k);
            // The starting dump does not know what the script has dropped since, so `filled` has
            // to. With GHUSL before MAZIL, the drop at (669, 320) is remembered and MAZIL's L at
            // (668, 319) is skipped. Pass the same vector on to later calls for the same run, and
            // add drops made by hand.
            for (Pt f : filled) done = done || samePlace(f, at);
            if (done) continue;
            script += dropLetter(kBoard[w].text[k - 1], at);
            filled.push_back(at);
        }
    }
    return script;
}

}  // namespace

TEST(Level6, RightLetterShowsTheCellWrongLetterJumpsBackWithPut)
{
    // A hidden letter of MUHAMMAD, the top row.
    auto [seed, start] = seedWhere([](const Dump& d) { return isHidden(d, 5, 8); });
    ASSERT_NE(seed, 0u);
    Pt d = kBoard[5].cells[7];  // its last D
    // The same cell gets the wrong letter first and then the right one. Each entry of
    // soundsByDump() holds what was heard since the dump before, so sounds[1] belongs to the Z and
    // sounds[2] to the D.
    std::string script = "dump\n" + dropLetter('Z', d) + "dump\n" + dropLetter('D', d) + "dump\n";
    auto r = runScript(script, board(seed));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    auto sounds = r.soundsByDump();

    // Wrong: "put", the cell stays hidden, Z is back on its key.
    EXPECT_EQ(countOf(sounds[1], "play tool_pick_up.mp3"), 1);
    EXPECT_EQ(countOf(sounds[1], "play put.mp3"), 1);
    // Both drops play "put" once, so the sound cannot tell right from wrong; the opacity of the
    // cell does.
    EXPECT_EQ(cell(r.dumps[1], 5, 8)->op, 0);
    EXPECT_EQ(lettersOnKey(r.dumps[1], 'Z'), 2);

    // Right: the cell shows, D is back on its key.
    EXPECT_EQ(countOf(sounds[2], "play put.mp3"), 1);
    const DumpNode* shown = cell(r.dumps[2], 5, 8);
    EXPECT_EQ(shown->op, 255);
    EXPECT_TRUE(shown->vis);
    EXPECT_EQ(lettersOnKey(r.dumps[2], 'D'), 2);
    EXPECT_TRUE(r.has("log lumora: Pos_Spells[1][1]=(Vec2(POSX*"));

    // The board's own sound and the blanked more-apps button.
    EXPECT_TRUE(r.has("music play bg_music_crossword.mp3 loop=0"));
    ASSERT_GE(r.timeOf("sfx volume 0.1"), 0);
    EXPECT_LT(r.timeOf("sfx volume 0.1"), r.timeOf("sfx volume 0.4"));
    EXPECT_EQ(r.find("Sprite", "Setting_5.png", 0), nullptr);
}

TEST(Level6, ARightDropShowsTheLetterFromItsFirstFrame)
{
    auto [seed, start] = seedWhere([](const Dump& d) { return isHidden(d, 5, 8); });
    ASSERT_NE(seed, 0u);
    Pt d = kBoard[5].cells[7];
    Pt k = keyAt('D');
    // The lift is delivered in the first frame after the drag.
    auto r = runScript(drag(k, {d.x, d.y - 60}, 4) + "frames 1\ndump\nframes 1\ndump\nwait 0.3\ndump\n", board(seed));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DumpNode* shown = cell(r.dumps[i], 5, 8);
        ASSERT_NE(shown, nullptr);
        // The first frames may be one step short of full opacity. After the wait it has to be
        // exactly 255, as checked below the loop.
        EXPECT_GE(shown->op, 254);
        EXPECT_TRUE(shown->vis);
    }
    EXPECT_EQ(cell(r.dumps[2], 5, 8)->op, 255);
}

TEST(Level6, DropOnEmptyBoardOrOnAShownCellJumpsBackSilently)
{
    auto [seed, start] = seedWhere([](const Dump& d) { return !isHidden(d, 5, 8); });
    ASSERT_NE(seed, 0u);
    struct Case {
        const char* what;
        char letter;
        Pt at;
    };
    // (450, 820) is over 90 points above the nearest cell. The second case drops the correct
    // letter, yet the cell already shows, so it has nothing to fill. In the third the finger ends
    // 60 below the key, which puts the floating letter back on the key itself.
    const Case kCases[] = {
        {"empty board", 'A', {450, 820}},
        {"shown cell", 'D', kBoard[5].cells[7]},
        {"key let go where it was picked", 'K', keyAt('K')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        auto r = runScript("dump\n" + dropLetter(c.letter, c.at) + "dump\n", board(seed));
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.dumps.size(), 2u);
        auto sounds = r.soundsByDump();
        EXPECT_EQ(countOf(sounds[1], "play tool_pick_up.mp3"), 1);
        EXPECT_EQ(countOf(sounds[1], "play put.mp3"), 0);
        EXPECT_EQ(lettersOnKey(r.dumps[1], c.letter), 2);
        // Compares opacity over the whole board, so a drop that filled some other cell would be
        // noticed too.
        for (int w = 1; w <= 15; ++w)
            for (int k = 1; k <= length(w); ++k) EXPECT_EQ(cell(r.dumps[1], w, k)->op, cell(r.dumps[0], w, k)->op);
    }
}

TEST(Level6, OneDropAcrossTwoWordsFillsBoth)
{
    // MUHAMMAD's H stands right above RAHIM's H.
    auto [seed, start] = seedWhere([](const Dump& d) { return isHidden(d, 5, 3) && isHidden(d, 6, 3); });
    ASSERT_NE(seed, 0u);
    // The two cells are at y 726 and 680, so y 703 is 23 points from each and the drop reaches
    // both.
    Pt between{409.5f, 703};
    auto r = runScript(dropLetter('H', between) + "dump\n", board(seed));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(cell(r.dumps[0], 5, 3)->op, 255);
    EXPECT_EQ(cell(r.dumps[0], 6, 3)->op, 255);
    // One "put" for each word that took the letter, although there was a single drop.
    EXPECT_EQ(countOf(r.soundsByDump()[0], "play put.mp3"), 2);
    EXPECT_EQ(lettersOnKey(r.dumps[0], 'H'), 2);
}

TEST(Level6, SharedCellShowsForBothWordsAndTheCheckMarksBoth)
{
    struct Shared {
        int wordA, letterA, wordB, letterB;
    };
    const Shared kShared[] = {
        {10, 5, 11, 5},  // the L of GHUSL and MAZIL
        {11, 1, 12, 5},  // the M of MAZIL and HARAM
    };
    for (const auto& s : kShared) {
        SCOPED_TRACE(kBoard[s.wordA].text + std::string("/") + kBoard[s.wordB].text);
        // Only word A is asked about. The assertion below confirms that word B's label of the same
        // cell started in the same state.
        auto [seed, start] = seedWhere([&](const Dump& d) { return isHidden(d, s.wordA, s.letterA); });
        ASSERT_NE(seed, 0u);
        ASSERT_TRUE(isHidden(start, s.wordB, s.letterB));  // one cell: both hidden or both shown

        std::vector<Pt> filled;
        std::string script = dropLetter(kBoard[s.wordA].text[s.letterA - 1], kBoard[s.wordA].cells[s.letterA - 1]);
        // The shared cell is filled by hand first, so that dump 0 shows the effect of that single
        // drop. Without this entry fillWords() would drop the letter there a second time.
        filled.push_back(kBoard[s.wordA].cells[s.letterA - 1]);
        script += "dump\n" + fillWords(start, {s.wordA, s.wordB}, filled) + "wait 1.2\ndump\n";
        auto r = runScript(script, board(seed));
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.dumps.size(), 2u);

        auto both = labelsOn(r.dumps[0], s.wordA, s.letterA);
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(both[0]->op, 255);
        EXPECT_EQ(both[1]->op, 255);
        // Two visible labels a point apart would draw the letter double, and none would leave the
        // cell blank, so exactly one may be visible.
        EXPECT_NE(both[0]->vis, both[1]->vis) << "one label is drawn for the cell";

        for (int w : {s.wordA, s.wordB}) {
            for (int k = 1; k <= length(w); ++k) {
                for (const DumpNode* n : labelsOn(r.dumps[1], w, k)) {
                    EXPECT_EQ(n->op, 255) << kBoard[w].text << " " << k;
                    EXPECT_TRUE(hasColour(*n, kDone)) << kBoard[w].text << " " << k;
                }
            }
            const DumpNode* before = labelWithText(start, kBoard[w].text);
            const DumpNode* after = labelWithText(r.dumps[1], kBoard[w].text);
            ASSERT_TRUE(before && after);
            // The dump has no field for the style here, so the change is read from the size of the
            // label's box, compared with the same word on the starting board.
            EXPECT_TRUE(before->bw != after->bw || before->bh != after->bh) << "struck-through style";
        }
    }
}

TEST(Level6, CompletedWordIsMarkedWithinASecondButNotAfterTheBackKey)
{
    // Any board will do, so the condition accepts the first one that starts.
    auto [seed, start] = seedWhere([](const Dump&) { return true; });
    ASSERT_NE(seed, 0u);
    // The exit popup's "no" closes it again, so the board can be played on.
    const std::string kBackThenNo = backKey() + "wait 0.5\n" + tap(target::popupNo) + "wait 0.5\n";
    for (bool backFirst : {false, true}) {
        SCOPED_TRACE(backFirst ? "after the back key" : "no back key");
        std::vector<Pt> filled;
        std::string script = (backFirst ? kBackThenNo : "") + fillWords(start, {2}, filled);  // NABI
        // The first dump, after 1 s, shows that the mark comes in time. The second, 2 s later,
        // shows that after the back key the word is not merely marked late: its letters still have
        // the in-progress colour.
        script += "wait 1\ndump\nwait 2\ndump\n";
        auto r = runScript(script, board(seed));
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_EQ(r.dumps.size(), 2u);
        for (const auto& d : r.dumps) {
            for (int k = 1; k <= 4; ++k) {
                const DumpNode* n = cell(d, 2, k);
                EXPECT_EQ(n->op, 255) << k;
                EXPECT_TRUE(hasColour(*n, backFirst ? kInProgress : kDone)) << k;
            }
        }
    }
}

TEST(Level6, HintsAtZeroOpenThePopupAndTheRewardAddsTwo)
{
    std::string script = "wait 0.1\ndump\n";
    for (int i = 0; i < 3; ++i) script += tap(target::spellingHint) + "wait 0.1\n";
    script += "dump\n";                                                          // 1: three hints used
    script += tap(target::spellingHint) + "wait 0.5\ndump\n";                    // 2: the popup is open
    script += tap(keyAt('A')) + tap(target::spellingHint) + "wait 0.2\ndump\n";  // 3: nothing answers
    script += tap(target::spellingVideo) + "wait 0.5\ndump\n";                   // 4: waiting for the reward
    script += "setting AllowApplovin bool true\nwait 0.5\ndump\n";               // 5: granted
    script += tap(target::spellingHint) + "wait 0.1\ndump\n";                    // 6: a hint again
    auto r = runScript(script, board(3));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 7u);
    auto sounds = r.soundsByDump();

    EXPECT_NE(labelWithText(r.dumps[0], "3"), nullptr);
    EXPECT_NE(labelWithText(r.dumps[1], "0"), nullptr);
    EXPECT_EQ(countOf(sounds[1], "play glossy_interface_01.mp3"), 3);
    int white = 0;  // hint letters: three cells (a shared one has two labels)
    for (int w = 1; w <= 15; ++w)
        for (int k = 1; k <= length(w); ++k) {
            const DumpNode* n = cell(r.dumps[1], w, k);
            // White sets hint letters apart from those shown at the start. The loop goes word by
            // word, so a shared cell is counted twice: three hints on unshared cells give 3, two
            // of them on shared cells give 5.
            white += n->op == 255 && n->r == 255 && n->g == 255 && n->b == 255;
        }
    EXPECT_GE(white, 3);
    EXPECT_LE(white, 5);

    // The whole list is compared, so a hint sound in this stretch would fail the test: with no
    // hints left the press reveals nothing.
    EXPECT_EQ(sounds[2], (std::vector<std::string>{"play blub.mp3", "volume 0.4", "play blub.mp3"}));
    ASSERT_NE(popup(r.dumps[2]), nullptr);
    EXPECT_EQ(popup(r.dumps[2])->sx, 1);

    EXPECT_TRUE(sounds[3].empty()) << "neither key nor hint button answers under the popup";

    EXPECT_EQ(countOf(sounds[4], "play pop_13.mp3"), 1);
    EXPECT_TRUE(r.has("ShowRewardedVideo"));
    // Asking for the video does not close the popup; that happens once the setting reports the
    // reward.
    EXPECT_EQ(popup(r.dumps[4])->sx, 1);

    EXPECT_NE(labelWithText(r.dumps[5], "2"), nullptr);
    EXPECT_EQ(popup(r.dumps[5])->sx, 0);
    int cleared = 0;  // the launch clears it too
    // Lines at time 0 are left out because they belong to the launch. Exactly one later write
    // means that the reward is used up once and not granted again.
    for (const auto& l : r.lines) cleared += l.time > 0 && l.text == "settings set AllowApplovin false";
    EXPECT_EQ(cleared, 1);
    EXPECT_NE(r.settingsAfter.find("\"AllowApplovin\": false"), std::string::npos) << r.settingsAfter;

    EXPECT_EQ(countOf(sounds[6], "play pop_13.mp3"), 1);
    EXPECT_EQ(countOf(sounds[6], "play glossy_interface_01.mp3"), 1);
    // The counter has gone from 3 to 0, up to 2 with the reward, and down to 1 with this hint.
    EXPECT_NE(labelWithText(r.dumps[6], "1"), nullptr);
}

TEST(Level6, PopupOpenedAgainWhileClosingStaysOpen)
{
    std::string script;
    for (int i = 0; i < 3; ++i) script += tap(target::spellingHint) + "wait 0.1\n";
    script += tap(target::spellingHint) + "wait 0.5\n";   // open
    script += tap(target::spellingClose) + "wait 0.1\n";  // closing takes 0.4 s
    // Pressed 0.1 s into the 0.4 s of closing. The 1 s wait outlasts the rest of it, so a leftover
    // end of the closing would be seen as scale 0 in the first dump.
    script += tap(target::spellingHint) + "wait 1\ndump\n";
    // The wait of 0.6 s lets the closing finish. The drop goes to an empty spot, as only its
    // pick-up sound matters.
    script += tap(target::spellingClose) + "wait 0.6\n" + dropLetter('A', {450, 820}) + "dump\n";
    auto r = runScript(script, board(2));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(popup(r.dumps[0])->sx, 1);
    EXPECT_EQ(popup(r.dumps[1])->sx, 0);
    EXPECT_EQ(countOf(r.soundsByDump()[1], "play tool_pick_up.mp3"), 1) << "the keys answer once it is closed";
}

TEST(Level6, PopupButtonsAnswerWhereTheyStandAlsoWhileThePopupGrows)
{
    std::string script;
    for (int i = 0; i < 3; ++i) script += tap(target::spellingHint) + "wait 0.1\n";
    script += tap(target::spellingHint) + "frames 2\ndump\n";  // 0: opening, still small
    // Aims at the place the close button has at full size, although the popup is still below half
    // scale. Its closing proves that the tap counts there.
    script += tap(target::spellingClose) + "wait 1\ndump\n";   // 1: closed by the tap on its place
    auto r = runScript(script, board(2));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_LT(popup(r.dumps[0])->sx, 0.5f);
    EXPECT_EQ(popup(r.dumps[1])->sx, 0);
    EXPECT_EQ(countOf(r.soundsByDump()[1], "play pop_13.mp3"), 1);
}

TEST(Level6, BackKeyWhileHoldingALetterSendsItHome)
{
    auto r = runScript(
        "down 291 135\nframes 2\nmove 384 600\nframes 2\n" + backKey() + "wait 0.3\nup 384 600\nwait 0.3\ndump\n",
        board(1));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.find("Layer", "ExitPopoupView"), nullptr);
    EXPECT_EQ(lettersOnKey(r.dumps[0], 'E'), 2);
}

TEST(Level6, TheWholeBoardCanBeFilledAndAHintThenDoesNothing)
{
    auto [seed, start] = seedWhere([](const Dump&) { return true; });
    ASSERT_NE(seed, 0u);
    namespace fs = std::filesystem;
    fs::path shots = fs::path(::testing::TempDir()) / "level6";
    // The folder must exist before the run, which is when the pictures are written.
    fs::create_directories(shots);

    // Mid-drag: an M floats above the finger.
    std::string script = "down 171 83\nframes 2\nmove 384 640\nframes 2\nshot " + (shots / "drag.png").string() +
                         "\nup 384 640\nwait 0.3\n";
    std::vector<Pt> filled;
    script += fillWords(start, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, filled);
    script += "wait 1.2\ndump\nshot " + (shots / "complete.png").string() + "\n";
    script += tap(target::spellingHint) + "wait 0.5\ndump\n";
    auto r = runScript(script, board(seed));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);

    for (int w = 1; w <= 15; ++w)
        for (int k = 1; k <= length(w); ++k)
            for (const DumpNode* n : labelsOn(r.dumps[0], w, k)) {
                EXPECT_EQ(n->op, 255) << kBoard[w].text << " " << k;
                EXPECT_TRUE(hasColour(*n, kDone)) << kBoard[w].text << " " << k;
            }
    const DumpNode* hint = r.find("Sprite", "Img_Hint_1.png", 0);
    ASSERT_NE(hint, nullptr);
    EXPECT_LT(hint->op, 255) << "dimmed: nothing left to reveal";

    // With hints left, a press on the full board gives a soft blub and nothing else.
    auto sounds = r.soundsByDump();
    EXPECT_EQ(sounds[1], (std::vector<std::string>{"play blub.mp3"}));
    // Still 3: a press that reveals nothing must not cost a hint.
    EXPECT_NE(labelWithText(r.dumps[1], "3"), nullptr);
    EXPECT_EQ(popup(r.dumps[1])->sx, 0);
    // file_size() throws when the file does not exist, so a picture that was not written fails the
    // test as well.
    EXPECT_TRUE(fs::file_size(shots / "drag.png") > 0);
    EXPECT_TRUE(fs::file_size(shots / "complete.png") > 0);
}

TEST(Level6, SelectionButtonSixOpensTheBoardAndHintsLeftCarryOverToTheNextVisit)
{
    std::string script = "wait 1.5\n";
    script += repeat(tap(target::selectionNext) + "wait 1.3\n", 5);             // to page 6
    script += tap(target::selectionButton) + "wait 1.5\n";                      // button 6
    script += tap(target::spellingHint) + "wait 0.2\n";                         // one hint used
    script += backKey() + "wait 0.5\n" + tap(target::popupYes) + "wait 1.5\n";  // exit popup: yes
    script += tap(target::selectionButton) + "wait 1.5\ndump\n";                // back in
    auto r = runScript(script, selection());
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Both visits were made from the selection screen. The count guards the last check, which
    // would mean little if the second visit had not taken place.
    EXPECT_EQ(r.count("scene Level6 fade 0.5"), 2);
    EXPECT_EQ(r.count("play glossy_interface_01.mp3"), 1);
    EXPECT_NE(r.find("Layer", "Level6"), nullptr);
    // A visit starts with 3 hints when none were used before; 2 shows that the one spent earlier
    // was remembered.
    EXPECT_NE(labelWithText(r.dumps.back(), "2"), nullptr) << "hints left are kept between visits";
}

TEST(Level6, BackKeyOpensNoExitPopupWhileTheMoreHintsPopupIsOpen)
{
    std::string script;
    for (int i = 0; i < 4; ++i) script += tap(target::spellingHint) + "wait 0.1\n";  // the fourth opens the popup
    // The same key is pressed twice, first with the popup open and then, below, 0.6 s after
    // closing it, so that only the popup makes the difference.
    script += "wait 0.4\n" + backKey() + "wait 0.3\ndump\n";
    script += tap(target::spellingClose) + "wait 0.6\n" + backKey() + "wait 0.3\ndump\n";
    auto r = runScript(script, board(4));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.find("Layer", "ExitPopoupView", 0), nullptr);
    // One for each of the two key presses. The first opens no exit popup, yet it has to stop the
    // sounds.
    EXPECT_EQ(r.count("sfx stop-all"), 2) << "the key still silences the effects";
    EXPECT_NE(r.find("Layer", "ExitPopoupView", 1), nullptr);
}
