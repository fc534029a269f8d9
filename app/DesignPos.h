// A place on the 768 x 1024 design canvas, which Screen::design() scales to the
// window. Content rows hold a place as DesignPos when it scales with the window
// and as lum::Vec2 when it is in points, so the row's type says which it is and
// only a DesignPos goes through design().
#pragma once
#include "engine/core/Types.h"

namespace lumora {

struct DesignPos : lum::Vec2 {
    constexpr DesignPos() = default;
    constexpr DesignPos(float x_, float y_) : lum::Vec2(x_, y_) {}
};

}  // namespace lumora
