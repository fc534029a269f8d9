// The JNI bridge against a real Java VM started in this process (JavaVm.h).
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "app/PlatformContract.h"
#include "engine/backends/jni/JniPlatform.h"
#include "jni/JavaVm.h"

namespace {

using jnitest::stderrSince;
using jnitest::stderrSize;

constexpr const char* kActivity = jnitest::kProbe;

struct Vm {
    JavaVM* vm;
    JNIEnv* env;
    jnitest::CapturingLog* log;
};

// Asked afresh each time, so log is the one of the backends installed last and not one kept from
// an earlier test.
Vm vm() { return {jnitest::vm(), jnitest::env(), &jnitest::log()}; }

int staticInt(const char* field) { return jnitest::staticInt(kActivity, field); }

// The probe's counters are static and are not reset between tests. The exact 1s therefore hold
// only while this test runs before those that call the same methods; the later ones take a count
// first and compare with it.
TEST(JniBridge, TheFourPlatformCallsReachJava)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const char* m : lumora::platform::kCalls) EXPECT_TRUE(calls.callStaticVoid(kActivity, m)) << m;
    EXPECT_EQ(staticInt("cacheInterstitialCalls"), 1);
    EXPECT_EQ(staticInt("showInterstitialCalls"), 1);
    EXPECT_EQ(staticInt("showMoreCalls"), 1);
    EXPECT_EQ(staticInt("rewardedCalls"), 1);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

// The answer has three states: true, false, and nothing when the question could not be put or the
// method threw. A caller can thus tell a plain no from a missing class, a missing method or one of
// another return type.
TEST(JniBridge, AStaticBooleanAnswersOrIsNothing)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    EXPECT_EQ(calls.callStaticBool(kActivity, lumora::platform::kHasStorePage), std::optional<bool>(true));
    EXPECT_EQ(calls.callStaticBool(kActivity, "noStorePage"), std::optional<bool>(false));
    EXPECT_EQ(calls.callStaticBool(kActivity, "showMore"), std::nullopt);  // ()V, not ()Z
    EXPECT_EQ(calls.callStaticBool(kActivity, "missing"), std::nullopt);
    EXPECT_EQ(calls.callStaticBool("org/lumora/probe/Nothing", "hasStorePage"), std::nullopt);
    EXPECT_EQ(calls.callStaticBool(kActivity, "storePageBoom"), std::nullopt);  // threw: cleared and logged
    EXPECT_TRUE(calls.callStaticVoid(kActivity, "showMore"));                   // the bridge goes on
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, TheJavaStandInHasEveryCallOfThePlatformContract)
{
    EXPECT_EQ(lumora::platform::activityClass("org/lumora/app"), jnitest::kStandIn);
    JNIEnv* env = vm().env;
    jclass cls = env->FindClass(jnitest::kStandIn);
    ASSERT_NE(cls, nullptr);
    for (const char* m : lumora::platform::kCalls) {
        EXPECT_NE(env->GetStaticMethodID(cls, m, "()V"), nullptr) << m;
        // A failed lookup leaves a NoSuchMethodError pending, and most JNI functions may not be
        // called in that state. Clearing it lets the loop report each missing method by itself;
        // after a successful lookup it does nothing.
        env->ExceptionClear();
    }
    // What the grown-ups' corner asks of it.
    EXPECT_NE(env->GetStaticMethodID(cls, lumora::platform::kHasStorePage, "()Z"), nullptr);
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

TEST(JniBridge, FailedLookupsLeaveNoPendingException)
{
    struct Case {
        const char* classPath;
        const char* method;
    };
    const Case cases[] = {
        {"org/lumora/app/Missing", "showMore"},  // no such class
        {kActivity, "noSuchMethod"},             // no such method
        {kActivity, "notVoid"},                  // wrong signature
        {kActivity, "instanceMethod"},           // not static
        {"java/lang/String", "showMore"},        // a class without it
    };
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method);
        // Read anew in each round, because the good call below raises the counter every time.
        int more = staticInt("showMoreCalls");
        EXPECT_FALSE(calls.callStaticVoid(c.classPath, c.method));
        EXPECT_FALSE(vm().env->ExceptionCheck());
        EXPECT_TRUE(calls.callStaticVoid(kActivity, "showMore"));  // the next call works
        EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    }
    // Each of the five bad targets counts once, whether the class or the method was not found; the
    // good calls in between add nothing.
    EXPECT_EQ(calls.stats().missing, std::size(cases));
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, AThrowingMethodIsClearedAndLogged)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    // Lines from earlier tests may still be in the log, and the check below wants exactly one.
    vm().log->lines.clear();
    // True although the method threw: the result says that the method was found and called, not
    // that it ended normally.
    EXPECT_TRUE(calls.callStaticVoid(kActivity, "boom"));
    EXPECT_FALSE(vm().env->ExceptionCheck());
    ASSERT_EQ(vm().log->lines.size(), 1u);
    EXPECT_EQ(vm().log->lines[0],
              "lumora: call: org/lumora/probe/AppActivity.boom threw java.lang.IllegalStateException");
    int more = staticInt("showMoreCalls");
    EXPECT_TRUE(calls.callStaticVoid(kActivity, "showMore"));
    EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    EXPECT_EQ(calls.stats().threw, 1u);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

TEST(JniBridge, MalformedClassPathsAreRefusedBeforeTheVmSeesThem)
{
    // The entry with an explicit length of 8 keeps its embedded NUL; built from a plain C string
    // it would stop there and become the well-formed "org/Fo". The byte sequences cover a stray
    // byte, overlong forms, a four-byte form and a sequence cut short.
    const std::string bad[] = {
        "",
        "/AppActivity",
        "org//AppActivity",
        "org/lumora/",
        "org.lumora.AppActivity",
        "[Lorg/Foo;",
        "org/Foo;",
        std::string("org/Fo\0o", 8),
        "org/\x01Foo",
        "org/\xff",
        "org/\xc0\x80",
        "org/\xe0\x80\x80",
        "org/\xf0\x9f\x98\x80" /* 4-byte form: not modified UTF-8 */,
        "org/\xc3",
    };
    lum::jni::JniPlatformCalls calls(vm().vm);
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(lum::jni::isValidClassPath(path));
        EXPECT_FALSE(calls.callStaticVoid(path, "showMore"));
    }
    // Every path is counted as refused and none as a call. The totals are read before the <clinit>
    // call below, so they speak of the paths alone.
    EXPECT_EQ(calls.stats().refused, std::size(bad));
    EXPECT_EQ(calls.stats().calls, 0u);
    // Here the class path is good and the method name is what gets turned down: <clinit> is the
    // VM's own name for a static initialiser.
    EXPECT_FALSE(calls.callStaticVoid(kActivity, "<clinit>"));

    for (const char* good : {"org/lumora/app/AppActivity", "Main",
                             "org/\xc3\xbc"
                             "mlaut/Cls",
                             "a$b/C_1"})
        EXPECT_TRUE(lum::jni::isValidClassPath(good)) << good;
}

// Where a fresh local reference lands. The VM keeps local references in blocks
// of 32 and reuses freed slots within them, so with nothing leaked a fresh one
// stays within the first block; a leak fills new blocks and it lands elsewhere.
std::intptr_t freshSlot()
{
    JNIEnv* env = vm().env;
    jclass cls = env->FindClass("java/lang/Object");
    // Kept as a number to compare, since the reference is deleted on the next line and must not be
    // used as one again.
    auto slot = reinterpret_cast<std::intptr_t>(cls);
    env->DeleteLocalRef(cls);
    return slot;
}

// 256 bytes where a pointer takes 8: two slots in the same block are less than this apart.
constexpr std::intptr_t kOneBlock = 32 * sizeof(void*);

TEST(JniBridge, ManyCallsLeaveTheLocalReferenceTableFlat)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    std::intptr_t slot = freshSlot();
    // Mixes the three ways out of a call, each of which has local references to give back: 100000
    // calls that succeed, 10000 with a method that is not there, and 100 that throw, at i = 0,
    // 1000 up to 99000.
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
    // 100 references cannot fit in what is left of one block of 32, so the next fresh one has to
    // come from a later block.
    for (int i = 0; i < 100; ++i) leaked.push_back(env->FindClass("java/lang/Object"));
    EXPECT_GE(std::abs(freshSlot() - slot), kOneBlock);
    // Gives the references back, so that this test does not disturb the table for those that
    // follow.
    for (jobject o : leaked) env->DeleteLocalRef(o);
}

TEST(JniBridge, ACallFromAThreadNotAttachedToTheVm)
{
    auto before = stderrSize();
    lum::jni::JniPlatformCalls calls(vm().vm);
    int more = staticInt("showMoreCalls");
    bool ok = false;
    // The new thread has no JNIEnv, so the bridge must attach it to the VM before calling, which
    // the attached count below confirms. The join orders the write to ok before its read, so a
    // plain bool is enough.
    std::thread([&] { ok = calls.callStaticVoid(kActivity, "showMore"); }).join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(staticInt("showMoreCalls"), more + 1);
    EXPECT_EQ(calls.stats().attached, 1u);
    EXPECT_EQ(stderrSince(before).find("WARNING"), std::string::npos) << stderrSince(before);
}

}  // namespace
