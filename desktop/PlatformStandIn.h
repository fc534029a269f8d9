// The desktop stand-in for the app's platform side: the AppActivity class with
// its static methods (interstitial, rewarded video, more apps), registered into
// the runner's platform registry before launch.
#pragma once
#include <string>

#include "engine/backends/headless/Headless.h"

namespace lumora::desktop {

struct StandInOptions {
    bool window = false;   // draw what the platform side shows (a window run)
    std::string package;   // the package path written under "PackageNameKestrel"
};

void installPlatformStandIn(lum::headless::PlatformRegistry& registry, const StandInOptions& options);

}  // namespace lumora::desktop
