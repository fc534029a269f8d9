// Calls into the app's platform side by name: a static method with the
// signature "()V" on a slash-separated class path. Traced as
// "call CLASSPATH METHOD found|missing"; a failed lookup does nothing.
#pragma once
#include <string>

namespace lum {

bool callStaticMethod(const std::string& classPath, const std::string& method);

}  // namespace lum
