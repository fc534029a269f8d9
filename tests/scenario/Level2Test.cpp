// Word search: drags over the grid, the check at the end of a touch, the colours
// of found words, both puzzles solved in one run, the hints and the rewarded video.
//
// The board is read from the dump: the 143 letter labels (z 2) and the 143
// highlight squares, both row by row, and the 16 word-list labels (z 80). Cells
// are dragged through at the positions the first dump shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

using namespace scenario;

namespace {

constexpr int kRows = 11, kCols = 13, kWords = 16;

struct Cell {
    int row, col;
    bool operator==(const Cell&) const = default;
};

struct Word {
    const char* text;
    int row, col;
    char dir;  // R, L, D, U
};

// Written from the puzzle description, not taken from the game's tables.
constexpr std::array<Word, kWords> kPuzzle1{{
    // clang-format off
    {"ALLAH", 2, 2, 'D'},     {"MUHAMMAD", 11, 4, 'R'}, {"BISMILLAH", 2, 13, 'L'}, {"JUMUAH", 4, 4, 'R'},
    {"NABI", 2, 1, 'R'},      {"HIJAB", 5, 5, 'D'},     {"UMRAH", 9, 6, 'R'},      {"HAJJ", 10, 9, 'U'},
    {"BAITULLAH", 10, 1, 'R'}, {"EID", 9, 11, 'D'},     {"JANNAH", 4, 10, 'D'},    {"ADHAN", 3, 3, 'R'},
    {"SABR", 4, 3, 'U'},      {"GHUSL", 3, 9, 'R'},     {"JAHANNAM", 1, 6, 'R'},   {"AWLIYA", 3, 1, 'D'},
    // clang-format on
}};
constexpr std::array<Word, kWords> kPuzzle2{{
    // clang-format off
    {"DHIKR", 11, 1, 'R'},   {"FATIHA", 8, 7, 'R'},     {"FATWA", 2, 13, 'L'},  {"FITRAH", 5, 13, 'L'},
    {"HARAM", 9, 1, 'R'},    {"HALAL", 1, 6, 'D'},      {"HAKIM", 11, 9, 'R'},  {"HADITH", 8, 1, 'R'},
    {"HIJAB", 6, 8, 'R'},    {"IFTAR", 1, 4, 'D'},      {"ISTIGHFAR", 1, 1, 'R'}, {"JANAZAH", 6, 2, 'R'},
    {"NIKAH", 9, 12, 'L'},   {"KHUTBAH", 2, 1, 'D'},    {"MAKKAH", 10, 1, 'R'}, {"MASJID", 11, 13, 'U'},
    // clang-format on
}};

// The n-th word found takes colour n; squares start in colour 3; hints flash colour 1.
constexpr std::array<std::array<int, 3>, 17> kColours{{
    // clang-format off
    {198, 247, 215}, {230, 255, 204}, {255, 204, 204}, {255, 224, 179}, {255, 204, 238}, {235, 204, 255},
    {252, 163, 252}, {221, 211, 187}, {204, 204, 255}, {255, 230, 242}, {204, 230, 255}, {255, 232, 169},
    {238, 255, 204}, {204, 255, 242}, {236, 216, 198}, {190, 203, 244}, {190, 244, 203},
    // clang-format on
}};

std::vector<Cell> cellsOf(const Word& w)
{
    const int dr = w.dir == 'D' ? 1 : w.dir == 'U' ? -1 : 0;
    const int dc = w.dir == 'R' ? 1 : w.dir == 'L' ? -1 : 0;
    std::vector<Cell> out;
    for (int i = 0; w.text[i]; ++i) out.push_back({w.row + i * dr, w.col + i * dc});
    return out;
}

std::vector<Cell> reversed(std::vector<Cell> v) { return {v.rbegin(), v.rend()}; }

// The screen's nodes in one dump, indexed from 1 like the game.
struct Board {
    const DumpNode* letter[kRows + 1][kCols + 1] = {};
    const DumpNode* square[kRows + 1][kCols + 1] = {};
    const DumpNode* word[kWords + 1] = {};
    const DumpNode* hintCounter = nullptr;
    const DumpNode* popup = nullptr;  // the more-hints layer
    bool complete = false;

    char at(int r, int c) const { return letter[r][c]->content.empty() ? '?' : letter[r][c]->content[0]; }
    const DumpNode* wordLabel(const char* text) const
    {
        for (int n = 1; n <= kWords; ++n)
            if (word[n]->content == text) return word[n];
        return nullptr;
    }
};

Board boardOf(const RunResult& r, int dumpIndex = -1)
{
    Board b;
    if (r.dumps.empty()) return b;
    const auto& dump = dumpIndex < 0 ? r.dumps.back() : r.dumps.at(dumpIndex);
    int letters = 0, squares = 0, words = 0;
    for (const auto& n : dump) {
        if (n.depth != 2) continue;
        if (n.type == "Label" && n.z == 2 && n.content.size() == 1 && letters < kRows * kCols) {
            b.letter[1 + letters / kCols][1 + letters % kCols] = &n;
            ++letters;
        } else if (n.type == "Sprite" && n.content == "square.png" && squares < kRows * kCols) {
            b.square[1 + squares / kCols][1 + squares % kCols] = &n;
            ++squares;
        } else if (n.type == "Label" && n.z == 80 && words < kWords) {
            b.word[++words] = &n;
        } else if (n.type == "Sprite" && n.content.rfind("Level2_HintNo_", 0) == 0) {
            b.hintCounter = &n;
        } else if (n.type == "Layer" && n.content.empty()) {
            b.popup = &n;
        }
    }
    b.complete = letters == kRows * kCols && squares == kRows * kCols && words == kWords && b.hintCounter && b.popup;
    return b;
}

std::string num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A fresh screen of the first puzzle; its cell positions serve both puzzles.
const RunResult& startRun()
{
    static const RunResult run = runScript("frames 2\ndump\n", {.scene = "Level2"});
    return run;
}
const Board& startBoard()
{
    static const Board board = boardOf(startRun());
    return board;
}

// A finger put down on the first cell and moved through the others in turn, a
// few moves per step, then lifted on the last.
std::string dragThrough(const std::vector<Cell>& cells, bool lift = true)
{
    const Board& b = startBoard();
    auto pos = [&](Cell c) { return std::pair{b.letter[c.row][c.col]->x, b.letter[c.row][c.col]->y}; };
    auto [x0, y0] = pos(cells.front());
    std::string s = "down " + num(x0) + " " + num(y0) + "\nframes 1\nmove " + num(x0) + " " + num(y0) + "\nframes 1\n";
    for (size_t i = 1; i < cells.size(); ++i) {
        auto [xa, ya] = pos(cells[i - 1]);
        auto [xb, yb] = pos(cells[i]);
        constexpr int kSteps = 6;
        for (int k = 1; k <= kSteps; ++k)
            s += "move " + num(xa + (xb - xa) * k / kSteps) + " " + num(ya + (yb - ya) * k / kSteps) + "\nframes 1\n";
    }
    if (!lift) return s;
    auto [xn, yn] = pos(cells.back());
    return s + "up " + num(xn) + " " + num(yn) + "\nframes 1\n";
}

std::string dragWord(const Word& w) { return dragThrough(cellsOf(w)); }

// A tap on a sprite of the fresh screen (its box is in its parent's space, which
// is the canvas for the screen's children and for the open more-hints popup).
std::string tapSprite(const char* file)
{
    const DumpNode* n = startRun().find("Sprite", file);
    return n ? tapOn(*n) + "frames 1\n" : std::string("# no ") + file + "\n";
}
std::string tapHint() { return tapSprite("Level2_Hint.png"); }
std::string tapVideo() { return tapSprite("MoreHintBtn_2.png"); }
std::string tapClose() { return tapSprite("MoreHintBtn_1.png"); }

std::string settingsWithoutSpaces(const RunResult& r)
{
    std::string s;
    for (char ch : r.settingsAfter)
        if (ch != ' ' && ch != '\n') s += ch;
    return s;
}

// The grant of a video reward: the key written back as false and flushed, after
// the video was asked for.
bool grantedAfterVideo(const RunResult& r)
{
    double asked = r.timeOf("ShowRewardedVideo");
    if (asked < 0) return false;
    for (size_t i = 0; i + 1 < r.lines.size(); ++i)
        if (r.lines[i].time >= asked && r.lines[i].text == "settings set AllowApplovin false")
            return r.lines[i + 1].text == "settings flush";
    return false;
}

bool sameColour(const DumpNode* n, int colourNo)
{
    const auto& c = kColours[colourNo - 1];
    return n->r == c[0] && n->g == c[1] && n->b == c[2];
}

// Every cell of the words, in the order found, is coloured; a cell shared with
// an earlier word keeps that word's colour.
void expectFoundColours(const Board& b, const std::vector<Word>& inOrderFound)
{
    std::vector<Cell> coloured;
    for (size_t n = 0; n < inOrderFound.size(); ++n) {
        SCOPED_TRACE(inOrderFound[n].text);
        EXPECT_EQ(b.wordLabel(inOrderFound[n].text)->op, 254);
        for (Cell c : cellsOf(inOrderFound[n])) {
            if (std::find(coloured.begin(), coloured.end(), c) != coloured.end()) continue;
            coloured.push_back(c);
            SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
            EXPECT_EQ(b.square[c.row][c.col]->op, 255);
            EXPECT_TRUE(sameColour(b.square[c.row][c.col], static_cast<int>(n) + 1));
        }
    }
}

// Letters all free again and no square left from a drag.
void expectBoardAtRest(const Board& b, const std::vector<Word>& found = {})
{
    std::vector<Cell> foundCells;
    for (const auto& w : found)
        for (Cell c : cellsOf(w)) foundCells.push_back(c);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            EXPECT_EQ(b.letter[r][c]->op, 255);
            bool isFound = std::find(foundCells.begin(), foundCells.end(), Cell{r, c}) != foundCells.end();
            EXPECT_EQ(b.square[r][c]->op, isFound ? 255 : 0);
        }
}

void expectGridHolds(const Board& b, const std::array<Word, kWords>& words)
{
    for (const auto& w : words) {
        std::string spelled;
        for (Cell c : cellsOf(w)) {
            ASSERT_TRUE(c.row >= 1 && c.row <= kRows && c.col >= 1 && c.col <= kCols) << w.text;
            spelled += b.at(c.row, c.col);
        }
        EXPECT_EQ(spelled, w.text);
    }
    for (int n = 1; n <= kWords; ++n) EXPECT_EQ(b.word[n]->content, words[n - 1].text);
}

}  // namespace

TEST(Level2, FirstPuzzleGridHoldsEveryWordWhereTheListSays)
{
    const Board& b = startBoard();
    ASSERT_TRUE(b.complete);
    expectGridHolds(b, kPuzzle1);
    EXPECT_EQ(b.hintCounter->content, "Level2_HintNo_1.png");
    EXPECT_EQ(b.popup->sx, 0);
    expectBoardAtRest(b);
    // The hint button takes the corner of the panel's more-apps button, which shows nothing here.
    EXPECT_EQ(startRun().find("Sprite", "Setting_5.png"), nullptr);
    EXPECT_NE(startRun().find("Sprite", "btnback_1.png"), nullptr);
}

// Both puzzles played through by dragging every word from its first letter to its
// last: the colours follow the order of finding, the sixteenth word of the first
// puzzle brings the second, and the second, once solved, cheers at every touch end.
TEST(Level2, BothPuzzlesSolvedByDraggingEveryWord)
{
    std::string script = "frames 2\n";
    for (int i = 0; i < 3; ++i) script += tapHint();  // hints used here carry over
    script += "wait 2\n";
    for (int n = 0; n < kWords - 1; ++n) script += dragWord(kPuzzle1[n]);
    script += "dump\n";  // 0: fifteen found
    script += dragWord(kPuzzle1[kWords - 1]);
    script += "wait 1\ndump\n";  // 1: the second puzzle, fresh
    for (const auto& w : kPuzzle2) script += dragWord(w);
    script += "dump\n";            // 2: all found
    script += tapHint();           // hints used up: the popup; the touch end cheers again
    script += "frames 2\ndump\n";  // 3
    auto r = runScript(script, {.scene = "Level2", .seed = 5});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 4u);

    for (const auto& words : {kPuzzle1, kPuzzle2})
        for (const auto& w : words) EXPECT_TRUE(r.has(std::string("log lumora: '") + w.text + "'")) << w.text;
    EXPECT_EQ(r.count("sfx play put.mp3"), 2 * kWords);
    EXPECT_EQ(r.count("scene Level2 fade 0.5"), 1);

    Board fifteen = boardOf(r, 0);
    ASSERT_TRUE(fifteen.complete);
    expectFoundColours(fifteen, {kPuzzle1.begin(), kPuzzle1.end() - 1});
    EXPECT_EQ(fifteen.wordLabel("AWLIYA")->op, 255);
    EXPECT_EQ(fifteen.hintCounter->content, "Level2_HintNo_4.png");

    Board second = boardOf(r, 1);
    ASSERT_TRUE(second.complete);
    expectGridHolds(second, kPuzzle2);
    expectBoardAtRest(second);
    EXPECT_EQ(second.hintCounter->content, "Level2_HintNo_1.png");  // whatever was used before

    Board solved = boardOf(r, 2);
    ASSERT_TRUE(solved.complete);
    expectFoundColours(solved, {kPuzzle2.begin(), kPuzzle2.end()});
    expectBoardAtRest(solved, {kPuzzle2.begin(), kPuzzle2.end()});

    Board after = boardOf(r, 3);
    ASSERT_TRUE(after.complete);
    EXPECT_EQ(after.popup->sx, 1);  // three hints used in the first puzzle
    EXPECT_EQ(r.count("sfx play blub.mp3"), 3);
    EXPECT_EQ(r.count("sfx play success_elegant_01.mp3"), 3);
    EXPECT_EQ(r.count("scene Level2 fade 0.5"), 1);  // the second puzzle stays
    EXPECT_FALSE(r.findAll("Particles", "successStarsParticles.plist", 3).empty());
}

TEST(Level2, DragsThatDoNotSpellAListedWordLeaveTheBoardAsItWas)
{
    struct Case {
        const char* name;
        std::vector<Cell> path;
        const char* collected;  // the drag word, in the order the finger reached the cells
    };
    const Case kCases[] = {
        {"reversed", reversed(cellsOf(kPuzzle1[0])), "HALLA"},
        // Right, down, left: the last cell sits beside two collected ones.
        {"u-turn", {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, "ABANN"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto r = runScript("frames 2\n" + dragThrough(c.path) + "dump\n", {.scene = "Level2"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.has(std::string("log lumora: '") + c.collected + "'"));
        EXPECT_FALSE(r.has("sfx play put.mp3"));
        Board b = boardOf(r);
        ASSERT_TRUE(b.complete);
        expectBoardAtRest(b);
        for (int n = 1; n <= kWords; ++n) EXPECT_EQ(b.word[n]->op, 255);
    }
}

TEST(Level2, UTurnJoinsTheSquaresIntoBarsThatStayJoined)
{
    // (1,1) right to (1,2), down to (2,2), left to (2,1), which also lies below (1,1).
    auto r = runScript("frames 2\n" + dragThrough({{1, 1}, {1, 2}, {2, 2}, {2, 1}}) + "dump\n", {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    Board b = boardOf(r);
    ASSERT_TRUE(b.complete);
    struct Scale {
        Cell cell;
        float sx, sy;  // the last join of the cell wins
    };
    const Scale kScales[] = {
        {{1, 1}, 0.64f, 0.78f}, {{1, 2}, 0.64f, 0.78f}, {{2, 2}, 0.67f, 0.7f},
        {{2, 1}, 0.64f, 0.78f}, {{1, 3}, 0.64f, 0.64f}, {{3, 1}, 0.64f, 0.64f},
    };
    for (const auto& s : kScales) {
        SCOPED_TRACE(testing::Message() << "cell " << s.cell.row << "," << s.cell.col);
        EXPECT_FLOAT_EQ(b.square[s.cell.row][s.cell.col]->sx, s.sx);
        EXPECT_FLOAT_EQ(b.square[s.cell.row][s.cell.col]->sy, s.sy);
    }
}

TEST(Level2, BentDragSpellingAWordFindsIt)
{
    // ALLAH bent: right along row 3, then down column 2 (the word itself runs down from (2,2)).
    const std::vector<Cell> bent{{3, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
    auto r = runScript("frames 2\n" + dragThrough(bent) + "dump\n", {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.has("log lumora: 'ALLAH'"));
    EXPECT_EQ(r.count("sfx play put.mp3"), 1);
    Board b = boardOf(r);
    ASSERT_TRUE(b.complete);
    EXPECT_EQ(b.wordLabel("ALLAH")->op, 254);
    for (Cell c : bent) {
        EXPECT_EQ(b.square[c.row][c.col]->op, 255);
        EXPECT_TRUE(sameColour(b.square[c.row][c.col], 1));
    }
    EXPECT_EQ(b.square[2][2]->op, 0);
}

TEST(Level2, FoundWordDraggedAgainOnlySoundsAndSharedCellKeepsTheFirstColour)
{
    // ALLAH and NABI share (2,2). The second ALLAH plays the sound and uses no colour.
    const Word& allah = kPuzzle1[0];
    const Word& nabi = kPuzzle1[4];
    auto r =
        runScript("frames 2\n" + dragWord(allah) + "dump\n" + dragWord(allah) + "dump\n" + dragWord(nabi) + "dump\n",
                  {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.count("sfx play put.mp3"), 3);
    Board once = boardOf(r, 0), twice = boardOf(r, 1), withNabi = boardOf(r, 2);
    ASSERT_TRUE(once.complete && twice.complete && withNabi.complete);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const DumpNode *a = once.square[row][col], *b = twice.square[row][col];
            EXPECT_TRUE(a->op == b->op && a->r == b->r && a->g == b->g && a->b == b->b) << row << "," << col;
        }
    expectBoardAtRest(twice, {allah});
    expectFoundColours(withNabi, {allah, nabi});
    EXPECT_TRUE(sameColour(withNabi.square[2][2], 1));
    EXPECT_TRUE(sameColour(withNabi.square[2][1], 2));
    expectBoardAtRest(withNabi, {allah, nabi});
}

TEST(Level2, WhileTheExitPopupShowsMovesCollectNothingAndTouchEndsOnlyLog)
{
    auto r = runScript("frames 2\n" + backKey() + "frames 2\n" + dragWord(kPuzzle1[0]) + "dump\n", {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_NE(r.find("Layer", "ExitPopoupView"), nullptr);
    EXPECT_EQ(r.count("log lumora:  lblansWords[1]->setPosition(Vec2(POSX*"), 1);
    EXPECT_FALSE(r.has("log lumora: '"));
    EXPECT_FALSE(r.has("sfx play put.mp3"));
    Board b = boardOf(r);
    ASSERT_TRUE(b.complete);
    expectBoardAtRest(b);  // not even the collected marks of a drag
    EXPECT_EQ(b.wordLabel("ALLAH")->op, 255);
}

TEST(Level2, ADragCutOffByTheExitPopupEndsAsAFailedWordAndTheNextDragStartsAfresh)
{
    const Word& allah = kPuzzle1[0];
    const Word& nabi = kPuzzle1[4];
    std::vector<Cell> part = cellsOf(allah);
    part.resize(3);
    auto r = runScript("frames 2\n" + dragThrough(part, false) + backKey() + "frames 1\ndump\nup 10 10\nwait 0.3\n" +
                           tap(target::popupNo) + "wait 0.5\n" + dragWord(nabi) + "frames 2\ndump\n",
                       {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    Board cut = boardOf(r, 0);
    ASSERT_TRUE(cut.complete);
    expectBoardAtRest(cut);
    EXPECT_TRUE(r.has("log lumora: 'NABI'"));
    Board after = boardOf(r, 1);
    ASSERT_TRUE(after.complete);
    expectFoundColours(after, {nabi});
    expectBoardAtRest(after, {nabi});
}

// --- hints ---

// The first-letter cells, in reading order: where the hints go.
constexpr Cell kPuzzle1HintCells[kWords] = {{1, 6}, {2, 1},  {2, 2}, {2, 13}, {3, 1},  {3, 3},  {3, 9},  {4, 3},
                                            {4, 4}, {4, 10}, {5, 5}, {9, 6},  {9, 11}, {10, 1}, {10, 9}, {11, 4}};

TEST(Level2, HintsGoToMarkedCellsInReadingOrderSkippingFoundWordsAndTheFourthOpensThePopup)
{
    // JAHANNAM (1,6) and NABI (2,1) found; (2,2) starts ALLAH but is part of NABI.
    std::string script = "frames 2\n" + dragWord(kPuzzle1[14]) + dragWord(kPuzzle1[4]);
    script += "dump\n";  // 0
    for (int i = 0; i < 3; ++i) script += tapHint();
    script += "wait 2\ndump\n";                // 1: after the flashes
    script += tapHint() + "frames 2\ndump\n";  // 2
    // The open popup keeps the button from answering, not the grid.
    script += tapHint() + "wait 0.5\n" + dragWord(kPuzzle1[0]) + "dump\n";  // 3
    // Seed 3: none of the three draws lands on one of the two found words.
    auto r = runScript(script, {.scene = "Level2", .seed = 3});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 4u);

    Board before = boardOf(r, 0), hinted = boardOf(r, 1), popup = boardOf(r, 2), dragged = boardOf(r, 3);
    ASSERT_TRUE(before.complete && hinted.complete && popup.complete && dragged.complete);
    const std::vector<Cell> expectHinted{{2, 13}, {3, 1}, {3, 3}};
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
            Cell c{row, col};
            bool marked =
                std::find(std::begin(kPuzzle1HintCells), std::end(kPuzzle1HintCells), c) != std::end(kPuzzle1HintCells);
            bool wasHinted = std::find(expectHinted.begin(), expectHinted.end(), c) != expectHinted.end();
            EXPECT_EQ(before.letter[row][col]->tag, marked ? 2 : 0);
            EXPECT_EQ(hinted.letter[row][col]->tag, marked && !wasHinted ? 2 : 0);
            if (wasHinted) {
                EXPECT_TRUE(sameColour(hinted.square[row][col], 1));  // the flash colour stays
                EXPECT_EQ(hinted.square[row][col]->op, 0);            // and the square ends hidden
                EXPECT_FLOAT_EQ(hinted.letter[row][col]->sx, 1);
            }
        }
    // Each press logs the tag of every visited cell: the rest of the hint's row is skipped.
    EXPECT_EQ(r.count("log lumora: :->  "), 143 + (143 - 12) + (143 - 10));
    EXPECT_EQ(before.hintCounter->content, "Level2_HintNo_1.png");
    EXPECT_EQ(hinted.hintCounter->content, "Level2_HintNo_4.png");
    EXPECT_EQ(hinted.popup->sx, 0);
    EXPECT_EQ(popup.popup->sx, 1);
    EXPECT_EQ(r.count("sfx play blub.mp3"), 3);  // the popup opens silently
    EXPECT_EQ(dragged.popup->sx, 1);
    EXPECT_EQ(dragged.wordLabel("ALLAH")->op, 254);
}

TEST(Level2, AWordFoundWhileItsHintFlashesKeepsItsFirstSquaresColour)
{
    // The first hint goes to the first marked cell, (1,6), where JAHANNAM
    // starts; the child finds the word at once, while the square still flashes.
    std::string script = "frames 2\n" + tapHint() + "wait 0.3\n" + dragWord(kPuzzle1[14]) + "wait 2\ndump\n";
    auto r = runScript(script, {.scene = "Level2", .seed = 3});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    Board b = boardOf(r);
    ASSERT_TRUE(b.complete);
    EXPECT_EQ(b.wordLabel("JAHANNAM")->op, 254);
    for (Cell c : cellsOf(kPuzzle1[14])) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        EXPECT_EQ(b.square[c.row][c.col]->op, 255);
        EXPECT_TRUE(sameColour(b.square[c.row][c.col], 1));  // the first word found takes colour 1
    }
}

TEST(Level2, HintPressDrawingAFoundWordGivesNothing)
{
    // Fifteen of sixteen found: a press gives a hint only when it draws AWLIYA.
    std::string script = "frames 2\n";
    for (int n = 0; n < kWords - 1; ++n) script += dragWord(kPuzzle1[n]);
    script += "dump\n";
    for (int i = 0; i < 3; ++i) script += tapHint();
    script += "wait 2\ndump\n";
    // Seed 1: none of the three draws is AWLIYA's number.
    auto r = runScript(script, {.scene = "Level2", .seed = 1});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    Board before = boardOf(r, 0), after = boardOf(r, 1);
    ASSERT_TRUE(before.complete && after.complete);
    for (int n = 1; n < kWords; ++n) EXPECT_EQ(before.word[n]->op, 254) << n;
    EXPECT_EQ(r.count("sfx play blub.mp3"), 3);
    EXPECT_FALSE(r.has("log lumora: :->  "));
    EXPECT_EQ(after.hintCounter->content, "Level2_HintNo_1.png");
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            EXPECT_EQ(after.letter[row][col]->tag, before.letter[row][col]->tag);
            EXPECT_EQ(after.square[row][col]->op, before.square[row][col]->op);
        }
}

TEST(Level2, MoreHintsPopupOpenedAgainWhileItClosesStaysOpen)
{
    std::string script = "frames 2\n";
    for (int i = 0; i < 4; ++i) script += tapHint();
    script += "wait 0.5\n" + tapClose() + tapHint() + "wait 1\ndump\n";  // 0: reopened within the 0.3 s close
    script += tapClose() + "wait 1\ndump\n";                             // 1: and its close button answers
    auto r = runScript(script, {.scene = "Level2", .seed = 1});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 2u);
    Board reopened = boardOf(r, 0), closed = boardOf(r, 1);
    ASSERT_TRUE(reopened.complete && closed.complete);
    EXPECT_EQ(reopened.popup->sx, 1);
    EXPECT_EQ(reopened.popup->op, 255);
    EXPECT_EQ(closed.popup->sx, 0);
    EXPECT_EQ(r.count("sfx play blub.mp3"), 3 + 2);  // three hints, two closes
}

TEST(Level2, RewardWrittenWhilePollingGrantsTwoHintsOnTheNextFrame)
{
    std::string script = "frames 2\n";
    for (int i = 0; i < 4; ++i) script += tapHint();
    script += "wait 0.5\n" + tapVideo() + "wait 1\ndump\n";         // 0: waiting
    script += "setting AllowApplovin bool true\nframes 1\ndump\n";  // 1: granted
    script += "wait 0.5\ndump\n";                                   // 2: popup gone
    script += tapHint() + tapHint() + "wait 2\ndump\n";             // 3: two more hints
    script += tapHint() + "frames 2\ndump\n";                       // 4: the popup again
    auto r = runScript(script, {.scene = "Level2", .seed = 1});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 5u);
    EXPECT_TRUE(r.has("ShowRewardedVideo"));

    const char* kCounters[] = {"Level2_HintNo_4.png", "Level2_HintNo_2.png", "Level2_HintNo_2.png",
                               "Level2_HintNo_4.png", "Level2_HintNo_4.png"};
    const float kPopupScales[] = {1, 1, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Board b = boardOf(r, i);
        ASSERT_TRUE(b.complete);
        EXPECT_EQ(b.hintCounter->content, kCounters[i]);
        EXPECT_EQ(b.popup->sx, kPopupScales[i]);
    }
    EXPECT_TRUE(grantedAfterVideo(r));
    EXPECT_EQ(r.count("settings set AllowApplovin false"), 2);  // launch, grant
    EXPECT_NE(settingsWithoutSpaces(r).find("\"AllowApplovin\":false"), std::string::npos) << r.settingsAfter;
}

TEST(Level2, RewardLeftTrueIsTakenByTheNextPolling)
{
    std::string script = "frames 2\nsetting AllowApplovin bool true\n";  // nobody is waiting yet
    for (int i = 0; i < 3; ++i) script += tapHint();
    script += "wait 2\ndump\n";                                            // 0: three hints used, nothing granted
    script += tapHint() + "wait 0.5\n" + tapVideo() + "frames 1\ndump\n";  // 1
    script += "wait 0.5\ndump\n";                                          // 2
    auto r = runScript(script, {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    Board waiting = boardOf(r, 0), granted = boardOf(r, 1), closed = boardOf(r, 2);
    ASSERT_TRUE(waiting.complete && granted.complete && closed.complete);
    EXPECT_EQ(waiting.hintCounter->content, "Level2_HintNo_4.png");
    EXPECT_EQ(granted.hintCounter->content, "Level2_HintNo_2.png");
    EXPECT_EQ(closed.popup->sx, 0);
    EXPECT_TRUE(grantedAfterVideo(r));
    EXPECT_EQ(r.count("settings set AllowApplovin false"), 2);
}

TEST(Level2, BackKeyWhileWaitingForVideoEndsPollingAndOpensNoExitPopup)
{
    std::string script = "frames 2\n";
    for (int i = 0; i < 4; ++i) script += tapHint();
    script += "wait 0.5\n" + tapVideo() + "frames 2\n" + backKey() + "frames 2\n";
    script += "setting AllowApplovin bool true\nwait 1\ndump\n";  // 0: no polling left
    script += tapClose() + "wait 1\ndump\n";                      // 1: closed by hand
    script += backKey() + "frames 2\ndump\n";                     // 2: now back opens the exit popup
    auto r = runScript(script, {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 3u);
    Board waiting = boardOf(r, 0), closed = boardOf(r, 1);
    ASSERT_TRUE(waiting.complete && closed.complete);
    EXPECT_EQ(r.find("Layer", "ExitPopoupView", 0), nullptr);
    EXPECT_EQ(waiting.popup->sx, 1);
    EXPECT_EQ(waiting.hintCounter->content, "Level2_HintNo_4.png");
    EXPECT_TRUE(r.has("sfx stop-all"));
    EXPECT_EQ(closed.popup->sx, 0);
    EXPECT_EQ(closed.hintCounter->content, "Level2_HintNo_4.png");
    EXPECT_NE(r.find("Layer", "ExitPopoupView", 2), nullptr);
    EXPECT_EQ(r.count("settings set AllowApplovin false"), 1);  // the launch only: the reward waits
    EXPECT_NE(settingsWithoutSpaces(r).find("\"AllowApplovin\":true"), std::string::npos) << r.settingsAfter;
}

// --- pictures ---

TEST(Level2, ScreenshotsMidDragAndWithWordsFound)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(LUMORA_ASSETS_DIR).parent_path() / "shots";
    fs::create_directories(dir);
    const std::string midDrag = (dir / "Level2_mid_drag.png").string(), found = (dir / "Level2_found.png").string();
    fs::remove(midDrag);
    fs::remove(found);
    std::string script = "frames 2\n";
    for (int n : {0, 1, 4, 8, 14}) script += dragWord(kPuzzle1[n]);  // ALLAH, MUHAMMAD, NABI, BAITULLAH, JAHANNAM
    std::vector<Cell> bismillah = cellsOf(kPuzzle1[2]);
    script += dragThrough({bismillah.begin(), bismillah.begin() + 5}, false) + "shot " + midDrag + "\n";
    script += "up 0 0\nframes 1\n" + dragWord(kPuzzle1[2]) + "wait 1\nshot " + found + "\n";
    auto r = runScript(script, {.scene = "Level2"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_GT(fs::file_size(midDrag), 0u);
    EXPECT_GT(fs::file_size(found), 0u);
}
