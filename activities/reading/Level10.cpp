// Level10: the card pager with the second set of learning cards.
#include "Level10.h"

#include "Level10Content.h"

namespace lumora {

LUMORA_SCREEN_FACTORY(Level10)

Level10::Level10() : CardPager(level10::kPager) {}

}  // namespace lumora
