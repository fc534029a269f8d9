// Call-by-name into the platform side, through the backend's registry (the
// desktop stand-in) or the phone's JNI glue.
#include "engine/platform/Platform.h"

#include "engine/Director.h"
#include "engine/core/Trace.h"

namespace lum {

bool callStaticMethod(const std::string& classPath, const std::string& method)
{
    bool found = Director::get().platformCalls().callStaticVoid(classPath, method);
    Trace::get().emit(TraceKind::Call, classPath + " " + method + (found ? " found" : " missing"));
    return found;
}

}  // namespace lum
