// CardPagerContent.h: what a picture-card pager is made of. The letters and the
// two sets of learning cards share one design; each screen's table (Level4Content.h,
// Level7Content.h, Level10Content.h) says how it differs. Cards, slots and pages
// of the tables number from 1; the page index the screen keeps is 0-based.
#pragma once
#include <span>

#include "app/DesignPos.h"
#include "engine/Engine.h"

namespace lumora {

struct PagerDef {
    const char* background;
    const char* title;  // nullptr: no title
    DesignPos titlePos;
    const char* cardImage;  // "%d": the card number
    int cards;
    std::span<const DesignPos> slots;  // card places on one page
    float buttonY;                     // points, not scaled
    const char* cardSound;             // "%d", where present: the card number
    const char* cardWords = nullptr;   // "%d": the card number; said after the sound (nullptr: none)
};

namespace pager {

inline constexpr const char* kNextImage = "Level4_Next.png";
inline constexpr const char* kPrevImage = "Level4_Prev.png";
inline constexpr const char* kButtonSound = "blub.mp3";
inline constexpr float kNextX = 718, kPrevX = 50;
inline constexpr int kButtonZ = 10;  // over the cards
// A tapped card and a pressed arrow shrink to kPulseScale and back.
inline constexpr float kPulseScale = 0.8f, kCardPulseTime = 0.2f, kButtonPulseTime = 0.3f;
inline constexpr DesignPos kBackgroundPos{384, 512};

// A button's opacity is its state: only 255 reacts.
inline constexpr int kActive = 255;
inline constexpr int kInactive = 150;

// Pages lie one screen width apart; the strip moves by whole points.
inline constexpr float kPageWidth = 768;
inline constexpr float kPageMoveSeconds = 0.5f;

// A card's words start as its sound fades (their file opens on the first word),
// and one card's words are never heard over another's.
inline constexpr float kWordsAfterSound = 0.3f;
inline constexpr const char* kWordsTimer = "cardWords";

inline constexpr const char* kLayoutLog = "Img_AlphaBat[%d]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

constexpr int pageCount(const PagerDef& d)
{
    const int s = static_cast<int>(d.slots.size());
    return (d.cards + s - 1) / s;
}

}  // namespace pager
}  // namespace lumora
