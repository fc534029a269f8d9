// The game's one seeded generator.
#include "engine/core/Random.h"

namespace lum {

Random& Random::get()
{
    static Random r;
    return r;
}

}  // namespace lum
