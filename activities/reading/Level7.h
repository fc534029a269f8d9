// Level7: the first set of learning cards, a card pager of 26 cards.
#pragma once
#include "CardPager.h"

namespace lumora {

class Level7 : public CardPager {
    LUMORA_SCREEN(Level7)
public:
    Level7();
};

}  // namespace lumora
