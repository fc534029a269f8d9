// What the monkey checks as it plays (see Monkey.h for the list). Each check
// reports through `fail`, once for a condition that lasts.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/Engine.h"

namespace lumora::desktop {

struct TextureCounts {
    long long loaded = 0;  // image files decoded (the file cache's)
    long long made = 0;    // labels' pictures and render targets still alive
};

// Goes in front of the renderer and counts into `counts`.
std::unique_ptr<lum::Renderer> countingRenderer(std::unique_ptr<lum::Renderer> inner,
                                                std::shared_ptr<TextureCounts> counts);

class MonkeyChecks {
public:
    using Fail = std::function<void(const std::string&)>;
    MonkeyChecks(Fail fail, std::shared_ptr<TextureCounts> textures);

    // `event`: the number of the event being played, for the failure line.
    void onEnteringLevels(lum::Director& d, lum::Scene& scene, long long event);
    void afterFrame(lum::Director& d, long long event);
    void afterEvent(long long event);
    void relaunched() { offSince_ = -1; }

private:
    void checkInput(lum::Director& d, long long event);
    void condition(const std::string& name, const std::string& problem, long long event);

    Fail fail_;
    std::shared_ptr<TextureCounts> textures_;

    double offSince_ = -1;
    bool offReported_ = false, offCeilingReported_ = false;

    bool haveLevel_ = false;
    size_t levelNodes_ = 0;
    long long levelMade_ = 0;

    std::set<std::string> failing_;  // conditions already reported and not yet cleared
};

}  // namespace lumora::desktop
