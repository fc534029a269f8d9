// The state shared between screens for one run of the app. Nothing of it is
// saved; resetGameState() is the one place that knows the starting values.
#pragma once
#include <string>

namespace lumora {

extern bool isExitShow;                // the exit popup is showing
extern int whichIslamicLevel;          // activity button last chosen, 1 ... kActivityCount
extern int adCounterTest;              // activity choices since launch
extern int whichLevel;                 // sub-state within an activity (tracing path, 5 pillars, 6 spelling)
extern int Level2WhichNo;              // word-search puzzle shown, 1 or 2
extern int HintCount;                  // word-search hints used
extern int totalHint;                  // spelling hints left
extern float LyrX;                     // drag value of the pillars column
extern float viewScaleY;               // vertical squeeze for the banner
extern std::string AndroidJniPackage;  // class path of the platform activity

void resetGameState();

}  // namespace lumora
