// The settings natives. Everything about the Java values is checked on the
// calling thread, where their references are valid; only plain C++ values
// travel to the game's thread.
#include "engine/backends/jni/SettingsNatives.h"

#include <jni.h>

#include <cmath>
#include <optional>

#include "engine/backends/jni/JniPlatform.h"
#include "engine/core/Log.h"
#include "engine/platform/GameThread.h"
#include "engine/settings/PlatformWrites.h"
#include "engine/settings/Settings.h"

namespace lum::jni {

namespace {

// UTF-16 to UTF-8; nullopt for a lone surrogate.
std::optional<std::string> toUtf8(const std::u16string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a low one right after it. The end of the string is tested
            // first, so s[i + 1] is read only when a unit is there.
            if (i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return std::nullopt;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes
            // the low half, which the next turn would otherwise refuse as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // 0x1F600 comes out as F0 9F 98 80, the standard four-byte form, where the VM's own
            // modified UTF-8 would give two three-byte sequences.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A Java string as UTF-8, or the reason it is refused. The length is checked
// before anything is copied out of the VM.
std::optional<std::string> readString(JNIEnv* env, jstring s, int maxChars, const char* what, std::string& why)
{
    if (!s) {
        why = std::string("a null ") + what;
        return std::nullopt;
    }
    jsize n = env->GetStringLength(s);
    // The limit counts UTF-16 units, so a character outside the basic plane uses two, and the
    // UTF-8 result can hold up to three bytes per unit.
    if (n > maxChars) {
        why = std::string("a ") + what + " of " + std::to_string(n) + " characters (at most " +
              std::to_string(maxChars) + ")";
        return std::nullopt;
    }
    // The units are copied into a buffer owned here, so no return path has a VM string to release.
    // A length of zero passes through as an empty string, not as a refusal.
    std::u16string units(static_cast<size_t>(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    auto utf8 = toUtf8(units);
    if (!utf8) why = std::string("a ") + what + " with a lone surrogate";
    return utf8;
}

void refuse(const char* native, const std::string& key, const std::string& why)
{
    std::string line = std::string("settings: refused ") + native + "(" + key + "): " + why;
    // The line goes through "%s" because the key comes from the caller: a percent sign in it must
    // not be read as a format.
    if (onGameThread()) logPrint(kGameLogTag, "%s", line.c_str());
    else PlatformWrites::get().note(std::move(line));
}

// On the game's thread a write lands at once, as its own file write; from any
// other it waits in the bounded table for the next frame.
void store(std::string key, Settings::Value v)
{
    if (onGameThread()) {
        Settings& s = Settings::get();
        // The file write is asked for only when platformPut returns true.
        if (s.platformPut(key, std::move(v))) s.platformFlush();
    } else {
        PlatformWrites::get().set(std::move(key), std::move(v));
    }
}

// The key, or nullopt after the refusal is logged.
std::optional<std::string> readKey(JNIEnv* env, jstring key, const char* native)
{
    std::string why;
    auto k = readString(env, key, kMaxKeyChars, "key", why);
    // readString accepts an empty string, since a value may be one, so the key's extra rule is
    // applied here. A null or overlong key keeps the reason readString gave.
    if (k && k->empty()) why = "an empty key";
    if (!k || k->empty()) {
        refuse(native, "", why);
        return std::nullopt;
    }
    return k;
}

void JNICALL setBool(JNIEnv* env, jclass, jstring key, jboolean value)
{
    auto k = readKey(env, key, "nativeSetBool");
    if (!k) return;
    store(std::move(*k), value == JNI_TRUE);
}

void JNICALL setFloat(JNIEnv* env, jclass, jstring key, jfloat value)
{
    auto k = readKey(env, key, "nativeSetFloat");
    if (!k) return;
    // Tested before floatValue sees the number, so a refused write leaves the stored value as it
    // was.
    if (!std::isfinite(value)) {
        refuse("nativeSetFloat", *k, std::isnan(value) ? "not a number" : "an infinite number");
        return;
    }
    store(std::move(*k), Settings::floatValue(value));
}

void JNICALL setString(JNIEnv* env, jclass, jstring key, jstring value)
{
    // The key is read first: when it is refused, the value is never looked at and only one line is
    // logged.
    auto k = readKey(env, key, "nativeSetString");
    if (!k) return;
    std::string why;
    auto v = readString(env, value, kMaxValueChars, "string", why);
    if (!v) {
        refuse("nativeSetString", *k, why);
        return;
    }
    store(std::move(*k), std::move(*v));
}

void JNICALL flush(JNIEnv*, jclass)
{
    if (onGameThread()) Settings::get().platformFlush();
    else PlatformWrites::get().flush();
}

}  // namespace

bool registerSettingsNatives(void* jniEnv, const std::string& classPath, std::string& error)
{
    auto* env = static_cast<JNIEnv*>(jniEnv);
    // The name is checked before FindClass, which expects well-formed modified UTF-8.
    if (!env || !isValidClassPath(classPath)) {
        error = "no class " + classPath;
        return false;
    }
    jclass cls = env->FindClass(classPath.c_str());
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        error = "no class " + classPath;
        return false;
    }
    // Each name and signature must match the Java declaration exactly: Z is boolean, F is float, V
    // is no result. The functions take a jclass because the natives are static.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeSetBool"), const_cast<char*>("(Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(&setBool)},
        {const_cast<char*>("nativeSetFloat"), const_cast<char*>("(Ljava/lang/String;F)V"),
         reinterpret_cast<void*>(&setFloat)},
        {const_cast<char*>("nativeSetString"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&setString)},
        {const_cast<char*>("nativeFlush"), const_cast<char*>("()V"), reinterpret_cast<void*>(&flush)},
    };
    bool ok = env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods))) == JNI_OK;
    // A native the class does not declare leaves NoSuchMethodError pending, which would upset the
    // caller's next JNI call.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ok = false;
    }
    // The registration belongs to the class itself, so it outlasts this local reference.
    env->DeleteLocalRef(cls);
    if (!ok) error = classPath + " does not declare the settings natives";
    return ok;
}

}  // namespace lum::jni
