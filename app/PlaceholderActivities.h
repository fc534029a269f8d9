// Stand-ins for activities whose screens are not written yet: the activity's
// class name (so the trace and the dump show it), the settings panel, the back
// key and the exit popup, and nothing else. ScreenTable picks the real class
// as soon as its header exists.
#pragma once
#include "Screen.h"

namespace lumora {

template <int N>
class PlaceholderActivity : public Screen {
public:
    static PlaceholderActivity* create();
    static lum::Scene* createScene();
    const char* className() const override;
    bool init() override;
    void onKeyReleased(int keyCode) override;
};

}  // namespace lumora
