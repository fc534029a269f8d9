// Level6Content.h: the spelling board's words and cell positions, the keyboard,
// the word list and the look of the board.
//
// Words, letters and keys are numbered from 1 in the game and in its layout log;
// the tables below hold them in that order (row 0 is word 1, key 0 is "A").
// Positions are DesignPos (design units, placed through Screen::design()) or
// lum::Vec2 (points).
#pragma once
#include <array>
#include <string_view>

#include "activities/puzzles/MoreHintsPopup.h"
#include "app/DesignPos.h"
#include "app/ScreenFrame.h"
#include "engine/Engine.h"

namespace lumora::spelling {

// No more-apps button here, and the per-frame update runs only while a video
// reward is awaited (as in the word search).
inline constexpr FrameOptions kSpellingFrame{.perFrameUpdate = false, .hideMoreApps = true};

inline constexpr int kWordCount = 15;
inline constexpr int kMaxLetters = 9;
inline constexpr int kKeyCount = 26;
inline constexpr int kCellCount = 82;  // one label a letter; two places hold two labels

enum class Runs { Down, Right };

// One word of the board and where each of its letters stands, first letter first.
struct BoardWord {
    std::string_view word;
    Runs runs;
    std::array<DesignPos, kMaxLetters> cells;
};

inline constexpr std::array<BoardWord, kWordCount> kWords{{
    {"ALLAH", Runs::Down, {{{46, 727}, {44, 678}, {45, 635}, {45, 592}, {43, 545}}}},
    {"NABI", Runs::Down, {{{146, 724}, {148, 682}, {148, 636}, {148, 591}}}},
    {"BAITULLAH",
     Runs::Down,
     {{{201, 816}, {202, 772}, {202, 728}, {201, 681}, {201, 635}, {202, 590}, {200, 545}, {201, 500}, {201, 455}}}},
    {"SABR", Runs::Down, {{{97, 544}, {97, 500}, {96, 454}, {96, 411}}}},
    {"MUHAMMAD",
     Runs::Right,
     {{{305, 727}, {355, 726}, {410, 726}, {459, 727}, {515, 728}, {564, 726}, {616, 727}, {669, 725}}}},
    {"RAHIM", Runs::Right, {{{306, 681}, {355, 680}, {409, 680}, {458, 680}, {515, 681}}}},
    {"SAHABAH", Runs::Right, {{{304, 589}, {359, 589}, {409, 590}, {461, 590}, {511, 590}, {566, 591}, {617, 590}}}},
    {"BASIRAH", Runs::Right, {{{256, 544}, {307, 547}, {356, 545}, {406, 545}, {459, 546}, {517, 547}, {567, 546}}}},
    {"DARUD", Runs::Down, {{{723, 683}, {724, 636}, {719, 590}, {720, 547}, {721, 499}}}},
    {"GHUSL", Runs::Down, {{{669, 499}, {670, 457}, {670, 409}, {670, 365}, {669, 320}}}},
    {"MAZIL", Runs::Right, {{{461, 321}, {516, 322}, {563, 321}, {615, 321}, {668, 319}}}},
    {"HARAM", Runs::Down, {{{463, 500}, {463, 457}, {461, 411}, {463, 365}, {461, 321}}}},
    {"IMAN", Runs::Right, {{{201, 321}, {250, 320}, {302, 321}, {357, 321}}}},
    {"ISLAM", Runs::Right, {{{148, 365}, {200, 366}, {251, 365}, {305, 366}, {358, 366}}}},
    {"HAJJ", Runs::Down, {{{44, 456}, {46, 411}, {46, 365}, {44, 321}}}},
}};

// Every letter of a word has a cell and no cell is left over.
consteval bool wordsFitTheirCells()
{
    int cells = 0;
    for (const auto& w : kWords) {
        if (w.word.empty() || w.word.size() > kMaxLetters) return false;
        for (size_t k = 0; k < kMaxLetters; ++k) {
            bool placed = w.cells[k] != lum::Vec2{};
            if (placed != (k < w.word.size())) return false;
        }
        cells += static_cast<int>(w.word.size());
    }
    return cells == kCellCount;
}
static_assert(wordsFitTheirCells());

// Two labels stand for the same board cell when they are this close on both axes
// (points): the shared cells are placed a point or two apart in the two words.
inline constexpr float kSamePlace = 10;

// --- word list under the board ---
// x is a design value; y is a fixed amount in points plus a design value.
struct ListSlot {
    float x;
    float yPoints;
    float yDesign;
};
inline constexpr int kListSlots = 16;  // the 16th stays empty
inline constexpr std::array<ListSlot, kListSlots> kWordList{{
    // clang-format off
    {78, 150, 112}, {275, 150, 112}, {494, 150, 112}, {704, 150, 112},
    {78, 155, 82},  {275, 155, 82},  {490, 155, 82},  {704, 155, 82},
    {80, 160, 51},  {275, 160, 51},  {490, 160, 51},  {705, 160, 51},
    {73, 165, 21},  {271, 165, 21},  {489, 165, 21},  {705, 165, 21},
    // clang-format on
}};

// --- keyboard: key i carries the letter 'A' + i ---
inline constexpr std::array<DesignPos, kKeyCount> kKeyPos{{
    // clang-format off
    // A ... L
    {57, 135}, {114, 135}, {175, 135}, {234, 135}, {291, 135}, {351, 135},
    {416, 135}, {475, 135}, {530, 135}, {597, 135}, {654, 135}, {708, 135},
    // M ... T
    {171, 83}, {235, 83}, {292, 83}, {352, 83}, {413, 83}, {473, 83}, {533, 83}, {593, 83},
    // U ... Z
    {234, 29}, {291, 29}, {351, 29}, {415, 29}, {475, 29}, {531, 29},
    // clang-format on
}};
inline constexpr const char* kKeyAreaImage = "square.png";
inline constexpr float kKeyAreaScale = 0.6f;
inline constexpr const char* kKeyFont = "Heavitas.ttf";
inline constexpr float kKeyFontSize = 40;
// The held letter floats this far (points) above the finger, where the child sees it.
inline constexpr float kLiftAboveFinger = 60;

// --- look of the board ---
inline constexpr const char* kBoardFont = "GOTHICB.TTF";
inline constexpr float kBoardFontSize = 40;
inline constexpr float kListFontSize = 20;
inline constexpr const char* kDoneListFont = "tt0310m_.ttf";  // struck through
inline constexpr float kDoneListFontSize = 20;
inline constexpr lum::Color3 kLetterColour{30, 74, 70};  // word not complete yet
inline constexpr lum::Color3 kDoneColour{13, 49, 46};    // letter of a complete word
inline constexpr lum::Color3 kHintColour = lum::colors::kWhite;

// A cell's state is its label's opacity: 0 hidden, 255 shown. A right drop sets
// 254 at once (the cell counts as shown) and fades in to 255.
inline constexpr uint8_t kHidden = 0;
inline constexpr uint8_t kShown = 255;
inline constexpr uint8_t kDropped = 254;

// z-orders on the screen
inline constexpr int kKeyAreaZ = -1;
inline constexpr int kLetterZ = 2;
inline constexpr int kDoneLetterZ = 3;
inline constexpr int kHeldLetterZ = 20;
inline constexpr int kHeldShadowZ = 19;
inline constexpr int kPopupZ = 100;

// --- hint button, counter and the more-hints popup ---
inline constexpr const char* kBackgroundImage = "Level6_Bg.png";
inline constexpr DesignPos kBackgroundPos{384, 512};
inline constexpr const char* kHintButtonImage = "Img_Hint_1.png";
inline constexpr DesignPos kHintButtonPos{729, 887};
// Dimmed once no letter is left to reveal.
inline constexpr uint8_t kHintSpent = 150;
inline constexpr const char* kCounterFont = "tt0310m_.ttf";
inline constexpr float kCounterFontSize = 35;
inline constexpr DesignPos kCounterPos{710, 885};
inline constexpr DesignPos kPopupClosePos{502, 459};  // button 1
inline constexpr DesignPos kPopupVideoPos{261, 459};  // button 2
inline constexpr int kRewardHints = 2;

// --- sounds ---
inline constexpr const char* kMusic = "bg_music_crossword.mp3";
inline constexpr float kQuietEffects = 0.1f;
inline constexpr float kLoudEffects = 0.4f;
inline constexpr const char* kHintSound = "blub.mp3";
inline constexpr const char* kPopSound = "pop_13.mp3";
inline constexpr const char* kPickSound = "tool_pick_up.mp3";
inline constexpr const char* kRevealSound = "glossy_interface_01.mp3";
inline constexpr const char* kPutSound = "put.mp3";

// --- timing (seconds) ---
inline constexpr float kFirstCheck = 0.5f;
inline constexpr float kCheckEvery = 1.0f;
inline constexpr float kDropFade = 0.2f;

// The more-hints popup: grows from the centre; a button press bounces.
inline constexpr MoreHintsLook kMoreHintsLook{
    .backdrops = {"MoreHintBg_1.png", nullptr},
    .backdropAt = {384, 512},
    .closeAt = kPopupClosePos,
    .videoAt = kPopupVideoPos,
    .z = kPopupZ,
    .motion = PopupMotion::Grow,
    .openSeconds = 0.3f,
    .closeSeconds = 0.4f,
    .rewardCloseSeconds = 0.3f,
    .buttonSound = kPopSound,
    .buttonVolume = kLoudEffects,
    .squeezeSeconds = 0.2f,
    .releaseSeconds = 0.2f,
    .bounce = true,
};

inline constexpr const char* kLayoutLog = "Pos_Spells[%d][%d]=(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::spelling
