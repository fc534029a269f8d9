/*
 * Resets the director, game state and once-only log lines, then reopens the settings store at the
 * path it already holds.
 */
#include "desktop/Relaunch.h"

#include "app/GameApp.h"
#include "engine/Engine.h"

namespace lumora::desktop {

void forgetTheLastLaunch(bool drawEveryFrame)
{
    lum::Director& d = lum::Director::get();
    d.reset();
    d.setDrawEveryFrame(drawEveryFrame);
    GameApp::forgetTheLastRun();
    lum::resetLogOnce();
    lum::Settings::get().open(lum::Settings::get().path());
}

}  // namespace lumora::desktop
