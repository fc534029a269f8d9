// Level7: the card pager with the first set of learning cards.
#include "Level7.h"

#include "Level7Content.h"

namespace lumora {

LUMORA_SCREEN_FACTORY(Level7)

Level7::Level7() : CardPager(level7::kPager) {}

}  // namespace lumora
