// The places that tests tap, by what is there. They come from the game's own
// content tables, so a moved button moves its tests along; a test that checks
// where a button stands keeps its own hand-written numbers instead.
//
// Design units of a screen no banner squeezes, where design and view coincide.
// Pass one to scenario::tap (Steps.h): tap(target::popupNo).
#pragma once
#include <cstddef>

#include "activities/puzzles/Level2Content.h"
#include "activities/puzzles/Level6Content.h"
#include "activities/reading/Level1Content.h"
#include "activities/reading/Level3Content.h"
#include "activities/reading/Level4Content.h"
#include "activities/reading/Level5Content.h"
#include "activities/reading/Level7Content.h"
#include "corner/Corner.h"
#include "corner/Gate.h"
#include "engine/core/Types.h"
#include "menus/ExitPopoupViewContent.h"
#include "menus/LevelScreenContent.h"
#include "menus/setting_penalContent.h"

namespace target {

constexpr lum::Vec2 middleOf(const lum::Rect& r) { return {r.midX(), r.midY()}; }

// --- every activity: its settings panel and the exit popup ---

// The panel's places are points: the panel does not scale them.
inline constexpr lum::Vec2 panelBack = lumora::settingpanel::kBackPosPoints;
inline constexpr lum::Vec2 panelMoreApps = lumora::settingpanel::kMoreAppsPosPoints;

// No stands a fixed offset right of the canvas's middle; yes and more apps at fixed points.
inline constexpr lum::Vec2 popupYes{lumora::exitpopup::kYesXPoints, lumora::exitpopup::kButtonRowY};
inline constexpr lum::Vec2 popupNo{lum::kDesignSize.width / 2 + lumora::exitpopup::kNoOffsetPoints,
                                   lumora::exitpopup::kButtonRowY};
inline constexpr lum::Vec2 popupMoreApps = lumora::exitpopup::kMoreAppsPosPoints;

// --- the activity selection ---

// The current page's button: whichever activity the strip has centred.
inline constexpr lum::Vec2 selectionButton{lumora::selection::kStripX, lumora::selection::kStripY};
inline constexpr lum::Vec2 selectionNext = lumora::selection::kNextPos;
inline constexpr lum::Vec2 selectionHome = lumora::selection::kHomePosPoints;
inline constexpr lum::Vec2 selectionMoreApps = lumora::selection::kMoreAppsPosPoints;

// --- the puzzles' hints and their more-hints popups ---

inline constexpr lum::Vec2 wordSearchHint = lumora::wordsearch::kHintButtonPos;
inline constexpr lum::Vec2 wordSearchVideo = lumora::wordsearch::kMoreHintsLook.videoAt;
inline constexpr lum::Vec2 spellingHint = lumora::spelling::kHintButtonPos;
inline constexpr lum::Vec2 spellingVideo = lumora::spelling::kPopupVideoPos;
inline constexpr lum::Vec2 spellingClose = lumora::spelling::kPopupClosePos;

// --- the reading activities, on their first page ---

inline constexpr lum::Vec2 storyNext = lumora::level1::kNextPos;
inline constexpr lum::Vec2 storyPrev = lumora::level1::kPrevPos;
// The prayers' arrows stand a fixed number of points lower (yOnScreen), here at POSY 1.
inline constexpr lum::Vec2 prayerNext{lumora::level3::kNextPos.x,
                                      lumora::level3::yOnScreen(lumora::level3::kNextPos.y, 1)};
inline constexpr lum::Vec2 prayerPrev{lumora::level3::kPrevPos.x,
                                      lumora::level3::yOnScreen(lumora::level3::kPrevPos.y, 1)};
// Pillar n (from 1) while the column rests where it starts.
constexpr lum::Vec2 pillar(int n) { return lumora::level5::kPillarPos[static_cast<size_t>(n - 1)]; }
inline constexpr lum::Vec2 firstLetter = lumora::level4::kSlotPos[0];
// The learning cards' upper slot; the manners cards share their layout.
inline constexpr lum::Vec2 firstCard = lumora::level7::kSlotPos[0];

// --- the grown-ups' corner: its buttons are boxes, tapped in the middle ---

inline constexpr lum::Vec2 cornerBack = middleOf(lumora::corner::Corner::kBackButton);
inline constexpr lum::Vec2 cornerMusic = middleOf(lumora::corner::Corner::kMusicButton);
inline constexpr lum::Vec2 cornerQuieter = middleOf(lumora::corner::Corner::kQuieterButton);
inline constexpr lum::Vec2 cornerMoreApps = middleOf(lumora::corner::Corner::kMoreAppsButton);
// The gate's answer at `place`, in the order its log line lists the answers.
constexpr lum::Vec2 gateAnswer(int place)
{
    return middleOf(lumora::corner::Gate::kAnswerButtons[static_cast<size_t>(place)]);
}

}  // namespace target
