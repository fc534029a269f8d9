// Level10Content.h: the second set of learning cards: 13 cards, two to a page, so
// the last page holds card 13 alone in the upper slot.
#pragma once
#include <array>

#include "CardPagerContent.h"

namespace lumora::level10 {

// The upper and the lower card of a page.
inline constexpr std::array<DesignPos, 2> kSlotPos{{{375, 624}, {375, 230}}};

inline constexpr PagerDef kPager{
    .background = "Level10_Bg.png",
    .title = nullptr,
    .titlePos = {},
    .cardImage = "Level10_Learn_%d.png",
    .cards = 13,
    .slots = kSlotPos,
    .buttonY = 425,
    .cardSound = "playful_navigation_09.mp3",
    .cardWords = "Level10_Words_%d.mp3",
};

}  // namespace lumora::level10
