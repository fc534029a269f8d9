// Level4Content.h: the letters activity: 30 letter cards, twelve to a page in
// three columns and four rows, each speaking its own letter, and the attention
// animation that plays on one letter of the page every 1.1 s.
#pragma once
#include <array>

#include "CardPagerContent.h"

namespace lumora::level4 {

// Reading order, rows from the top.
inline constexpr std::array<DesignPos, 12> kSlotPos{{
    // clang-format off
    {187, 667}, {386, 667}, {582, 666},
    {186, 491}, {387, 491}, {582, 491},
    {186, 315}, {388, 315}, {581, 315},
    {187, 141}, {387, 142}, {583, 140},
    // clang-format on
}};

inline constexpr PagerDef kPager{
    .background = "Level4_Bg.png",
    .title = "Level4_Title.png",
    .titlePos = {384, 835},
    .cardImage = "Level4_Letters_%d.png",
    .cards = 30,
    .slots = kSlotPos,
    .buttonY = 403,
    .cardSound = "AlphaBatSounds_%d.mp3",
};

// Each page has its own way of drawing the eye to a letter.
enum class Attention { FlipLeftRight, Pulse, FlipTopBottom };
struct PageAttention {
    int firstCard, lastCard;  // drawn from uniformly, both ends included
    Attention kind;
};
inline constexpr std::array<PageAttention, 3> kAttention{{
    {1, 12, Attention::FlipLeftRight},
    {13, 24, Attention::Pulse},
    {25, 30, Attention::FlipTopBottom},
}};
static_assert(kAttention.size() == pager::pageCount(kPager));

inline constexpr float kAttentionFirst = 0.5f;
inline constexpr float kAttentionEvery = 1.1f;
inline constexpr float kAttentionStep = 0.3f;

}  // namespace lumora::level4
