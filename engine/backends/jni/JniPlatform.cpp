// JNI platform calls. Every step that can leave a pending exception clears it
// before the next JNI call: a pending exception breaks whatever JNI call comes
// next, often far from the cause.
#include "engine/backends/jni/JniPlatform.h"

#include <dlfcn.h>
#include <jni.h>

#include <mutex>

#include "engine/core/Log.h"

#ifndef LUMORA_LIBJVM
#define LUMORA_LIBJVM "libjvm.so"
#endif

namespace lum::jni {

namespace {

// Length of the modified-UTF-8 sequence starting at s[i], or 0 when invalid.
// Modified UTF-8 has no 4-byte forms (supplementary characters are surrogate
// pairs of 3-byte forms) and writes NUL as C0 80, which a name never contains.
size_t sequenceLength(std::string_view s, size_t i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return c == 0 ? 0 : 1;
    auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if ((c & 0xE0) == 0xC0) {
        if (!cont(i + 1)) return 0;
        unsigned v = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        return v < 0x80 ? 0 : 2;  // overlong (C0 80 included: no NUL in names)
    }
    if ((c & 0xF0) == 0xE0) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        unsigned v = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        return v < 0x800 ? 0 : 3;
    }
    return 0;
}

bool isValidSegment(std::string_view seg, std::string_view forbidden)
{
    if (seg.empty()) return false;
    for (size_t i = 0; i < seg.size();) {
        size_t n = sequenceLength(seg, i);
        if (n == 0) return false;
        if (n == 1) {
            char c = seg[i];
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || forbidden.find(c) != std::string_view::npos)
                return false;
        }
        i += n;
    }
    return true;
}

// Clears a pending exception; true when there was one.
bool clearPending(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The class name of a thrown object, for the log line. Leaves no exception and
// no local reference behind.
std::string throwableName(JNIEnv* env, jthrowable t)
{
    std::string name = "an exception";
    jclass cls = env->GetObjectClass(t);
    jclass classClass = cls ? env->FindClass("java/lang/Class") : nullptr;
    clearPending(env);
    if (classClass) {
        jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        clearPending(env);
        if (getName) {
            auto str = static_cast<jstring>(env->CallObjectMethod(cls, getName));
            if (!clearPending(env) && str) {
                if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
                    name = chars;
                    env->ReleaseStringUTFChars(str, chars);
                }
                clearPending(env);
            }
            if (str) env->DeleteLocalRef(str);
        }
        env->DeleteLocalRef(classClass);
    }
    if (cls) env->DeleteLocalRef(cls);
    return name;
}

// Attaches the calling thread for the length of one call when it is not attached.
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm)
    {
        if (!vm_) return;
        void* env = nullptr;
        jint r = vm_->GetEnv(&env, JNI_VERSION_1_6);
        if (r == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (r == JNI_EDETACHED && vm_->AttachCurrentThread(&env, nullptr) == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
            attached_ = true;
        }
    }
    ~ThreadEnv()
    {
        if (attached_) vm_->DetachCurrentThread();
    }
    JNIEnv* get() const { return env_; }
    bool attached() const { return attached_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

}  // namespace

bool isValidClassPath(std::string_view path)
{
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!isValidSegment(seg, ".;[/")) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool isValidMethodName(std::string_view name) { return isValidSegment(name, ".;[/<>"); }

// One static call of signature `sig`: looked up, made by `call`, an exception
// it throws cleared and logged. False when the class or method is missing.
template <typename Call>
bool JniPlatformCalls::callStatic(const std::string& classPath, const std::string& method, const char* sig, Call call)
{
    if (!isValidClassPath(classPath) || !isValidMethodName(method)) {
        ++stats_.refused;
        return false;
    }
    ThreadEnv threadEnv(vm_);
    JNIEnv* env = threadEnv.get();
    if (!env) return false;
    ++stats_.calls;
    if (threadEnv.attached()) ++stats_.attached;
    clearPending(env);  // never start a call on someone else's pending exception

    jclass cls = env->FindClass(classPath.c_str());
    if (clearPending(env) || !cls) {
        if (cls) env->DeleteLocalRef(cls);
        ++stats_.missing;
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), sig);
    if (clearPending(env) || !id) {
        env->DeleteLocalRef(cls);
        ++stats_.missing;
        return false;
    }
    call(env, cls, id);
    if (env->ExceptionCheck()) {
        jthrowable t = env->ExceptionOccurred();
        env->ExceptionClear();
        std::string what = t ? throwableName(env, t) : "an exception";
        if (t) env->DeleteLocalRef(t);
        ++stats_.threw;
        logPrint(kGameLogTag, "call: %s.%s threw %s", classPath.c_str(), method.c_str(), what.c_str());
    }
    env->DeleteLocalRef(cls);
    return true;
}

bool JniPlatformCalls::callStaticVoid(const std::string& classPath, const std::string& method)
{
    return callStatic(classPath, method, "()V",
                      [](JNIEnv* env, jclass cls, jmethodID id) { env->CallStaticVoidMethod(cls, id); });
}

std::optional<bool> JniPlatformCalls::callStaticBool(const std::string& classPath, const std::string& method)
{
    std::optional<bool> answer;
    bool found = callStatic(classPath, method, "()Z", [&](JNIEnv* env, jclass cls, jmethodID id) {
        jboolean b = env->CallStaticBooleanMethod(cls, id);
        if (!env->ExceptionCheck()) answer = b == JNI_TRUE;
    });
    return found ? answer : std::nullopt;
}

std::unique_ptr<JniPlatformCalls> createJniPlatformCalls(JavaVM* vm) { return std::make_unique<JniPlatformCalls>(vm); }

JavaVM* vmOfEnv(void* jniEnv)
{
    if (!jniEnv) return nullptr;
    JavaVM* vm = nullptr;
    if (static_cast<JNIEnv*>(jniEnv)->GetJavaVM(&vm) != JNI_OK) return nullptr;
    return vm;
}

void* envOfThread(JavaVM* vm)
{
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

JavaVM* startJavaVM(const std::string& classPath, const std::vector<std::string>& options, std::string& error)
{
    static std::mutex mutex;
    static JavaVM* started = nullptr;
    std::lock_guard lock(mutex);
    if (started) return started;

    void* lib = dlopen(LUMORA_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        error = std::string("cannot load the Java VM: ") + dlerror();
        return nullptr;
    }
    using CreateFn = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        error = "the Java VM library has no JNI_CreateJavaVM";
        return nullptr;
    }
    std::vector<std::string> texts{"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> opts(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) opts[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(opts.size());
    args.options = opts.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        error = "the Java VM did not start";
        return nullptr;
    }
    started = vm;
    return vm;
}

}  // namespace lum::jni
