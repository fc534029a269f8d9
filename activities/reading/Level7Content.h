// Level7Content.h: the first set of learning cards: 26 cards, two to a page.
#pragma once
#include <array>

#include "CardPagerContent.h"

namespace lumora::level7 {

// The upper and the lower card of a page.
inline constexpr std::array<DesignPos, 2> kSlotPos{{{375, 624}, {375, 230}}};

inline constexpr PagerDef kPager{
    .background = "Level7_Bg.png",
    .title = nullptr,
    .titlePos = {},
    .cardImage = "Level7_Learn_%d.png",
    .cards = 26,
    .slots = kSlotPos,
    .buttonY = 425,
    .cardSound = "playful_navigation_09.mp3",
    .cardWords = "Level7_Words_%d.mp3",
};

}  // namespace lumora::level7
