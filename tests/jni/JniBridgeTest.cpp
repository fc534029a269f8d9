// The JNI bridge against a real Java VM started in this process with
// -Xcheck:jni. That option only prints WARNING lines on standard error and lets
// the process carry on, so standard error goes to a file and every test fails
// on any warning that its own calls printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/jni/JniPlatform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* kActivitySource = R"(package org.lumora.app;
public class AppActivity {
    public static int cacheInterstitialCalls, showInterstitialCalls, showMoreCalls, rewardedCalls;
    public static void cacheInterstitial() { cacheInterstitialCalls++; }
    public static void showInterstitial() { showInterstitialCalls++; }
    public static void showMore() { showMoreCalls++; }
    public static void ShowRewardedVideo() { rewardedCalls++; }
    public static void boom() { throw new IllegalStateException("no ads today"); }
    public static int notVoid() { return 1; }
    public void instanceMethod() {}
}
)";

// Captures the game's log lines.
struct CapturingLog : lum::LogSink {
    std::vector<std::string> lines;
    void write(const char* tag, const char* text) override { lines.push_back(std::string(tag) + ": " + text); }
};

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    fs::path dir;
    fs::path stderrFile;
    CapturingLog* log = nullptr;
};

Vm& vm()
{
    static Vm v;
    return v;
}

int run(std::vector<std::string> argv)
{
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class JavaEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto& v = vm();
        v.dir = fs::temp_directory_path() / ("lumora-jni-" + std::to_string(getpid()));
        fs::create_directories(v.dir / "org/lumora/app");
        std::ofstream(v.dir / "org/lumora/app/AppActivity.java") << kActivitySource;
        ASSERT_EQ(run({LUMORA_JAVAC, "-d", v.dir.string(), (v.dir / "org/lumora/app/AppActivity.java").string()}), 0);

        v.stderrFile = v.dir / "stderr.txt";
        int fd = open(v.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        dup2(fd, 2);
        close(fd);

        std::string error;
        v.vm = lum::jni::startJavaVM(v.dir.string(), {"-Xcheck:jni", "-Xrs"}, error);
        ASSERT_NE(v.vm, nullptr) << error;
        ASSERT_EQ(v.vm->GetEnv(reinterpret_cast<void**>(&v.env), JNI_VERSION_1_6), JNI_OK);

        lum::Backends b;
        b.renderer = lum::headless::createNullRenderer();
        b.audio = lum::headless::createSilentAudio();
        b.platform = std::make_unique<lum::headless::PlatformRegistry>();
        auto log = std::make_unique<CapturingLog>();
        v.log = log.get();
        b.log = std::move(log);
        lum::Director::get().setBackends(std::move(b));
    }
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JavaEnvironment);

constexpr const char* kActivity = "org/lumora/app/AppActivity";

int staticInt(const char* field)
{
    JNIEnv* env = vm().env;
    jclass cls = env->FindClass(kActivity);
    jfieldID id = env->GetStaticFieldID(cls, field, "I");
    int value = env->GetStaticIntField(cls, id);
    env->DeleteLocalRef(cls);
    return value;
}

// Standard error printed since `offset`.
std::string stderrSince(std::streamoff offset)
{
    fflush(stderr);
    std::ifstream in(vm().stderrFile);
    in.seekg(offset);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::streamoff stderrSize()
{
    fflush(stderr);
    return static_cast<std::streamoff>(fs::file_size(vm().stderrFile));
}

TEST(JniBridge, TheFourPlatformCallsReachJava)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const char* m : {"cacheInterstitial", "showInterstitial", "showMore", "ShowRewardedVideo"})
        EXPECT_TRUE(calls.callStaticVoid(kActivity, m)) << m;
    EXPECT_EQ(staticInt("cacheInterstitialCalls"), 1);
    EXPECT_EQ(staticInt("showInterstitialCalls"), 1);
    EXPECT_EQ(staticInt("showMoreCalls"), 1);
    EXPECT_EQ(staticInt("rewardedCalls"), 1);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, FailedLookupsLeaveNoPendingException)
{
    struct Case { const char* classPath; const char* method; };
    const Case cases[] = {
        {"org/lumora/app/Missing", "showMore"},      // no such class
        {kActivity, "noSuchMethod"},                 // no such method
        {kActivity, "notVoid"},                      // wrong signature
        {kActivity, "instanceMethod"},               // not static
        {"java/lang/String", "showMore"},            // a class without it
    };
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method);
        int more = staticInt("showMoreCalls");
        EXPECT_FALSE(calls.callStaticVoid(c.classPath, c.method));
        EXPECT_FALSE(vm().env->ExceptionCheck());
        EXPECT_TRUE(calls.callStaticVoid(kActivity, "showMore"));  // the next call works
        EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    }
    EXPECT_EQ(calls.stats().missing, std::size(cases));
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, AThrowingMethodIsClearedAndLogged)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    vm().log->lines.clear();
    EXPECT_TRUE(calls.callStaticVoid(kActivity, "boom"));
    EXPECT_FALSE(vm().env->ExceptionCheck());
    ASSERT_EQ(vm().log->lines.size(), 1u);
    EXPECT_EQ(vm().log->lines[0], "lumora: call: org/lumora/app/AppActivity.boom threw java.lang.IllegalStateException");
    int more = staticInt("showMoreCalls");
    EXPECT_TRUE(calls.callStaticVoid(kActivity, "showMore"));
    EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    EXPECT_EQ(calls.stats().threw, 1u);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, MalformedClassPathsAreRefusedBeforeTheVmSeesThem)
{
    const std::string bad[] = {
        "", "/AppActivity", "org//AppActivity", "org/lumora/", "org.lumora.AppActivity", "[Lorg/Foo;",
        "org/Foo;", std::string("org/Fo\0o", 8), "org/\x01Foo", "org/\xff", "org/\xc0\x80",
        "org/\xe0\x80\x80", "org/\xf0\x9f\x98\x80" /* 4-byte form: not modified UTF-8 */, "org/\xc3",
    };
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(lum::jni::isValidClassPath(path));
        EXPECT_FALSE(calls.callStaticVoid(path, "showMore"));
    }
    EXPECT_EQ(calls.stats().refused, std::size(bad));
    EXPECT_EQ(calls.stats().calls, 0u);
    EXPECT_FALSE(calls.callStaticVoid(kActivity, "<clinit>"));

    for (const char* good : {"org/lumora/app/AppActivity", "Main", "org/\xc3\xbc" "mlaut/Cls", "a$b/C_1"})
        EXPECT_TRUE(lum::jni::isValidClassPath(good)) << good;
}

// Where a fresh local reference lands. The VM keeps local references in blocks
// of 32 and reuses freed slots within them, so with nothing leaked a fresh one
// stays within the first block; a leak fills new blocks and it lands elsewhere.
std::intptr_t freshSlot()
{
    JNIEnv* env = vm().env;
    jclass cls = env->FindClass("java/lang/Object");
    auto slot = reinterpret_cast<std::intptr_t>(cls);
    env->DeleteLocalRef(cls);
    return slot;
}

constexpr std::intptr_t kOneBlock = 32 * sizeof(void*);

TEST(JniBridge, ManyCallsLeaveTheLocalReferenceTableFlat)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    std::intptr_t slot = freshSlot();
    for (int i = 0; i < 100000; ++i) {
        calls.callStaticVoid(kActivity, "cacheInterstitial");
        if (i % 10 == 0) calls.callStaticVoid(kActivity, "noSuchMethod");
        if (i % 1000 == 0) calls.callStaticVoid(kActivity, "boom");
    }
    EXPECT_LT(std::abs(freshSlot() - slot), kOneBlock);
    EXPECT_EQ(calls.stats().threw, 100u);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, TheLeakCheckItselfSeesALeak)
{
    // Proves the check above can fail: 100 leaked references move the slot.
    JNIEnv* env = vm().env;
    std::intptr_t slot = freshSlot();
    std::vector<jobject> leaked;
    for (int i = 0; i < 100; ++i) leaked.push_back(env->FindClass("java/lang/Object"));
    EXPECT_GE(std::abs(freshSlot() - slot), kOneBlock);
    for (jobject o : leaked) env->DeleteLocalRef(o);
}

TEST(JniBridge, ACallFromAThreadNotAttachedToTheVm)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    int more = staticInt("showMoreCalls");
    bool ok = false;
    std::thread([&] { ok = calls.callStaticVoid(kActivity, "showMore"); }).join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    EXPECT_EQ(calls.stats().attached, 1u);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

}  // namespace
