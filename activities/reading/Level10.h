// Level10: the second set of learning cards, a card pager of 13 cards.
#pragma once
#include "CardPager.h"

namespace lumora {

class Level10 : public CardPager {
    LUMORA_SCREEN(Level10)
public:
    Level10();
};

}  // namespace lumora
