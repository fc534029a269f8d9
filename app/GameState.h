// What the screens share for one run of the app. GameApp owns the one
// instance and screens reach it through Screen::game(). Nothing of it is
// saved; the initialisers below are the starting values, so a fresh run is
// GameState{}.
#pragma once
#include <string>

namespace lumora {

struct GameState {
    bool isExitShow = false;    // the exit popup is showing
    int whichIslamicLevel = 1;  // activity button last chosen, 1 ... kActivityCount
    int adCounterTest = 0;      // activity choices since launch
    // One name, three meanings; it holds what the screen that wrote it last meant:
    //   Level9: the path being traced, 1 ... 3;
    //   Level5: kPillarsLevel once it is made (the exit popup then silences
    //           the pillars' narration before it leaves);
    //   Level6: kSpellingLevel once it is made (nothing reads it).
    int whichLevel = 0;
    int Level2WhichNo = 1;          // word-search puzzle shown, 1 or 2
    int HintCount = 0;              // word-search hints used
    int totalHint = 3;              // spelling hints left
    float LyrX = 0;                 // drag value of the pillars column
    float viewScaleY = 0;           // vertical squeeze for the banner
    std::string AndroidJniPackage;  // class path of the platform activity, set at launch
};

inline constexpr int kPillarsLevel = 5;
inline constexpr int kSpellingLevel = 6;

}  // namespace lumora
