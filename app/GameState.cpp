/*
 * The run's shared values as namespace-scope variables, with a reset that assigns each its initial
 * value again; a changed default must change in both lists.
 */
#include "GameState.h"

namespace lumora {

bool isExitShow = false;
int whichIslamicLevel = 1;
int adCounterTest = 0;
int whichLevel = 0;
int Level2WhichNo = 1;
int HintCount = 0;
int totalHint = 3;
float LyrX = 0;
float viewScaleY = 0;
std::string AndroidJniPackage;

void resetGameState()
{
    isExitShow = false;
    whichIslamicLevel = 1;
    adCounterTest = 0;
    whichLevel = 0;
    Level2WhichNo = 1;
    HintCount = 0;
    totalHint = 3;
    LyrX = 0;
    viewScaleY = 0;
    AndroidJniPackage.clear();
}

}  // namespace lumora
