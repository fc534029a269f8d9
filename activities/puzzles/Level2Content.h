// Level2Content.h: the word search's two puzzles, its colours, its layout and the
// opacity values that hold the state of cells and words.
//
// Rows, columns, word numbers and colour numbers count from 1, as the game and its
// log do; the arrays below are 0-based, so entry n - 1 holds number n.
#pragma once
#include <array>
#include <string_view>

#include "activities/puzzles/MoreHintsPopup.h"
#include "app/DesignPos.h"
#include "app/ScreenFrame.h"
#include "engine/Engine.h"

namespace lumora::wordsearch {

inline constexpr int kRows = 11;
inline constexpr int kCols = 13;
inline constexpr int kWords = 16;

// The way a word runs from its first letter. Words are never diagonal.
enum class Dir { Right, Left, Down, Up };

struct Placement {
    std::string_view word;
    int row, col;  // the first letter's cell
    Dir dir;
};

struct Puzzle {
    std::array<std::string_view, kRows> rows;  // row 1 at the top, 13 letters each
    std::array<Placement, kWords> words;       // in list order
};

inline constexpr std::array<Puzzle, 2> kPuzzles{{
    {{"ABRXAJAHANNAM", "NABIHALLIMSIB", "ALADHANLGHUSL", "WLSJUMUAHJTJG", "LAQRHEQRGAQRA", "IHKAIAHCANHAA",
      "YOABJACAJNNTM", "AYAXAGATJAPYO", "PANHBUMRAHEVD", "BAITULLAHOIRB", "LIZMUHAMMADTA"},
     {{{"ALLAH", 2, 2, Dir::Down},
       {"MUHAMMAD", 11, 4, Dir::Right},
       {"BISMILLAH", 2, 13, Dir::Left},
       {"JUMUAH", 4, 4, Dir::Right},
       {"NABI", 2, 1, Dir::Right},
       {"HIJAB", 5, 5, Dir::Down},
       {"UMRAH", 9, 6, Dir::Right},
       {"HAJJ", 10, 9, Dir::Up},
       {"BAITULLAH", 10, 1, Dir::Right},
       {"EID", 9, 11, Dir::Down},
       {"JANNAH", 4, 10, Dir::Down},
       {"ADHAN", 3, 3, Dir::Right},
       {"SABR", 4, 3, Dir::Up},
       {"GHUSL", 3, 9, Dir::Right},
       {"JAHANNAM", 1, 6, Dir::Right},
       {"AWLIYA", 3, 1, Dir::Down}}}},
    {{"ISTIGHFARNNAM", "KACFHALLAWTAF", "HLFTHLNLMDGHA", "ULBAUAUAHJTJT", "TAJRHLQHARTIF", "BJANAZAHIJABD",
      "AOABJACAMNNTI", "HADITHFATIHAJ", "HARAMIMHAKINS", "MAKKAHLAAOIRA", "DHIKRHAMHAKIM"},
     {{{"DHIKR", 11, 1, Dir::Right},
       {"FATIHA", 8, 7, Dir::Right},
       {"FATWA", 2, 13, Dir::Left},
       {"FITRAH", 5, 13, Dir::Left},
       {"HARAM", 9, 1, Dir::Right},
       {"HALAL", 1, 6, Dir::Down},
       {"HAKIM", 11, 9, Dir::Right},
       {"HADITH", 8, 1, Dir::Right},
       {"HIJAB", 6, 8, Dir::Right},
       {"IFTAR", 1, 4, Dir::Down},
       {"ISTIGHFAR", 1, 1, Dir::Right},
       {"JANAZAH", 6, 2, Dir::Right},
       {"NIKAH", 9, 12, Dir::Left},
       {"KHUTBAH", 2, 1, Dir::Down},
       {"MAKKAH", 10, 1, Dir::Right},
       {"MASJID", 11, 13, Dir::Up}}}},
}};

// A word's table row must agree with its grid: checked when the game is compiled.
constexpr bool liesInGrid(const Puzzle& p, const Placement& w)
{
    const int dr = w.dir == Dir::Down ? 1 : w.dir == Dir::Up ? -1 : 0;
    const int dc = w.dir == Dir::Right ? 1 : w.dir == Dir::Left ? -1 : 0;
    for (int i = 0; i < static_cast<int>(w.word.size()); ++i) {
        const int r = w.row + i * dr, c = w.col + i * dc;
        if (r < 1 || r > kRows || c < 1 || c > kCols) return false;
        if (p.rows[r - 1].size() != kCols || p.rows[r - 1][c - 1] != w.word[i]) return false;
    }
    return true;
}
constexpr bool allWordsLieInGrid()
{
    for (const auto& p : kPuzzles)
        for (const auto& w : p.words)
            if (!liesInGrid(p, w)) return false;
    return true;
}
static_assert(allWordsLieInGrid(), "a word of the puzzle tables does not match its grid");

// Colour n goes to the n-th word found. Colour 3 tints every square at creation, so
// it is the colour of the drag highlight; colour 1 is the hint flash.
inline constexpr std::array<lum::Color3, 17> kWordColours{{
    // clang-format off
    {198, 247, 215}, {230, 255, 204}, {255, 204, 204}, {255, 224, 179}, {255, 204, 238},
    {235, 204, 255}, {252, 163, 252}, {221, 211, 187}, {204, 204, 255}, {255, 230, 242},
    {204, 230, 255}, {255, 232, 169}, {238, 255, 204}, {204, 255, 242}, {236, 216, 198},
    {190, 203, 244}, {190, 244, 203},
    // clang-format on
}};
inline constexpr int kDragColour = 3;
inline constexpr int kHintColour = 1;

// --- state held in the nodes ---
// The handlers read a cell's state back from its nodes, so these values are the
// board. 254 looks like 255 on screen: only the code tells them apart.
inline constexpr int kLetterFree = 255;       // not collected by the current drag
inline constexpr int kLetterCollected = 254;  // collected by the current drag
inline constexpr int kSquareHidden = 0;
inline constexpr int kSquareCollected = 150;  // dragged over, not part of a found word
inline constexpr int kSquareFound = 255;      // part of a found word (or mid hint flash)
inline constexpr int kWordOpen = 255;
inline constexpr int kWordFound = 254;
// Node tags of the first-letter cells until a hint has shown them.
inline constexpr int kHintMark = 2;
inline constexpr int kNoMark = 0;

// --- grid layout ---
inline constexpr std::array<float, kCols> kColumnX{37, 93, 150, 209, 265, 323, 379, 437, 496, 552, 610, 666, 726};
inline constexpr std::array<float, kRows> kRowY{808, 748, 686, 626, 564, 503, 442, 382, 321, 261, 200};
// Two cells sit a unit above their row.
struct CellNudge {
    int row, col;
    float y;
};
inline constexpr std::array<CellNudge, 2> kCellNudges{{{7, 7, 444}, {11, 12, 201}}};

inline constexpr float kSquareScale = 0.64f;  // not multiplied by the scale factors
// Two neighbouring collected squares grow into one bar, wide or tall.
inline constexpr lum::Vec2 kJoinedAcross{0.67f, 0.7f};
inline constexpr lum::Vec2 kJoinedUpDown{0.64f, 0.78f};

// Neighbours in the order a reached cell looks for collected ones: left, below,
// right, above (rows count downwards).
struct Neighbour {
    int dr, dc;
    lum::Vec2 joinedScale;
};
inline constexpr std::array<Neighbour, 4> kNeighbours{{
    {0, -1, kJoinedAcross},
    {1, 0, kJoinedUpDown},
    {0, 1, kJoinedAcross},
    {-1, 0, kJoinedUpDown},
}};

inline constexpr const char* kFont = "GOTHICB.TTF";
inline constexpr float kLetterSize = 45;
inline constexpr float kWordSize = 20;
inline constexpr lum::Color3 kTextColour{86, 86, 86};
inline constexpr int kSquareZ = 0;
inline constexpr int kLetterZ = 2;
inline constexpr int kWordZ = 80;

// The word list reads in four rows of four, left to right.
inline constexpr std::array<DesignPos, kWords> kWordLabelPos{{
    // clang-format off
    {78, 112}, {280, 112}, {494, 112}, {704, 112},
    {78, 82},  {272, 82},  {490, 82},  {704, 82},
    {80, 51},  {275, 51},  {490, 51},  {705, 51},
    {73, 21},  {271, 21},  {489, 21},  {705, 21},
    // clang-format on
}};

inline constexpr DesignPos kBackgroundPos{384, 512};
inline constexpr DesignPos kGridPanelPos{386, 504};
inline constexpr DesignPos kWordPanelPos{386, 65};

// --- hints ---
inline constexpr int kHintsBeforeVideo = 3;     // HintCount at which the button offers a video
inline constexpr int kHintCountAfterVideo = 1;  // a video is worth two more hints
inline constexpr DesignPos kHintButtonPos{729, 887};
inline constexpr DesignPos kHintCounterPos{702, 886};
inline constexpr int kHintZ = 2;
// Picture n shows n - 1 hints used; the first shows on every entry.
inline constexpr const char* kHintCounterImage = "Level2_HintNo_%d.png";
// A hint: the letter pulses and its square flashes, three times together.
inline constexpr int kHintFlashes = 3;
inline constexpr float kHintPulseHalf = 0.3f;
inline constexpr float kHintPulseScale = 1.2f;
inline constexpr float kHintFlashSeconds = 0.6f;

// --- celebration ---
inline constexpr lum::Vec2 kStarsPosPoints{384, 512};
inline constexpr float kStarsSeconds = 0.5f;
inline constexpr int kStarsZ = 0;
inline constexpr float kNextPuzzleFade = 0.5f;

// --- files ---
inline constexpr const char* kBackgroundImage = "Level2_Bg.png";
inline constexpr const char* kGridPanelImage = "Level2_panel.png";
inline constexpr const char* kWordPanelImage = "Level2_AnsPanel.png";
inline constexpr const char* kSquareImage = "square.png";
inline constexpr const char* kHintButtonImage = "Level2_Hint.png";
inline constexpr const char* kFoundSound = "put.mp3";
inline constexpr const char* kSolvedSound = "success_elegant_01.mp3";
inline constexpr const char* kHintSound = "blub.mp3";
inline constexpr const char* kStarsParticles = "successStarsParticles.plist";

// The more-hints popup: appears whole and fades in.
inline constexpr int kPopupZ = 100;
inline constexpr MoreHintsLook kMoreHintsLook{
    .backdrops = {"MoreHintBg.png", "MoreHintPop.png"},
    .backdropAt = {384, 512},
    .closeAt = {502, 409},
    .videoAt = {261, 409},
    .z = kPopupZ,
    .motion = PopupMotion::Fade,
    .openSeconds = 0.3f,
    .closeSeconds = 0.3f,
    .rewardCloseSeconds = 0.3f,
    .buttonSound = kHintSound,
    .buttonVolume = std::nullopt,
    .squeezeSeconds = 0.2f,
    .releaseSeconds = 0.3f,
    .bounce = false,
};

inline constexpr const char* kLayoutLog = " lblansWords[1]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

// No more-apps button here (the hint button sits in its corner), and the update
// runs only while a video reward is awaited.
inline constexpr FrameOptions kWordSearchFrame{.perFrameUpdate = false, .hideMoreApps = true};

}  // namespace lumora::wordsearch
