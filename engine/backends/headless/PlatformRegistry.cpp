// The in-memory platform side: static "()V" methods registered by class path
// and name. A call to anything not registered finds nothing and does nothing.
#include "engine/backends/headless/Headless.h"

namespace lum::headless {

void PlatformRegistry::add(const std::string& classPath, const std::string& method, std::function<void()> fn)
{
    methods_[{classPath, method}] = std::move(fn);
}

bool PlatformRegistry::callStaticVoid(const std::string& classPath, const std::string& method)
{
    auto it = methods_.find({classPath, method});
    if (it == methods_.end()) return false;
    if (it->second) it->second();
    return true;
}

}  // namespace lum::headless
