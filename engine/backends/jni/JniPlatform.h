// Platform calls over JNI: the call-by-name facility of the phone build, and of
// the desktop's `--platform jni`, behind the same PlatformCalls interface as the
// desktop registry.
//
// How to use, in order:
//   JavaVM* vm = ...;                       // the phone's, or startJavaVM() on a desktop
//   auto calls = createJniPlatformCalls(vm);  // hand to Director::setBackends
//   calls->callStaticVoid("org/lumora/app/AppActivity", "showMore");
//
// Each call looks the class up by its slash-separated path and the static method
// by name with "()V", calls it, clears any pending exception at every step (one
// log line when the Java method itself threw), deletes the local class reference
// on every path, and attaches the calling thread for the call when it is not
// attached. The class path is written by the platform side into the settings
// store, so it is checked to be a well-formed class name in valid modified UTF-8
// before the VM sees it; anything else is a failed lookup.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.h"

struct JavaVM_;
typedef JavaVM_ JavaVM;

namespace lum::jni {

// A binary class name "a/b/C": non-empty segments without '.', ';', '[', '/',
// control characters or NUL, in modified UTF-8 (1- to 3-byte sequences only).
bool isValidClassPath(std::string_view path);
// A method name: one such segment, and none of '<', '>'.
bool isValidMethodName(std::string_view name);

struct CallStats {
    uint64_t calls = 0;     // lookups attempted (valid names)
    uint64_t refused = 0;   // names refused before the VM saw them
    uint64_t missing = 0;   // class or method not found (exception cleared)
    uint64_t threw = 0;     // the Java method threw (cleared and logged)
    uint64_t attached = 0;  // calls that had to attach their thread
};

class JniPlatformCalls : public PlatformCalls {
public:
    explicit JniPlatformCalls(JavaVM* vm) : vm_(vm) {}
    bool callStaticVoid(const std::string& classPath, const std::string& method) override;
    // A static "()Z" method's answer (the platform side telling what it has);
    // nullopt when it is missing or threw.
    std::optional<bool> callStaticBool(const std::string& classPath, const std::string& method);
    const CallStats& stats() const { return stats_; }

private:
    template <typename Call>
    bool callStatic(const std::string& classPath, const std::string& method, const char* sig, Call call);

    JavaVM* vm_;
    CallStats stats_;
};

std::unique_ptr<JniPlatformCalls> createJniPlatformCalls(JavaVM* vm);

// Desktop only: loads the JVM library and starts a VM with the given class path
// and extra options (e.g. "-Xcheck:jni"). Null and a message on failure. One VM
// per process: a second call returns the first VM.
JavaVM* startJavaVM(const std::string& classPath, const std::vector<std::string>& options, std::string& error);

// The JavaVM of the JNI environment the start hook is given (null when none),
// and the calling thread's environment of a VM (null when not attached).
JavaVM* vmOfEnv(void* jniEnv);
void* envOfThread(JavaVM* vm);

}  // namespace lum::jni
