/*
 * Starts one Java VM for the whole test binary and gives the tests what they need to call into it
 * and to see what it complained about. A global gtest environment compiles the probe source into a
 * temporary directory, sends standard error to a file there and then creates the VM, so that its
 * warnings land in that file. The VM, the test thread's env, the directory and the current log sit
 * in one shared state, so the accessors are of use only after that environment has run. A test
 * notes the size of the error file, makes its calls and reads what was appended since.
 */
#include "jni/JavaVm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/jni/JniPlatform.h"
#include "support/Scenario.h"

namespace jnitest {

namespace {

namespace fs = std::filesystem;

// The static counters let a test see that a call really arrived in Java, not just that the bridge
// reported success. In the flood, n = 0 both refuses a NaN and flushes; with 5000 writes a thread
// sends 79 NaNs and 50 flushes.
const char* kProbeSource = R"(package org.lumora.probe;
public class AppActivity {
    public static int cacheInterstitialCalls, showInterstitialCalls, showMoreCalls, rewardedCalls;
    public static void cacheInterstitial() { cacheInterstitialCalls++; }
    public static void showInterstitial() { showInterstitialCalls++; }
    public static void showMore() { showMoreCalls++; }
    public static void ShowRewardedVideo() { rewardedCalls++; }
    public static void boom() { throw new IllegalStateException("no ads today"); }
    public static int notVoid() { return 1; }
    public static boolean hasStorePage() { return true; }
    public static boolean noStorePage() { return false; }
    public static boolean storePageBoom() { throw new IllegalStateException("no store today"); }
    public void instanceMethod() {}

    static native void nativeSetBool(String key, boolean value);
    static native void nativeSetFloat(String key, float value);
    static native void nativeSetString(String key, String value);
    static native void nativeFlush();
    // What a platform side writes from a thread of its own; returns once it is written.
    public static void writeFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(() -> {
            nativeSetString("fromThread", "yes");
            nativeSetFloat("scaleRate", Float.NaN);
            nativeFlush();
        });
        t.start();
        t.join();
    }
    // Threads that each write their own key `writes` times (the last value
    // writes - 1), with a refused NaN and a flush among them; left running.
    static Thread[] flood = new Thread[0];
    public static void startFlood(int threads, int writes) {
        flood = new Thread[threads];
        for (int i = 0; i < threads; ++i) {
            final String key = "flood" + i;
            flood[i] = new Thread(() -> {
                for (int n = 0; n < writes; ++n) {
                    nativeSetString(key, Integer.toString(n));
                    if (n % 64 == 0) nativeSetFloat("scaleRate", Float.NaN);
                    if (n % 100 == 0) nativeFlush();
                }
            });
            flood[i].start();
        }
    }
    public static boolean floodRunning() {
        for (Thread t : flood) if (t.isAlive()) return true;
        return false;
    }
    // One thread writing `keys` keys, many0 .. many(keys - 1), joined.
    public static void writeManyKeys(int keys) throws InterruptedException {
        Thread t = new Thread(() -> {
            for (int i = 0; i < keys; ++i) nativeSetBool("many" + i, true);
        });
        t.start();
        t.join();
    }
}
class Plain {}
)";

struct State {
    // Set once by the environment, except for log, which each useBackends points at the sink it
    // has just handed to the director; State does not own that sink.
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::unique_ptr<scenario::TempDir> dir;
    fs::path stderrFile;
    CapturingLog* log = nullptr;
};

State& state()
{
    // Built on first use, so it does not matter in which order the static objects of the binary
    // are initialised.
    static State s;
    return s;
}

class JavaEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto& s = state();
        s.dir = std::make_unique<scenario::TempDir>("lumora-jni");
        ASSERT_FALSE(s.dir->path.empty());
        fs::path source = s.dir->path / "org/lumora/probe/AppActivity.java";
        fs::create_directories(source.parent_path());
        scenario::writeFile(source.string(), kProbeSource);
        // With -d, javac lays the classes out by package below the temporary directory, which can
        // therefore serve as a class path root.
        auto javac = scenario::run({LUMORA_JAVAC, "-d", s.dir->path.string(), source.string()});
        ASSERT_EQ(javac.exitCode, 0) << javac.err;

        s.stderrFile = s.dir->path / "stderr.txt";
        int fd = open(s.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Replaces descriptor 2 itself, so what the VM prints from native code is caught as well
        // as the output of stderr. It has to happen before the VM starts, or its first warnings
        // would miss the file.
        dup2(fd, 2);
        close(fd);

        std::string error;
        std::string classPath = s.dir->path.string() + ":" + LUMORA_JAVA_CLASSES;
        s.vm = lum::jni::startJavaVM(classPath, {"-Xcheck:jni", "-Xrs", "-Dlumora.videoSeconds=0.05"}, error);
        ASSERT_NE(s.vm, nullptr) << error;
        // A JNIEnv belongs to one thread. gtest runs this on the thread that runs the tests, so
        // they may use it, but threads they start may not.
        ASSERT_EQ(s.vm->GetEnv(reinterpret_cast<void**>(&s.env), JNI_VERSION_1_6), JNI_OK);
        useBackends(std::make_unique<lum::headless::PlatformRegistry>());
    }
};

// Registers during static initialisation, before the tests run. gtest takes ownership of the
// environment, so nothing here may delete it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JavaEnvironment);

}  // namespace

JavaVM* vm() { return state().vm; }
JNIEnv* env() { return state().env; }
CapturingLog& log() { return *state().log; }

void useBackends(std::unique_ptr<lum::PlatformCalls> platform, std::shared_ptr<lum::FileSystem> files)
{
    lum::Backends b;
    b.files = std::move(files);
    b.renderer = lum::headless::createNullRenderer();
    b.audio = lum::headless::createSilentAudio();
    b.platform = std::move(platform);
    auto log = std::make_unique<CapturingLog>();
    // Taken before the move; the pointer stays good because moving the unique_ptr does not move
    // the log itself.
    state().log = log.get();
    b.log = std::move(log);
    lum::Director::get().setBackends(std::move(b));
}

std::streamoff stderrSize()
{
    fflush(stderr);
    return static_cast<std::streamoff>(fs::file_size(state().stderrFile));
}

std::string stderrSince(std::streamoff offset)
{
    fflush(stderr);
    std::ifstream in(state().stderrFile);
    in.seekg(offset);
    std::stringstream s;
    // When nothing was appended this sets failbit on s, but str() still gives the empty text, so
    // silence reads as "".
    s << in.rdbuf();
    return s.str();
}

int staticInt(const char* classPath, const char* field)
{
    // The class and its static int field must exist, since both lookups are used unchecked.
    JNIEnv* e = env();
    jclass cls = e->FindClass(classPath);
    jfieldID id = e->GetStaticFieldID(cls, field, "I");
    int value = e->GetStaticIntField(cls, id);
    e->DeleteLocalRef(cls);
    return value;
}

}  // namespace jnitest
