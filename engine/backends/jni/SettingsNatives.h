// The natives through which the platform side writes the settings store the
// game reads. They are registered on its activity class at load with
// RegisterNatives, so no exported symbol names the app's package:
//
//   static native void nativeSetBool(String key, boolean value);
//   static native void nativeSetFloat(String key, float value);
//   static native void nativeSetString(String key, String value);
//   static native void nativeFlush();
//
// A write lands on the game's thread: at once when made there, at the start of
// the next frame when made on another (lum::PlatformWrites: the last value of
// a key wins, one write of the file a frame, a bounded table whatever the
// number of calls). It is not traced, as no write of the platform side is. A bad value changes nothing and is
// logged in one line: a null or empty key, a key over kMaxKeyChars, a null
// string, a string over kMaxValueChars, text with a lone UTF-16 surrogate
// (it has no UTF-8 form), a float that is NaN or infinite.
#pragma once
#include <string>

namespace lum::jni {

inline constexpr int kMaxKeyChars = 256;
inline constexpr int kMaxValueChars = 4096;

// On the class at `classPath`, with the calling thread's JNI environment. False
// with a reason when the class is missing or lacks one of the natives (no
// exception is left pending).
bool registerSettingsNatives(void* jniEnv, const std::string& classPath, std::string& error);

}  // namespace lum::jni
