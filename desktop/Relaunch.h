// The app started again in the same process (the monkey does it after a back
// key closes the app), as a new process would find it: no scene, the shared
// game state and the once-only log lines fresh, the settings read back from
// their file. The runner then launches as at first.
#pragma once

namespace lumora::desktop {

void forgetTheLastLaunch(bool drawEveryFrame);

}  // namespace lumora::desktop
