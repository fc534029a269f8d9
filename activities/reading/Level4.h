// Level4: the letters activity, a card pager with a fixed title whose letters
// speak when tapped; every 1.1 s one letter of the page plays an attention
// animation.
#pragma once
#include "CardPager.h"

namespace lumora {

class Level4 : public CardPager {
    LUMORA_SCREEN(Level4)
public:
    Level4();
    // One step of the attention animation; the scheduler runs it.
    void randomAlpha();

protected:
    void onCardsAdded() override;
};

}  // namespace lumora
